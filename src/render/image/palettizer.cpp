#include "render/image/palettizer.h"

#include "render/image/image.h"
#include "render/image/palette.h"

#include <cmath>
#include <cstring>

using namespace PaletteFlags;

namespace
{

int32_t gPalettizerFlags = PaletteFlags::kDefault;

/// Keeps transparent and visible colours apart when the flags ask for it.
constexpr float kSeparate = 1e16f;

/// sRGB to CIE XYZ (D65).
constexpr float kToXyz[3][3] = {
    {0.412453f, 0.357580f, 0.180423f}, {0.212671f, 0.715160f, 0.072169f}, {0.019334f, 0.119193f, 0.950227f}};

struct sCluster
{
    std::vector<const cColourTree::sNode*> mLeaves;
    uint8_t mMean[4] = {0, 0, 0, 0};
    float mError = 0.0f;

    void Measure()
    {
        int64_t sum[4] = {0, 0, 0, 0}, count = 0;
        for (const cColourTree::sNode* leaf : mLeaves)
        {
            for (int c = 0; c < 4; ++c)
                sum[c] += int64_t(leaf->mCount) * leaf->mColour[c];
            count += leaf->mCount;
        }
        for (int c = 0; c < 4; ++c)
            mMean[c] = count > 0 ? uint8_t(sum[c] / count) : 0;
        mError = 0.0f;
        for (const cColourTree::sNode* leaf : mLeaves)
            mError += float(leaf->mCount) * PalettizerDistance(mMean, leaf->mColour, gPalettizerFlags);
    }

    /// Moves the leaves above the mean on the channel that matters most into a new cluster.
    sCluster Split()
    {
        int channel = 0;
        float widest = -1.0f;
        for (int c = 0; c < 4; ++c)
        {
            for (const cColourTree::sNode* leaf : mLeaves)
            {
                uint8_t moved[4];
                std::memcpy(moved, leaf->mColour, 4);
                moved[c] = mMean[c];
                const float e = PalettizerDistance(moved, leaf->mColour, gPalettizerFlags);
                if (e > widest)
                {
                    widest = e;
                    channel = c;
                }
            }
        }
        sCluster upper;
        std::vector<const cColourTree::sNode*> lower;
        for (const cColourTree::sNode* leaf : mLeaves)
            (leaf->mColour[channel] > mMean[channel] ? upper.mLeaves : lower).push_back(leaf);
        mLeaves = std::move(lower);
        Measure();
        upper.Measure();
        return upper;
    }
};

} // namespace

int32_t PalettizerFlags()
{
    return gPalettizerFlags;
}

float PalettizerDistance(const uint8_t* m, const uint8_t* l, int32_t flags)
{
    if (l[3] == 0)
    {
        if (m[3] != 0 && (flags & kTransparentOnly) != 0)
            return kSeparate;
        if ((flags & kAlphaWeighted) != 0)
            return 0.0f;
    }
    if (m[3] != 255 && l[3] == 255 && (flags & kOpaqueOnly) != 0)
        return kSeparate;
    const float d[3] = {float(int(m[0]) - int(l[0])), float(int(m[1]) - int(l[1])), float(int(m[2]) - int(l[2]))};
    float sum = 0.0f;
    for (const auto& row : kToXyz)
    {
        const float v = row[0] * d[0] + row[1] * d[1] + row[2] * d[2];
        sum += v * v;
    }
    if ((flags & kAlphaWeighted) != 0)
        sum *= float(m[3]);
    return std::fabs(float(int(m[3]) - int(l[3]))) + 16.0f * sum;
}

Palettizer::Palettizer() : mTree(std::make_unique<cColourTree>()) {}

Palettizer::~Palettizer()
{
    if (mPalette != nullptr)
        mPalette->Release();
}

void Palettizer::Reset()
{
    mLeaves.clear();
    mTree = std::make_unique<cColourTree>();
    mBuilt = false;
    if (mPalette != nullptr)
        mPalette->Release();
    mPalette = nullptr;
}

void Palettizer::AddImage(Image& image)
{
    if (mBuilt)
        return;
    uint8_t rgba[4];
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            mTree->Add(image.GetRGBA(rgba, image.GetPixelWrapped(x, y)));
}

Palette* Palettizer::BuildPalette(int32_t maxColours, int32_t flags)
{
    if (mPalette != nullptr)
        mPalette->Release();
    mPalette = new Palette();
    mPalette->AddRef();
    mPalette->SetFlags(flags);
    gPalettizerFlags = flags;
    if (!mBuilt)
    {
        mLeaves = mTree->Leaves();
        mBuilt = true;
    }
    std::vector<sCluster> clusters(1);
    clusters[0].mLeaves = mLeaves;
    clusters[0].Measure();
    while (int32_t(clusters.size()) < maxColours)
    {
        int worst = -1;
        for (size_t i = 0; i < clusters.size(); ++i)
            if (clusters[i].mError > 0.0f && (worst < 0 || clusters[i].mError > clusters[size_t(worst)].mError))
                worst = int(i);
        if (worst < 0)
            break;
        sCluster upper = clusters[size_t(worst)].Split();
        clusters.push_back(std::move(upper));
    }
    for (int32_t i = 0; i < maxColours; ++i)
    {
        PaletteColour& entry = mPalette->Entry(i);
        if (size_t(i) < clusters.size())
            std::memcpy(entry.data(), clusters[size_t(i)].mMean, 4);
        else
            entry = {0, 0, 0, 0};
    }
    mPalette->Sort();
    return mPalette;
}
