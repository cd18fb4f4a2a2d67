#include "physics/coll_triangle.h"

#include <cmath>

namespace
{

/// The plane through three points with normal (first - second) x (first - third).
bool MakePlane(const Vector3& first, const Vector3& second, const Vector3& third, sPlane& out)
{
    Vector3 n = Vector3(first - second).Cross(first - third);
    const float length = Vector3Length(n);
    if (!(length > 0.0f) || std::isnan(n.x) || std::isnan(n.y) || std::isnan(n.z))
        return false;
    n = n * (1.0f / length);
    out.mNormal = n;
    out.mD = -Vector3Dot(n, first);
    return true;
}

} // namespace

bool MakeCollTriangle(const Vector3& a, const Vector3& b, const Vector3& c, uint32_t flags, sCollTriangle& out)
{
    if (!MakePlane(a, b, c, out.mPlane))
        return false;
    const Vector3 n = out.mPlane.mNormal;
    if (!MakePlane(a, b, b + n, out.mEdges[0]) || !MakePlane(b, c, c + n, out.mEdges[1]) ||
        !MakePlane(c, a, a + n, out.mEdges[2]))
        return false;
    const float g = sCollTriangle::kBoxGrowth;
    const Vector3 lo(std::fmin(a.x, std::fmin(b.x, c.x)) - g, std::fmin(a.y, std::fmin(b.y, c.y)) - g,
                     std::fmin(a.z, std::fmin(b.z, c.z)) - g);
    const Vector3 hi(std::fmax(a.x, std::fmax(b.x, c.x)) + g, std::fmax(a.y, std::fmax(b.y, c.y)) + g,
                     std::fmax(a.z, std::fmax(b.z, c.z)) + g);
    out.mBox = Box3{lo, hi};
    out.mFlags = flags;
    return true;
}
