#include "race/custom_livery/livery_art.h"

#include <cstring>

namespace
{
/// Reads a little-endian stream and stops at its end: every read past it fails.
struct sCursor
{
    const std::vector<uint8_t>& mBytes;
    size_t mAt = 0;
    bool mOk = true;

    bool Take(void* out, size_t count)
    {
        if (!mOk || count > mBytes.size() - mAt)
            return mOk = false;
        if (count)
            std::memcpy(out, mBytes.data() + mAt, count);
        mAt += count;
        return true;
    }
    uint32_t U32()
    {
        uint8_t b[4] = {};
        Take(b, 4);
        return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    }
};

void PutU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}
} // namespace

bool cLiveryArt::Read(const std::vector<uint8_t>& bytes)
{
    *this = cLiveryArt{};
    sCursor in{bytes};
    if (in.U32() != kMagic || in.U32() != kVersion)
        return false;
    const uint32_t cell = in.U32();
    if (!in.mOk || cell == 0 || cell > kMaxGlyphCell)
        return false;
    std::vector<uint8_t> advances(kGlyphs), coverage(size_t(kGlyphs) * cell * cell);
    if (!in.Take(advances.data(), advances.size()) || !in.Take(coverage.data(), coverage.size()))
        return false;
    const uint32_t logos = in.U32();
    if (!in.mOk || logos > kMaxLogos)
        return false;
    std::vector<sPixelLogo> read(logos);
    for (sPixelLogo& logo : read)
    {
        char name[kNameBytes] = {};
        in.Take(name, sizeof name);
        const uint32_t width = in.U32(), height = in.U32();
        if (!in.mOk || name[kNameBytes - 1] != '\0' || width == 0 || height == 0 || width > kMaxLogoSize ||
            height > kMaxLogoSize)
            return false;
        logo.mTexture = name;
        logo.mImage = sLiveryImage(int(width), int(height));
        if (!in.Take(logo.mImage.mRgba.data(), logo.mImage.mRgba.size()))
            return false;
    }
    mCell = int(cell);
    mAdvances = std::move(advances);
    mCoverage = std::move(coverage);
    mLogos = std::move(read);
    return true;
}

std::vector<uint8_t> cLiveryArt::Write() const
{
    std::vector<uint8_t> out;
    PutU32(out, kMagic);
    PutU32(out, kVersion);
    PutU32(out, uint32_t(mCell));
    out.insert(out.end(), mAdvances.begin(), mAdvances.end());
    out.insert(out.end(), mCoverage.begin(), mCoverage.end());
    PutU32(out, uint32_t(mLogos.size()));
    for (const sPixelLogo& logo : mLogos)
    {
        char name[kNameBytes] = {};
        std::strncpy(name, logo.mTexture.c_str(), kNameBytes - 1);
        out.insert(out.end(), name, name + kNameBytes);
        PutU32(out, uint32_t(logo.mImage.mWidth));
        PutU32(out, uint32_t(logo.mImage.mHeight));
        out.insert(out.end(), logo.mImage.mRgba.begin(), logo.mImage.mRgba.end());
    }
    return out;
}

void cLiveryArt::SetGlyphs(int cell, std::vector<uint8_t> coverage, std::vector<uint8_t> advances)
{
    if (cell <= 0 || cell > kMaxGlyphCell || coverage.size() != size_t(kGlyphs) * cell * cell ||
        advances.size() != size_t(kGlyphs))
        return;
    mCell = cell;
    mCoverage = std::move(coverage);
    mAdvances = std::move(advances);
}

uint8_t cLiveryArt::Coverage(uint8_t code, int x, int y) const
{
    if (x < 0 || y < 0 || x >= mCell || y >= mCell)
        return 0;
    return mCoverage[(size_t(code) * mCell + size_t(y)) * mCell + size_t(x)];
}

const sPixelLogo* cLiveryArt::Logo(int index) const
{
    return index >= 0 && index < int(mLogos.size()) ? &mLogos[size_t(index)] : nullptr;
}

const sPixelLogo* cLiveryArt::FindLogo(const char* texture) const
{
    for (const sPixelLogo& logo : mLogos)
        if (texture && logo.mTexture == texture)
            return &logo;
    return nullptr;
}
