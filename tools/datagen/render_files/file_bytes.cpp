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

} // namespace RenderFiles
