#include "physics/narrow_phase.h"

#include "physics/body.h"
#include "physics/body_contact.h"
#include "physics/coll_skin.h"

#include <cmath>

namespace
{

bool InsideBox(const Box3& box, const Vector3& p)
{
    return p.x >= box.mMin.x && p.x <= box.mMax.x && p.y >= box.mMin.y && p.y <= box.mMax.y && p.z >= box.mMin.z &&
           p.z <= box.mMax.z;
}

Vector3 Flattened(Vector3 v)
{
    v.y = 0.0f;
    return v;
}

/// The sphere test with its backface factor: how far behind the plane (in radii) the previous centre may
/// lie. The torus test widens it.
bool SphereTriangleTestBehind(const sCollTriangle& triangle, const Vector3& prevCentre, const Vector3& centre,
                              float radius, float backfaceFactor, sTriangleHit& hit, bool edgesAllowed)
{
    const Vector3& n = triangle.mPlane.mNormal;
    const float m = triangle.mPlane.Distance(centre);
    if (m > radius + kContactTolerance)
        return false;
    const float o = triangle.mPlane.Distance(prevCentre);
    if (o < -(backfaceFactor * radius) - kContactTolerance)
        return false;

    int outside = -1;
    float outsideDistance = 0.0f;
    for (int e = 0; e < 3; ++e)
    {
        const float w = triangle.mEdges[e].Distance(centre);
        if (w > radius + kContactTolerance)
            return false;
        if (w > 0.0f)
        {
            if (outside >= 0)
                return false;
            outside = e;
            outsideDistance = w;
        }
    }

    if (outside < 0)
    {
        hit.mDepth = std::fmax(radius - m, 0.0f);
        hit.mPrevDepth = radius - o;
        hit.mPlane = triangle.mPlane;
        return true;
    }
    if (!edgesAllowed)
        return false;

    // The centre's offset from the nearest point of the edge's line.
    const Vector3 p = triangle.mEdges[outside].mNormal * outsideDistance + n * m;
    const float length = Vector3Length(p);
    if (length > radius)
        return false;
    const Vector3 q = centre - p;
    hit.mDepth = radius - length;
    hit.mPrevDepth = radius - o;
    if (!InsideBox(triangle.mBox, q))
        return false;
    for (int e = 0; e < 3; ++e)
    {
        if (e != outside && triangle.mEdges[e].Distance(q) > 0.0f)
            return false;
    }
    if (length > 1e-6f)
    {
        const Vector3 unit = p * (1.0f / length);
        hit.mPlane.mNormal = unit;
        hit.mPlane.mD = -Vector3Dot(unit, q);
    }
    else
    {
        hit.mPlane = triangle.mPlane;
    }
    return true;
}

} // namespace

bool SphereTriangleTest(const sCollTriangle& triangle, const Vector3& prevCentre, const Vector3& centre, float radius,
                        sTriangleHit& hit, bool edgesAllowed)
{
    return SphereTriangleTestBehind(triangle, prevCentre, centre, radius, 1.0f, hit, edgesAllowed);
}

bool TorusTriangleTest(const sCollTriangle& triangle, const Matrix33& wheelRotation, const Vector3& prevCentre,
                       const Vector3& centre, float majorRadius, float minorRadius, sTriangleHit& hit,
                       Vector3& contactOffset)
{
    const Vector3& n = triangle.mPlane.mNormal;
    Vector3 axle = wheelRotation.Row(0);
    const Vector3 u = wheelRotation.Row(1);
    const Vector3 f = wheelRotation.Row(2);
    const float a = Vector3Dot(u, n);
    const float b = Vector3Dot(f, n);
    // e lies in the wheel's plane and parallel to the triangle's plane.
    Vector3 e(0, 0, 0);
    if (std::fabs(a) > 1e-6f)
        e = f - u * (b / a);
    else if (std::fabs(b) > 1e-6f)
        e = u - f * (a / b);
    else
        axle = Vector3(0, 0, 0);
    e.Normalise();
    const Vector3 c = Vector3(e).Cross(axle);
    const Vector3 offset = Vector3Dot(c, n) > 0.0f ? c * -majorRadius : c * majorRadius;

    const float backfaceFactor = minorRadius != 0.0f ? majorRadius / minorRadius : 1.0f;
    if (!SphereTriangleTestBehind(triangle, prevCentre + offset, centre + offset, minorRadius, backfaceFactor, hit,
                                  false))
        return false;
    contactOffset = offset - hit.mPlane.mNormal * minorRadius;
    return true;
}

