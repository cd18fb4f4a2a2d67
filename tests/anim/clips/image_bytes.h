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

/// A skeleton file of a chain of bones, each its parent's child, their bind matrices left zero; paired, bones 0
/// and 1, 2 and 3... mirror each other.
inline cImageBytes ChainSkeletonImage(int32_t bones, bool paired = false)
{
    const size_t parentsAt = 0x40, mirrorsAt = 0x80, bindAt = 0xC0, namesAt = bindAt + 64 * size_t(bones);
    cImageBytes b(namesAt + 32 * size_t(bones));
    b.Text(0, "cst").U8(3, 'f').U16(4, 100).U16(6, 16).U16(0x0C, uint16_t(bones));
    b.U32(0x10, uint32_t(parentsAt)).U32(0x14, uint32_t(mirrorsAt)).U32(0x18, uint32_t(bindAt));
    b.U32(0x2C, uint32_t(namesAt)).U32(0x30, uint32_t(namesAt));
    for (int32_t i = 0; i < bones; ++i)
    {
        b.U16(parentsAt + 2 * size_t(i), uint16_t(i - 1));
        b.U16(mirrorsAt + 2 * size_t(i), uint16_t(paired && (i ^ 1) < bones ? i ^ 1 : i));
        b.Text(namesAt + 32 * size_t(i), "b" + std::to_string(i));
    }
    return b;
}
