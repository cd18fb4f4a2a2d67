#pragma once

#include "core/maths/vector4.h"

// Planes, lines, closest points and intersection tests. Planes and spheres are Vector4s (normal and d,
// centre and radius). Routines that measure a hit return kMissDistance when there is none.

inline constexpr float kMissDistance = 9e30f;

/// A ray {origin, direction} or a segment {start, delta}, each in a four-float slot.
struct sRay
{
    Vector3Slot mOrigin;
    Vector3Slot mDirection; ///< Direction of a ray, or the delta from start to end of a segment
};

/// An infinite line {point, direction (not normalised)}.
struct sLine
{
    Vector3Slot mPoint;
    Vector3Slot mDirection;
};

/// An axis-aligned rectangle in x and y.
struct sRect2D
{
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;
};

/// n = (p0 − p1) × (p0 − p2) normalised, d = −n·p0; all zero for collinear points.
Vector4 PlaneFromPoints(const Vector3& p0, const Vector3& p1, const Vector3& p2);
/// The line where two planes meet; false when they are (nearly) parallel.
bool PlanePlaneLine(const Vector4& p1, const Vector4& p2, sLine& lineOut);
/// The point where three planes meet; false when fewer than three independent equations are found.
bool ThreePlanePoint(const Vector4& p1, const Vector4& p2, const Vector4& p3, Vector3& out);
/// Fraction along a → b where the segment crosses the plane; false when both ends lie on one side (a
/// distance of zero counts as positive) or the distances differ by less than 1e-6.
bool SegmentPlane(const Vector4& plane, const Vector3& a, const Vector3& b, float& tOut);

/// Closest point to p on the line through a and b; returns its parameter t along a → b (not clamped).
float ClosestPointOnLine(const Vector3& a, const Vector3& b, const Vector3& p, Vector3& out);
/// The same for the line origin + t·direction.
float ClosestPointOnRay(const sRay& ray, const Vector3& p, Vector3& out);
/// Closest point on the segment a–b (clamped to its ends); returns the unclamped parameter.
float ClosestPointOnSegment(const Vector3& a, const Vector3& b, const Vector3& p, Vector3& out);
/// The same for the segment record {start, delta}.
float ClosestPointOnSegmentRecord(const sRay& segment, const Vector3& p, Vector3& out);

/// True when the infinite line of the ray meets the sphere (tangency is false); direction of unit length.
bool RayHitsSphere(const Vector4& sphere, const sRay& ray);
/// Fraction of the segment start → start + delta at which it enters the sphere, negative when start lies
/// inside; kMissDistance when it does not reach the sphere.
float SegmentSphereEntry(const Vector4& sphere, const Vector3& start, const Vector3& delta);
/// Distance along dir (in units of |dir|) to the triangle, with the barycentric u and v of the hit;
/// kMissDistance on a miss. A one-sided test misses triangles seen from the back. A triangle behind the
/// origin gives a negative distance.
float RayTriangle(const Vector3& v0, const Vector3& v1, const Vector3& v2, const Vector3& origin, const Vector3& dir,
                  bool twoSided, float& uOut, float& vOut);
/// True when the segments p1–p2 and p3–p4 intersect in x and y; collinear segments never do.
bool Segments2DIntersect(const Vector3& p1, const Vector3& p2, const Vector3& p3, const Vector3& p4);
/// True when the segment p–q crosses an edge of the rectangle; a segment wholly inside gives false.
bool RectIntersectsSegment(const sRect2D& rect, const Vector3& p, const Vector3& q);
