#include "core/maths/geometry.h"

#include "core/maths/dense_solvers.h"

#include <cmath>

Vector4 PlaneFromPoints(const Vector3& p0, const Vector3& p1, const Vector3& p2)
{
    Vector3 n;
    Vector3Cross(n, p0 - p1, p0 - p2);
    if (Vector3Length(n) == 0.0f)
        return Vector4(0.0f, 0.0f, 0.0f, 0.0f);
    n.Normalise();
    return Vector4(n, -Vector3Dot(n, p0));
}

bool PlanePlaneLine(const Vector4& p1, const Vector4& p2, sLine& lineOut)
{
    const Vector3 n1 = p1.Xyz();
    const Vector3 n2 = p2.Xyz();
    const float n11 = Vector3Dot(n1, n1);
    const float n22 = Vector3Dot(n2, n2);
    const float n12 = Vector3Dot(n1, n2);
    const float det = n11 * n22 - n12 * n12;
    if (std::fabs(det) < 1e-6f)
        return false;
    const float k1 = (n12 * p2.w - n22 * p1.w) / det;
    const float k2 = (n12 * p1.w - n11 * p2.w) / det;
    Vector3 direction;
    Vector3Cross(direction, n1, n2);
    lineOut.mDirection = direction;
    lineOut.mPoint = n1 * k1 + n2 * k2;
    return true;
}

bool ThreePlanePoint(const Vector4& p1, const Vector4& p2, const Vector4& p3, Vector3& out)
{
    // Kept between calls to spare the allocations; one set per thread.
    thread_local DenseMatrix a(3, 3);
    thread_local DenseVector b(3), x(3), result(3);
    if (a.mRows != 3 || !b.SetCount(3))
        return false;
    const Vector4* planes[3] = {&p1, &p2, &p3};
    for (int r = 0; r < 3; ++r)
    {
        a(r, 0) = planes[r]->x;
        a(r, 1) = planes[r]->y;
        a(r, 2) = planes[r]->z;
        b[r] = -planes[r]->w;
    }
    int rowPerm[3], colPerm[3];
    if (SolveFullPivot(a, b, 0.0f, 0.0001f, rowPerm, colPerm, x, result) < 3)
        return false;
    out.Set(result[0], result[1], result[2]);
    return true;
}

bool SegmentPlane(const Vector4& plane, const Vector3& a, const Vector3& b, float& tOut)
{
    const float da = plane.PlaneDistance(a);
    const float db = plane.PlaneDistance(b);
    if ((da < 0.0f) == (db < 0.0f) || std::fabs(db - da) < 1e-6f)
        return false;
    tOut = da / (da - db);
    return true;
}

float ClosestPointOnLine(const Vector3& a, const Vector3& b, const Vector3& p, Vector3& out)
{
    const Vector3 ab = b - a;
    const float t = -Vector3Dot(a - p, ab) / ab.LengthSq();
    out = a + ab * t;
    return t;
}

float ClosestPointOnRay(const sRay& ray, const Vector3& p, Vector3& out)
{
    const Vector3& dir = ray.mDirection;
    const float t = Vector3Dot(ray.mOrigin - p, -dir) / dir.LengthSq();
    out = ray.mOrigin + dir * t;
    return t;
}

float ClosestPointOnSegment(const Vector3& a, const Vector3& b, const Vector3& p, Vector3& out)
{
    const Vector3 ab = b - a;
    const float t = -Vector3Dot(a - p, ab) / ab.LengthSq();
    if (t <= 0.0f)
        out = a;
    else if (t >= 1.0f)
        out = b;
    else
        out = a + ab * t;
    return t;
}

float ClosestPointOnSegmentRecord(const sRay& segment, const Vector3& p, Vector3& out)
{
    return ClosestPointOnSegment(segment.mOrigin, segment.mOrigin + segment.mDirection, p, out);
}

bool RayHitsSphere(const Vector4& sphere, const sRay& ray)
{
    const Vector3 oc = ray.mOrigin - sphere.Xyz();
    const float b = Vector3Dot(oc, ray.mDirection);
    const float twoB = 2.0f * b;
    return twoB * twoB - 4.0f * (oc.LengthSq() - sphere.w * sphere.w) > 0.0f;
}

