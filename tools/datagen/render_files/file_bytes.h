#pragma once
// Little-endian output of the renderer's file formats, with the counted strings and bounds blocks that the
// model readers share.

#include "core/maths/box3.h"
#include "core/maths/vector3.h"
#include "render/model/model_file_writer.h"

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

/// The model writer's little-endian output, with the data builder's own bounds record.
class cFileBytes : public Model::cModelFileBytes
{
public:
    using cModelFileBytes::Bounds;
    using cModelFileBytes::Bytes;
    void U16(uint16_t v)
    {
        U8(uint8_t(v));
        U8(uint8_t(v >> 8));
    }
    void Bytes(const std::vector<uint8_t>& b) { mData.insert(mData.end(), b.begin(), b.end()); }
    void Bounds(const sBounds& bounds) { Bounds(bounds.mBox, bounds.mCentre, bounds.mRadius); }
};

} // namespace RenderFiles
