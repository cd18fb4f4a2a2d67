#include "core/maths/oriented_box.h"

#include "core/maths/geometry.h"
#include "core/maths/global_transform.h"

#include <cmath>
#include <initializer_list>

namespace
{
constexpr float kCornerSigns[8][3] = {{-1, 1, -1},  {-1, 1, 1},  {1, 1, 1},  {1, 1, -1},
                                      {-1, -1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, -1, -1}};

/// Counts the corners of b inside a, stopping once the answer is known.
int CountCornersInside(const OrientedBox& a, const OrientedBox& b, bool stopAtFirst)
{
    SetGlobalTransform(b.mAxes, b.mCentre);
    int inside = 0;
    for (int i = 0; i < 8; ++i)
    {
        Vector3 offset, corner;
        b.GetCornerOffset(offset, i);
        TransformByGlobalMatrix(offset, corner);
        if (a.Contains(corner))
        {
            ++inside;
            if (stopAtFirst)
                return inside;
        }
        else if (!stopAtFirst)
        {
            return inside;
        }
    }
    return inside;
}
} // namespace

OrientedBox& OrientedBox::Set(const Vector3& centre, const Matrix33& axes, const Vector3& extents)
{
    mCentre = centre;
    mAxes.Assign(axes);
    mExtent[0] = extents.x;
    mExtent[1] = extents.y;
    mExtent[2] = extents.z;
    return *this;
}

OrientedBox& OrientedBox::FromBox3(const Box3& box)
{
    const Vector3 half = box.GetSize() * 0.5f;
    return Set(box.GetCentre(), Matrix33::Identity, half);
}

bool OrientedBox::Contains(const Vector3& p) const
{
    const Vector3 d = p - mCentre;
    for (int i = 0; i < 3; ++i)
        if (std::fabs(Vector3Dot(d, mAxes[i])) > mExtent[i])
            return false;
    return true;
}

Vector3& OrientedBox::GetCornerOffset(Vector3& out, int i) const
{
    if (i < 0 || i > 7)
        return out;
    return out.Set(kCornerSigns[i][0] * mExtent[0], kCornerSigns[i][1] * mExtent[1], kCornerSigns[i][2] * mExtent[2]);
}

Vector3& OrientedBox::GetCorner(Vector3& out, int i) const
{
    if (i < 0 || i > 7)
        return out;
    Vector3 offset, world;
    GetCornerOffset(offset, i);
    Matrix33Transform(world, offset, mAxes);
    return out = mCentre + world;
}

Box3& OrientedBox::GetBounds(Box3& out) const
{
    Box3 bounds;
    for (int i = 0; i < 8; ++i)
    {
        Vector3 corner;
        bounds.AddPoint(GetCorner(corner, i));
    }
    return out.SetCleared(bounds);
}

float OrientedBox::Distance(const Vector3& p) const
{
    const Vector3 d = p - mCentre;
    Vector3 r = d;
    for (int i = 0; i < 3; ++i)
    {
        float s = Vector3Dot(d, mAxes[i]);
        if (s <= -mExtent[i])
            s = -mExtent[i];
        else if (s >= mExtent[i])
            s = mExtent[i];
        r -= mAxes[i] * s;
    }
    return Vector3Length(r);
}

float OrientedBox::IntersectSegment(const Vector3& start, const Vector3& delta) const
{
    if (Contains(start))
        return 0.0f;
    const Vector3 a = start - mCentre;
    const Vector3 b = a + delta;
    for (int i = 0; i < 3; ++i)
    {
        // The face that the segment can enter through faces against its direction.
        Vector3 n = mAxes[i];
        if (Vector3Dot(n, delta) > 0.0f)
            n = -n;
        float t = 0.0f;
        if (!SegmentPlane(Vector4(n, -mExtent[i]), a, b, t) || t < 0.0f)
            continue;
        const Vector3 q = a + delta * t;
        const int j = (i + 1) % 3, k = (i + 2) % 3;
        if (std::fabs(Vector3Dot(q, mAxes[j])) <= mExtent[j] + 1e-6f &&
            std::fabs(Vector3Dot(q, mAxes[k])) <= mExtent[k] + 1e-6f)
            return t <= 1.0f ? t : kMissDistance;
    }
    return kMissDistance;
}

OrientedBox& OrientedBox::GrowToPoint(OrientedBox& out, const Vector3& p) const
{
    const Vector3 d = p - mCentre;
    Vector3 centre = mCentre;
    Vector3 extents(mExtent[0], mExtent[1], mExtent[2]);
    for (int i = 0; i < 3; ++i)
    {
        const float along = Vector3Dot(d, mAxes[i]);
        const float magnitude = std::fabs(along);
        if (magnitude > mExtent[i])
        {
            const float extent = (magnitude + mExtent[i]) * 0.5f;
            const float shift = along - (along < 0.0f ? -extent : extent);
            centre += mAxes[i] * shift;
            extents[i] = extent;
        }
    }
    const Matrix33 axes = mAxes;
    return out.Set(centre, axes, extents);
}

bool OrientedBox::ContainsAnyCorner(const OrientedBox& a, const OrientedBox& b)
{
    return CountCornersInside(a, b, true) > 0;
}

bool OrientedBox::ContainsBox(const OrientedBox& a, const OrientedBox& b)
{
    return CountCornersInside(a, b, false) == 8;
}

bool OrientedBox::IntersectsSphere(const OrientedBox& box, const Vector4& sphere)
{
    const Vector3 centre = sphere.Xyz();
    const Vector3 towardsBox = box.mCentre - centre;
    const float r = sphere.w;
    if (towardsBox.LengthSq() <= r * r)
        return true;
    Vector3 direction;
    NormaliseVector3(direction, towardsBox);
    return box.Contains(centre + direction * r);
}

OrientedBox& OrientedBox::Merge(OrientedBox& out, const OrientedBox& a, const OrientedBox& b)
{
    const Vector3 centre = (a.mCentre + b.mCentre) * 0.5f;
    Vector4 qa, qb;
    qa.QuatFromMatrix33(a.mAxes);
    qb.QuatFromMatrix33(b.mAxes);
    if (qa.Dot(qb) < 0.0f)
        qb.Negate();
    Vector4 sum = qa + qb;
    sum.NormaliseSafe();
    Matrix33 axes;
    axes.SetFromQuat(sum);
    Vector3 extents;
    for (const OrientedBox* box : {&a, &b})
        for (int i = 0; i < 8; ++i)
        {
            Vector3 corner;
            const Vector3 offset = box->GetCorner(corner, i) - centre;
            for (int k = 0; k < 3; ++k)
            {
                const float along = std::fabs(Vector3Dot(offset, axes[k]));
                if (along > extents[k])
                    extents[k] = along;
            }
        }
    return out.Set(centre, axes, extents);
}
