#pragma once
// Little-endian output of the renderer's file formats, with the counted strings and bounds blocks that the
// model readers share.

#include "core/maths/box3.h"
#include "core/maths/vector3.h"

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace RenderFiles
{

/// Box and sphere of one renderable or of a whole model.
struct sBounds
{
    Box3 mBox;
    Vector3 mCentre;
    float mRadius = 0.0f;

    void Add(const Vector3& p) { mBox.AddPoint(p); }
    /// Centre at the box's centre, radius to its farthest corner.
    void FinishSphere();
    bool Empty() const { return mBox.mMin.x > mBox.mMax.x; }
};

class cFileBytes
{
public:
    void U8(uint8_t v) { mData.push_back(v); }
    void U16(uint16_t v)
    {
        U8(uint8_t(v));
        U8(uint8_t(v >> 8));
    }
    void U32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            mData.push_back(uint8_t(v >> (8 * i)));
    }
    void F32(float v) { U32(std::bit_cast<uint32_t>(v)); }
    void Bytes(const void* data, size_t n)
    {
        const auto* p = static_cast<const uint8_t*>(data);
        mData.insert(mData.end(), p, p + n);
    }
    void Bytes(const std::vector<uint8_t>& b) { mData.insert(mData.end(), b.begin(), b.end()); }
    /// Count with the terminator, the text, its terminator, then (count AND 3) zero bytes: the readers skip
    /// that many, not the distance to the next multiple of four.
    void String(const std::string& text);
    /// A word, min and max per axis, the sphere, a word.
    void Bounds(const sBounds& bounds);

    std::vector<uint8_t> mData;
};

} // namespace RenderFiles
