#include "render_files/file_bytes.h"

#include <algorithm>
#include <cmath>

namespace RenderFiles
{

void sBounds::FinishSphere()
{
    if (Empty())
    {
        mBox.Set(0, 0, 0, 0, 0, 0);
        mCentre = Vector3(0, 0, 0);
        mRadius = 0.0f;
        return;
    }
    mCentre = Vector3((mBox.mMin.x + mBox.mMax.x) * 0.5f, (mBox.mMin.y + mBox.mMax.y) * 0.5f,
                      (mBox.mMin.z + mBox.mMax.z) * 0.5f);
    const float dx = mBox.mMax.x - mCentre.x;
    const float dy = mBox.mMax.y - mCentre.y;
    const float dz = mBox.mMax.z - mCentre.z;
    mRadius = std::sqrt(dx * dx + dy * dy + dz * dz);
}

void cFileBytes::String(const std::string& text)
{
    const uint32_t count = uint32_t(text.size()) + 1;
    U32(count);
    Bytes(text.c_str(), count);
    for (uint32_t i = 0; i < (count & 3); ++i)
        U8(0);
}

void cFileBytes::Bounds(const sBounds& bounds)
{
    U32(0);
    for (int axis = 0; axis < 3; ++axis)
    {
        F32(bounds.mBox.mMin[axis]);
        F32(bounds.mBox.mMax[axis]);
    }
    F32(bounds.mCentre.x);
    F32(bounds.mCentre.y);
    F32(bounds.mCentre.z);
    F32(bounds.mRadius);
    U32(0);
}

} // namespace RenderFiles
