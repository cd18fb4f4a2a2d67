#pragma once

#include "core/maths/vector3.h"

/// Axis-aligned box, each corner in a four-float slot. Corners 0 to 3 lie on the max-y face and 4 to 7 on
/// the min-y face; within a face the order is (min x, min z), (min x, max z), (max x, max z), (max x, min z),
/// so corner i + 4 lies below corner i. Default construction gives the empty box for accumulation.
struct Box3
{
    static constexpr float kLargest = 3.4028235e38f;

    Vector3Slot mMin = {kLargest, kLargest, kLargest};
    Vector3Slot mMax = {-kLargest, -kLargest, -kLargest};

    /// Min at the largest float, max at its negative: the first point added becomes both corners.
    Box3& SetEmpty();
    /// Per axis min then max.
    Box3& Set(float minX, float maxX, float minY, float maxY, float minZ, float maxZ);
    /// As Set, also zeroing the two unused floats.
    Box3& SetCleared(float minX, float maxX, float minY, float maxY, float minZ, float maxZ);
    Box3& SetCleared(const Box3& other);

    /// Per axis, min = p when p < min and, tested separately, max = p when p > max.
    Box3& AddPoint(const Vector3& p);
    Box3& AddPoint(float x, float y, float z) { return AddPoint(Vector3(x, y, z)); }
    Box3& Include(const Box3& other);
    Box3& IncludeSphere(const Vector3& centre, float radius);
    /// Both corners scaled componentwise by s.
    Box3& ScaleCorners(const Vector3& s);
    /// Both corners moved by v.
    Box3& Translate(const Vector3& v);

    /// True when min ≤ p ≤ max on all three axes: the surface counts as inside.
    bool Contains(const Vector3& p) const;
    Vector3 GetCentre() const;
    /// min + max, twice the centre.
    Vector3 GetCentreTimesTwo() const;
    Vector3 GetSize() const;
    float SizeX() const { return mMax.x - mMin.x; }
    float SizeY() const { return mMax.y - mMin.y; }
    float SizeZ() const { return mMax.z - mMin.z; }
    /// Corner i in the numbering above; an index above 7 leaves out unchanged.
    Vector3& GetCorner(Vector3& out, int i) const;
    /// Slab test of the ray origin + t·dir, t ≥ 0; a ray starting inside hits.
    bool IntersectsRay(const Vector3& origin, const Vector3& dir) const;

    /// True when at least one corner of b lies in a.
    static bool ContainsAnyCorner(const Box3& a, const Box3& b);
};
static_assert(sizeof(Box3) == 32);

// Inline, and the three axes side by side: every shape's box is grown from its parts each sub-step. A
// lane takes the new value only when it lies strictly beyond the corner, as a test per axis would.
inline Box3& Box3::Include(const Box3& other)
{
    using MathsDetail::SlotLanes;
    const MathsDetail::tLanes lo = SlotLanes(mMin), hi = SlotLanes(mMax);
    const MathsDetail::tLanes otherLo = SlotLanes(other.mMin), otherHi = SlotLanes(other.mMax);
    const MathsDetail::tLanes newLo = otherLo < lo ? otherLo : lo;
    const MathsDetail::tLanes newHi = otherHi > hi ? otherHi : hi;
    mMin = Vector3(newLo[0], newLo[1], newLo[2]);
    mMax = Vector3(newHi[0], newHi[1], newHi[2]);
    return *this;
}

inline Box3& Box3::IncludeSphere(const Vector3& centre, float radius)
{
    using MathsDetail::SlotLanes;
    const MathsDetail::tLanes c = MathsDetail::Lanes(centre);
    const MathsDetail::tLanes low = c - radius, high = c + radius;
    const MathsDetail::tLanes lo = SlotLanes(mMin), hi = SlotLanes(mMax);
    const MathsDetail::tLanes newLo = low < lo ? low : lo;
    const MathsDetail::tLanes newHi = high > hi ? high : hi;
    mMin = Vector3(newLo[0], newLo[1], newLo[2]);
    mMax = Vector3(newHi[0], newHi[1], newHi[2]);
    return *this;
}

/// True when the boxes share a point; touching counts. The three axes are compared side by side and
/// answered at once: the track's triangle loops ask this of boxes whose answers follow no pattern that a
/// branch per axis could be predicted by.
inline bool BoxesOverlap(const Box3& a, const Box3& b)
{
    using MathsDetail::SlotLanes;
    // Ordered comparisons, false for a lane that is not a number, as the scalar tests are.
    const MathsDetail::tLaneMask apart =
        (SlotLanes(a.mMin) > SlotLanes(b.mMax)) | (SlotLanes(a.mMax) < SlotLanes(b.mMin));
    return (MathsDetail::LaneBits(apart) & 7) == 0;
}
