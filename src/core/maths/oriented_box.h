#pragma once

#include "core/maths/box3.h"
#include "core/maths/matrix33.h"

/// Box with its own orthonormal axes (row i of mAxes is axis i) and half extents along them. Corners are
/// numbered as for Box3 with the signs of the half extents along the box's own axes: (−,+,−), (−,+,+),
/// (+,+,+), (+,+,−), then the same four with −y.
struct OrientedBox
{
    Vector3Slot mCentre;
    Matrix33 mAxes;
    float mExtent[3] = {0.0f, 0.0f, 0.0f};

    OrientedBox& Set(const Vector3& centre, const Matrix33& axes, const Vector3& extents);
    /// Centre and half sizes of box, world axes.
    OrientedBox& FromBox3(const Box3& box);

    /// False as soon as |(p − centre)·axisᵢ| > extentᵢ; the surface counts as inside.
    bool Contains(const Vector3& p) const;
    /// Corner i in box coordinates; an index above 7 leaves out unchanged.
    Vector3& GetCornerOffset(Vector3& out, int i) const;
    Vector3& GetCorner(Vector3& out, int i) const;
    /// The axis-aligned box around the eight corners, its unused floats zeroed.
    Box3& GetBounds(Box3& out) const;
    /// Distance from p to the box, 0 inside.
    float Distance(const Vector3& p) const;
    /// Fraction of the segment start → start + delta at which it enters the box, 0 when start is inside,
    /// kMissDistance when it does not enter within the segment.
    float IntersectSegment(const Vector3& start, const Vector3& delta) const;
    /// out = this grown to include p, the face away from p staying where it was.
    OrientedBox& GrowToPoint(OrientedBox& out, const Vector3& p) const;

    /// True when a corner of b lies in a. Uses the working-matrix register.
    static bool ContainsAnyCorner(const OrientedBox& a, const OrientedBox& b);
    /// True when all eight corners of b lie in a. Uses the working-matrix register.
    static bool ContainsBox(const OrientedBox& a, const OrientedBox& b);
    /// True when the centres are within the radius, or the point of the sphere nearest the box centre lies
    /// in the box (so an overlap only near an edge or corner is missed).
    static bool IntersectsSphere(const OrientedBox& box, const Vector4& sphere);
    /// A box enclosing both: midway centre, averaged orientation, extents fitted to all sixteen corners.
    static OrientedBox& Merge(OrientedBox& out, const OrientedBox& a, const OrientedBox& b);
};