float SegmentSphereEntry(const Vector4& sphere, const Vector3& start, const Vector3& delta)
{
    const float deltaSq = delta.LengthSq();
    if (deltaSq < 1e-6f)
        return kMissDistance;
    const Vector3 centre = sphere.Xyz();
    const float r2 = sphere.w * sphere.w;
    Vector3 q;
    ClosestPointOnSegment(start, start + delta, centre, q);
    const float missSq = (centre - q).LengthSq();
    if (missSq >= r2)
        return kMissDistance;
    Vector3 u;
    NormaliseVector3(u, delta);
    const float h = std::sqrt(r2 - missSq);
    const Vector3 entry = q - u * h;
    const float fraction = Vector3Length(entry - start) / Vector3Length(delta);
    return (start - centre).LengthSq() < r2 ? -fraction : fraction;
}

float RayTriangle(const Vector3& v0, const Vector3& v1, const Vector3& v2, const Vector3& origin, const Vector3& dir,
                  bool twoSided, float& uOut, float& vOut)
{
    const Vector3 e1 = v1 - v0;
    const Vector3 e2 = v2 - v0;
    Vector3 p, q;
    Vector3Cross(p, dir, e2);
    const float det = Vector3Dot(e1, p);
    const Vector3 t = origin - v0;
    Vector3Cross(q, t, e1);
    float u, v;
    if (det > 1e-6f)
    {
        u = Vector3Dot(t, p);
        if (u < 0.0f || u > det)
            return kMissDistance;
        v = Vector3Dot(dir, q);
        if (v < 0.0f || u + v > det)
            return kMissDistance;
    }
    else if (twoSided && det < -1e-6f)
    {
        u = Vector3Dot(t, p);
        if (u > 0.0f || u < det)
            return kMissDistance;
        v = Vector3Dot(dir, q);
        if (v > 0.0f || u + v < det)
            return kMissDistance;
    }
    else
    {
        return kMissDistance;
    }
    uOut = u / det;
    vOut = v / det;
    return Vector3Dot(e2, q) / det;
}

namespace
{
/// The overlap test of step 1 for one axis.
bool IntervalsOverlap(float a1, float a2, float b3, float b4)
{
    const float aLow = a1 < a2 ? a1 : a2;
    const float aHigh = a1 < a2 ? a2 : a1;
    const float bDelta = b3 - b4;
    const float bLow = bDelta > 0.0f ? b4 : b3;
    const float bHigh = bDelta > 0.0f ? b3 : b4;
    return !(aHigh < bLow || bHigh < aLow);
}

/// True when the numerator places the crossing outside its segment.
bool OutsideSegment(float numerator, float f)
{
    if (f > 0.0f)
        return numerator < 0.0f || numerator > f;
    return numerator > 0.0f || numerator < f;
}
} // namespace

bool Segments2DIntersect(const Vector3& p1, const Vector3& p2, const Vector3& p3, const Vector3& p4)
{
    if (!IntervalsOverlap(p1.x, p2.x, p3.x, p4.x) || !IntervalsOverlap(p1.y, p2.y, p3.y, p4.y))
        return false;
    const float ax = p2.x - p1.x, ay = p2.y - p1.y;
    const float bx = p3.x - p4.x, by = p3.y - p4.y;
    const float cx = p1.x - p3.x, cy = p1.y - p3.y;
    const float f = ay * bx - ax * by;
    const float d = by * cx - bx * cy;
    if (OutsideSegment(d, f))
        return false;
    const float e = ax * cy - ay * cx;
    if (OutsideSegment(e, f))
        return false;
    return f != 0.0f;
}

bool RectIntersectsSegment(const sRect2D& rect, const Vector3& p, const Vector3& q)
{
    const Vector3 edges[4][2] = {
        {{rect.x0, rect.y1, 0.0f}, {rect.x1, rect.y1, 0.0f}},
        {{rect.x0, rect.y0, 0.0f}, {rect.x1, rect.y0, 0.0f}},
        {{rect.x0, rect.y0, 0.0f}, {rect.x0, rect.y1, 0.0f}},
        {{rect.x1, rect.y0, 0.0f}, {rect.x1, rect.y1, 0.0f}},
    };
    for (const auto& edge : edges)
        if (Segments2DIntersect(p, q, edge[0], edge[1]))
            return true;
    return false;
}
