#pragma once
// The collision triangle of the track mesh: its plane, three edge planes whose normals point out of the
// triangle, a box grown by the contact tolerance, and flags with the surface number and bump attribute.
#include "core/heap/newable.h"
#include "core/maths/box3.h"
#include "core/maths/vector3.h"

#include <cstdint>

struct sPlane
{
    Vector3 mNormal = Vector3(0, 1, 0); ///< Unit length
    float mD = 0.0f;                    ///< normal . p + d = 0 on the plane

    float Distance(const Vector3& p) const { return Vector3Dot(mNormal, p) + mD; }
};

struct sCollTriangle : DeclareNewable
{
    static constexpr int kFileSize = 100; ///< Bytes of one triangle in a collision file
    static constexpr float kBoxGrowth = 0.03f;

    sPlane mPlane;    ///< The normal points out of the solid side
    sPlane mEdges[3]; ///< Through a-b, b-c and c-a; a point inside has all three distances <= 0
    Box3 mBox;        ///< The vertices' box grown by kBoxGrowth
    uint32_t mFlags = 0;

    int32_t Surface() const { return static_cast<int32_t>(mFlags & 15u); }
    int32_t SurfaceAttribute() const { return static_cast<int32_t>((mFlags >> 4) & 15u); }
};

/// Makes a triangle from three vertices; false for collinear points or a normal that is not a number.
bool MakeCollTriangle(const Vector3& a, const Vector3& b, const Vector3& c, uint32_t flags, sCollTriangle& out);
