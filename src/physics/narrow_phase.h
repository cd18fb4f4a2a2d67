#pragma once
// The geometric tests that the pair table's cells are built from.
#include "core/maths/matrix33.h"
#include "core/maths/vector3.h"
#include "physics/coll_triangle.h"

class cCollSkin;
class cCollSkinSphere;

/// Contact tolerance of the triangle tests, metres.
inline constexpr float kContactTolerance = 0.03f;

struct sTriangleHit
{
    float mDepth = 0.0f;     ///< Penetration now; 0 while merely touching
    float mPrevDepth = 0.0f; ///< Penetration at the previous centre
    sPlane mPlane;           ///< Contact plane, pointing towards the sphere
};

/// A sphere moving from prevCentre to centre against a triangle. With edges allowed a sphere beyond one
/// edge touches that edge.
bool SphereTriangleTest(const sCollTriangle& triangle, const Vector3& prevCentre, const Vector3& centre, float radius,
                        sTriangleHit& hit, bool edgesAllowed);

/// A tyre (the torus of a circle of minorRadius whose centre runs round the wheel centre at majorRadius
/// in the wheel's plane; the rotation's first row is the axle) against a triangle. contactOffset is the
/// contact point relative to the wheel centre.
bool TorusTriangleTest(const sCollTriangle& triangle, const Matrix33& wheelRotation, const Vector3& prevCentre,
                       const Vector3& centre, float majorRadius, float minorRadius, sTriangleHit& hit,
                       Vector3& contactOffset);

/// Every sphere of a against every sphere of b, along their straight relative motion; contacts lie at
/// the height of the bodies' positions. Answers the contacts made.
int CollideSphereSets(const cCollSkinSphere& a, const cCollSkinSphere& b);

/// Pair-table cell [sphere set][sphere set].
int CollideSphereSetsCell(cCollSkin* a, cCollSkin* b);
