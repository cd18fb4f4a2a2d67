#include "render/image/palette.h"

#include "render/image/image_pal.h"

#include <algorithm>
#include <limits>

using namespace PaletteFlags;

void Palette::Release()
{
    if (--mRefCount <= 0)
        delete this;
}

void Palette::AddUser(Image_PAL* image)
{
    AddRef();
    mUsers.push_back(image);
}

void Palette::RemoveUser(Image_PAL* image)
{
    auto found = std::find(mUsers.begin(), mUsers.end(), image);
    if (found != mUsers.end())
        mUsers.erase(found);
}

PaletteColour& Palette::Entry(int i)
{
    mReordered = false;
    if (i < 0)
    {
        mScratch = {};
        return mScratch;
    }
    if (size_t(i) >= mEntries.size())
        mEntries.resize(size_t(i) + 1, PaletteColour{});
    return mEntries[size_t(i)];
}

int Palette::FindNearest(int r, int g, int b, int a) const
{
    if (a == 0 && (mFlags & (kTransparentOnly | kAlphaWeighted)) != 0)
    {
        for (size_t i = 0; i < mEntries.size(); ++i)
            if (mEntries[i][3] == 0)
                return int(i);
    }
    const int64_t weight = (mFlags & kAlphaWeighted) != 0 ? int64_t(a) * 16 : 16;
    int64_t best = std::numeric_limits<int32_t>::max();
    int found = 0;
    const int query[4] = {r, g, b, a};
    for (size_t i = 0; i < mEntries.size(); ++i)
    {
        const PaletteColour& e = mEntries[i];
        if (a == 0 && (mFlags & kTransparentOnly) != 0 && e[3] != 0)
            continue;
        if (a == 255 && (mFlags & kOpaqueOnly) != 0 && e[3] != 255)
            continue;
        int64_t distance = 0;
        for (int c = 0; c < 4 && distance < best; ++c)
        {
            const int64_t d = query[c] - e[c];
            distance += (c < 3 ? weight : 1) * d * d;
        }
        if (distance == 0)
            return int(i);
        if (distance < best)
        {
            best = distance;
            found = int(i);
        }
    }
    return found;
}

void Palette::Remap(int from, int to)
{
    for (Image_PAL* image : mUsers)
        for (int y = 0; y < image->GetHeight(); ++y)
            for (int x = 0; x < image->GetWidth(); ++x)
                if (image->GetPixel(x, y) == uint32_t(from))
                    image->SetPixel(x, y, uint32_t(to));
}

void Palette::SetEntry(int i, const PaletteColour& colour)
{
    if (i < 0)
        return;
    if (size_t(i) >= mEntries.size())
    {
        Entry(i) = colour;
        return;
    }
    mEntries.push_back(mEntries[size_t(i)]);
    Remap(i, int(mEntries.size()) - 1);
    mEntries[size_t(i)] = colour;
    mReordered = false;
}

void Palette::RemoveEntry(int i)
{
    if (i < 0 || size_t(i) >= mEntries.size())
        return;
    const PaletteColour removed = mEntries[size_t(i)];
    const int last = int(mEntries.size()) - 1;
    mEntries[size_t(i)] = mEntries.back();
    mEntries.pop_back();
    const int nearest = FindNearest(removed.data());
    // Pixels of the removed colour are found before the moved ones take its index.
    for (Image_PAL* image : mUsers)
        for (int y = 0; y < image->GetHeight(); ++y)
            for (int x = 0; x < image->GetWidth(); ++x)
            {
                const uint32_t v = image->GetPixel(x, y);
                if (v == uint32_t(i))
                    image->SetPixel(x, y, uint32_t(nearest));
                else if (v == uint32_t(last))
                    image->SetPixel(x, y, uint32_t(i));
            }
    mReordered = false;
}

void Palette::Sort()
{
    const size_t n = mEntries.size();
    std::vector<int> order(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = int(i);
    // An exchange sort on red; entry k then moves to order[k], which sorts by red only where the order is its
    // own inverse. Stored palettes depend on this exact permutation.
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            if (mEntries[size_t(order[j])][0] < mEntries[size_t(order[i])][0])
                std::swap(order[i], order[j]);
    const std::vector<PaletteColour> old = mEntries;
    for (size_t k = 0; k < n; ++k)
        mEntries[size_t(order[k])] = old[k];
    for (Image_PAL* image : mUsers)
        for (int y = 0; y < image->GetHeight(); ++y)
            for (int x = 0; x < image->GetWidth(); ++x)
            {
                const uint32_t v = image->GetPixel(x, y);
                if (v < n)
                    image->SetPixel(x, y, uint32_t(order[v]));
            }
    mReordered = true;
}