int CollideSphereSets(const cCollSkinSphere& a, const cCollSkinSphere& b)
{
    cBody* bodyA = a.mBody;
    cBody* bodyB = b.mBody;
    if (bodyA == nullptr || bodyB == nullptr)
        return 0;
    const auto spheresA = a.Spheres(), prevA = a.PrevSpheres();
    const auto spheresB = b.Spheres(), prevB = b.PrevSpheres();
    int made = 0;
    for (size_t i = 0; i < spheresA.size(); ++i)
    {
        for (size_t j = 0; j < spheresB.size(); ++j)
        {
            const float r = spheresA[i].mRadius + spheresB[j].mRadius;
            const float r2 = r * r;
            const Vector3 s0 = prevB[j].mCentre - prevA[i].mCentre;
            const Vector3 s1 = spheresB[j].mCentre - spheresA[i].mCentre;
            const Vector3 mv = s1 - s0;
            const float mv2 = Vector3Dot(mv, mv);
            const float tau = mv2 > 0.0f ? -Vector3Dot(mv, s0) / mv2 : 0.0f;
            const Vector3 closest = s0 + mv * tau;
            if (Vector3Dot(closest, closest) > r2)
                continue;

            const float s02 = Vector3Dot(s0, s0);
            const float s12 = Vector3Dot(s1, s1);
            cBodyCollInfo* c = nullptr;
            if (s02 < r2)
            {
                // Overlapping from the start: only while still overlapping, and never for coincident centres.
                if (!(s12 < r2) || !(s12 > 1e-6f))
                    continue;
                const float length = std::sqrt(s12);
                const Vector3 dir = s1 * (1.0f / length);
                c = AllocBodyCollInfo(bodyA, bodyB);
                if (c == nullptr)
                    continue;
                c->mPoint = Flattened(spheresA[i].mCentre - bodyA->mPosition + dir * spheresA[i].mRadius);
                c->mPartnerPoint = Flattened(spheresB[j].mCentre - bodyB->mPosition - dir * spheresB[j].mRadius);
                c->mNormal = -dir;
                c->mPlaneValue = 0.0f;
                c->mDepth = r - length;
                c->mPrevDepth = r - std::sqrt(s02);
            }
            else
            {
                const float bq = 2.0f * Vector3Dot(mv, s0);
                const float discriminant = bq * bq - 4.0f * mv2 * (s02 - r2);
                if (mv2 < 1e-6f || discriminant < 0.0f)
                    continue;
                const float t = (-bq - std::sqrt(discriminant)) / (2.0f * mv2);
                if (t < 0.0f || t > 1.0f)
                    continue;
                const Vector3 q = s0 + mv * t;
                c = AllocBodyCollInfo(bodyA, bodyB);
                if (c == nullptr)
                    continue;
                c->mPoint = Flattened(spheresA[i].mCentre - bodyA->mPosition + q * (spheresA[i].mRadius / r));
                c->mPartnerPoint = Flattened(spheresB[j].mCentre - bodyB->mPosition - q * (spheresB[j].mRadius / r));
                Vector3 normal = c->mPartnerPoint;
                normal.Normalise();
                c->mNormal = normal;
                c->mPlaneValue = 0.0f;
                // The normal points from b towards a, and b closes on a along it: the depth is the
                // approach after the touch, and the previous depth the (negative) gap before it.
                const float closing = Vector3Dot(mv, normal);
                c->mDepth = closing * (1.0f - t);
                c->mPrevDepth = -closing * t;
            }
            c->mFriction = bodyA->mFriction * bodyB->mFriction;
            c->mRestitution = bodyA->mHardness * bodyB->mHardness;
            c->Commit();
            ++made;
        }
    }
    return made;
}

int CollideSphereSetsCell(cCollSkin* a, cCollSkin* b)
{
    return CollideSphereSets(static_cast<const cCollSkinSphere&>(*a), static_cast<const cCollSkinSphere&>(*b));
}
