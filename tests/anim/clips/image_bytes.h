#pragma once
// Hand-made file images for the clip and skeleton tests: bytes written field by field at stated offsets,
// independent of the data builder's writers.

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class cImageBytes
{
public:
    explicit cImageBytes(size_t size = 0) : mData(size, 0) {}

    cImageBytes& U8(size_t at, uint8_t v)
    {
        Grow(at + 1);
        mData[at] = v;
        return *this;
    }
    cImageBytes& U16(size_t at, uint16_t v)
    {
        U8(at, uint8_t(v));
        return U8(at + 1, uint8_t(v >> 8));
    }
    cImageBytes& U32(size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            U8(at + size_t(i), uint8_t(v >> (8 * i)));
        return *this;
    }
    cImageBytes& I32(size_t at, int32_t v) { return U32(at, uint32_t(v)); }
    cImageBytes& F32(size_t at, float v) { return U32(at, std::bit_cast<uint32_t>(v)); }
    cImageBytes& Text(size_t at, const std::string& text)
    {
        for (size_t i = 0; i < text.size(); ++i)
            U8(at + i, uint8_t(text[i]));
        return U8(at + text.size(), 0);
    }
    /// A bone transform: translation, an unused word, rotation.
    cImageBytes& Transform(size_t at, float tx, float ty, float tz, float qx, float qy, float qz, float qw)
    {
        F32(at, tx).F32(at + 4, ty).F32(at + 8, tz).F32(at + 12, 0.0f);
        return F32(at + 16, qx).F32(at + 20, qy).F32(at + 24, qz).F32(at + 28, qw);
    }

    std::vector<uint8_t> mData;

private:
    void Grow(size_t size)
    {
        if (mData.size() < size)
            mData.resize(size, 0);
    }
};
