#include "core/maths/box3.h"

#include <cmath>

Box3& Box3::SetEmpty()
{
    mMin.Set(kLargest, kLargest, kLargest);
    mMax.Set(-kLargest, -kLargest, -kLargest);
    return *this;
}

Box3& Box3::Set(float minX, float maxX, float minY, float maxY, float minZ, float maxZ)
{
    mMin.Set(minX, minY, minZ);
    mMax.Set(maxX, maxY, maxZ);
    return *this;
}

Box3& Box3::SetCleared(float minX, float maxX, float minY, float maxY, float minZ, float maxZ)
{
    mMin.mUnused = 0.0f;
    mMax.mUnused = 0.0f;
    return Set(minX, maxX, minY, maxY, minZ, maxZ);
}

Box3& Box3::SetCleared(const Box3& other)
{
    return SetCleared(other.mMin.x, other.mMax.x, other.mMin.y, other.mMax.y, other.mMin.z, other.mMax.z);
}

Box3& Box3::AddPoint(const Vector3& p)
{
    for (int i = 0; i < 3; ++i)
    {
        if (p[i] < mMin[i])
            mMin[i] = p[i];
        if (p[i] > mMax[i])
            mMax[i] = p[i];
    }
    return *this;
}

Box3& Box3::ScaleCorners(const Vector3& s)
{
    mMin.Set(mMin.x * s.x, mMin.y * s.y, mMin.z * s.z);
    mMax.Set(mMax.x * s.x, mMax.y * s.y, mMax.z * s.z);
    return *this;
}

Box3& Box3::Translate(const Vector3& v)
{
    mMin += v;
    mMax += v;
    return *this;
}

bool Box3::Contains(const Vector3& p) const
{
    return p.x >= mMin.x && p.x <= mMax.x && p.y >= mMin.y && p.y <= mMax.y && p.z >= mMin.z && p.z <= mMax.z;
}

Vector3 Box3::GetCentre() const
{
    return Vector3((mMin.x + mMax.x) * 0.5f, (mMin.y + mMax.y) * 0.5f, (mMin.z + mMax.z) * 0.5f);
}

Vector3 Box3::GetCentreTimesTwo() const
{
    return mMin + mMax;
}

Vector3 Box3::GetSize() const
{
    return mMax - mMin;
}

Vector3& Box3::GetCorner(Vector3& out, int i) const
{
    if (i < 0 || i > 7)
        return out;
    const float y = i < 4 ? mMax.y : mMin.y;
    switch (i & 3)
    {
    case 0: return out.Set(mMin.x, y, mMin.z);
    case 1: return out.Set(mMin.x, y, mMax.z);
    case 2: return out.Set(mMax.x, y, mMax.z);
    default: return out.Set(mMax.x, y, mMin.z);
    }
}

bool Box3::ContainsAnyCorner(const Box3& a, const Box3& b)
{
    for (int i = 0; i < 8; ++i)
    {
        Vector3 corner;
        if (a.Contains(b.GetCorner(corner, i)))
            return true;
    }
    return false;
}

bool Box3::IntersectsRay(const Vector3& origin, const Vector3& dir) const
{
    constexpr float kSmallestNormal = 1.1754944e-38f;
    constexpr float kEpsilon = 1.1920929e-7f;
    float tmin = kSmallestNormal;
    float tmax = kLargest;
    const Vector3 centre = GetCentre();
    static constexpr int kAxisOrder[3] = {0, 2, 1};
    for (int axis : kAxisOrder)
    {
        const float e = centre[axis] - origin[axis];
        const float f = dir[axis];
        const float h = (mMax[axis] - mMin[axis]) * 0.5f;
        if (std::fabs(f) > kEpsilon)
        {
            float t1 = (e + h) / f;
            float t2 = (e - h) / f;
            if (t1 > t2)
            {
                const float t = t1;
                t1 = t2;
                t2 = t;
            }
            if (t1 > tmin)
                tmin = t1;
            if (t2 < tmax)
                tmax = t2;
            if (tmin > tmax || tmax < 0.0f)
                return false;
        }
        else if (-e - h > 0.0f || h - e < 0.0f)
        {
            return false;
        }
    }
    return true;
}
