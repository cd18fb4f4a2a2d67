#include "core/maths/frustum.h"

#include "core/maths/geometry.h"

namespace
{
enum ePlane
{
    kFar = 0,
    kNear = 1,
    kFirstSide = 2,
};

Vector4& SetNormal(Vector4& plane, const Vector3& n)
{
    plane.x = n.x;
    plane.y = n.y;
    plane.z = n.z;
    return plane;
}
} // namespace

void Frustum::SetFromCorners(const Vector3 (&c)[8])
{
    mNearDistance = 3.4028235e38f;
    mFarDistance = 3.4028235e38f;
    mPlanes[kFar] = PlaneFromPoints(c[7], c[6], c[4]);
    mPlanes[kNear] = PlaneFromPoints(c[2], c[3], c[1]);
    mPlanes[2] = PlaneFromPoints(c[4], c[6], c[2]);
    mPlanes[3] = PlaneFromPoints(c[3], c[7], c[5]);
    mPlanes[4] = PlaneFromPoints(c[2], c[6], c[7]);
    mPlanes[5] = PlaneFromPoints(c[1], c[5], c[4]);
}

void Frustum::SetFromApex(const Vector3 (&c)[4], const Vector3& apex, float nearDistance)
{
    mNearDistance = nearDistance;
    mFarDistance = 3.4028235e38f;
    mPlanes[kFar] = PlaneFromPoints(c[3], c[2], c[0]);
    const Vector3 farNormal = mPlanes[kFar].Xyz();
    mPlanes[kNear] = Vector4(-farNormal, Vector3Dot(farNormal, apex) + nearDistance);
    mPlanes[2] = PlaneFromPoints(c[0], c[2], apex);
    mPlanes[3] = PlaneFromPoints(c[3], c[1], apex);
    mPlanes[4] = PlaneFromPoints(c[2], c[3], apex);
    mPlanes[5] = PlaneFromPoints(c[1], c[0], apex);
}

void Frustum::SetPerspective(const Vector3 (&c)[4], const Vector3& apex, const Vector3& dir, float nearDistance,
                             float farDistance)
{
    mNearDistance = nearDistance;
    mFarDistance = farDistance;
    const float along = Vector3Dot(dir, apex);
    mPlanes[kFar] = Vector4(dir, -along - farDistance);
    mPlanes[kNear] = Vector4(-dir, along + nearDistance);
    mPlanes[2] = PlaneFromPoints(c[0], c[2], apex);
    mPlanes[3] = PlaneFromPoints(c[3], c[1], apex);
    mPlanes[4] = PlaneFromPoints(c[2], c[3], apex);
    mPlanes[5] = PlaneFromPoints(c[1], c[0], apex);
}

void Frustum::SetPerspectiveWithInner(const Vector3 (&c)[4], const Vector3& apex, const Vector3& dir,
                                      float nearDistance, float farDistance)
{
    SetPerspective(c, apex, dir, nearDistance, farDistance);
    if (!mInner)
        return;
    const Vector3 ox = dir * (1.0f / mInnerScaleX - 1.0f);
    const Vector3 oy = dir * (1.0f / mInnerScaleY - 1.0f);
    mInnerPlanes[0] = PlaneFromPoints(c[0] + ox, c[2] + ox, apex);
    mInnerPlanes[1] = PlaneFromPoints(c[3] + ox, c[1] + ox, apex);
    mInnerPlanes[2] = PlaneFromPoints(c[2] + oy, c[3] + oy, apex);
    mInnerPlanes[3] = PlaneFromPoints(c[1] + oy, c[0] + oy, apex);
}

void Frustum::SetInnerScale(float sx, float sy)
{
    mInnerScaleX = sx;
    mInnerScaleY = sy;
    mInner = (sx != 1.0f || sy != 1.0f) ? 1 : 0;
}

void Frustum::ResetInnerScale()
{
    mInnerScaleX = 1.0f;
    mInnerScaleY = 1.0f;
    mInner = 0;
}

bool Frustum::ContainsPoint(const Vector3& p)
{
    for (int i = 0; i < kPlanes; ++i)
    {
        mDistance[i] = mPlanes[i].PlaneDistance(p);
        if (mDistance[i] > 0.0f)
            return false;
    }
    return true;
}

bool Frustum::IsSphereVisible(const Vector4& sphere)
{
    const Vector3 centre = sphere.Xyz();
    for (int i = 0; i < kPlanes; ++i)
    {
        mDistance[i] = mPlanes[i].PlaneDistance(centre);
        if (mDistance[i] >= sphere.w)
            return false;
    }
    return true;
}

eFrustumClass Frustum::ClassifySphere(const Vector4& sphere)
{
    if (!IsSphereVisible(sphere))
        return eFrustumClass::Outside;
    const float inside = -sphere.w;
    if (mDistance[kNear] > inside)
        return eFrustumClass::CrossesNear;
    if (mDistance[kFar] > inside)
        return eFrustumClass::CrossesFar;
    for (int i = kFirstSide; i < kPlanes; ++i)
        if (mDistance[i] > inside)
            return eFrustumClass::CrossesSide;
    return eFrustumClass::Inside;
}

namespace
{
eFrustumClass ClassifyInnerPlanes(const Vector4 (&planes)[Frustum::kInnerPlanes], const Vector4& sphere,
                                  int* innerPlaneOut)
{
    const Vector3 centre = sphere.Xyz();
    for (int i = 0; i < Frustum::kInnerPlanes; ++i)
    {
        if (planes[i].PlaneDistance(centre) > -sphere.w)
        {
            if (innerPlaneOut)
                *innerPlaneOut = i;
            return eFrustumClass::CrossesSide;
        }
    }
    return eFrustumClass::InsideInner;
}
} // namespace

eFrustumClass Frustum::ClassifySphereInner(const Vector4& sphere, int* innerPlaneOut)
{
    // The outer classification decides everything but a sphere that crosses an outer side.
    const eFrustumClass outer = ClassifySphere(sphere);
    if (!mInner || outer != eFrustumClass::CrossesSide)
        return outer;
    return ClassifyInnerPlanes(mInnerPlanes, sphere, innerPlaneOut);
}

eFrustumClass Frustum::ClassifySphereInnerAll(const Vector4& sphere, int* innerPlaneOut)
{
    if (!mInner)
        return ClassifySphere(sphere);
    if (!IsSphereVisible(sphere))
        return eFrustumClass::Outside;
    bool withinAll = true;
    for (int i = 0; i < kPlanes; ++i)
        if (mDistance[i] > -sphere.w)
            withinAll = false;
    if (withinAll)
        return eFrustumClass::Inside;
    return ClassifyInnerPlanes(mInnerPlanes, sphere, innerPlaneOut);
}

void Frustum::Translate(const Vector3& v)
{
    for (Vector4& plane : mPlanes)
        plane.PlaneThroughPoint(v);
    if (mInner)
        for (Vector4& plane : mInnerPlanes)
            plane.PlaneThroughPoint(v);
}

void Frustum::Rotate(const Matrix33& m)
{
    for (Vector4& plane : mPlanes)
    {
        Vector3 n;
        SetNormal(plane, Matrix33Transform(n, plane.Xyz(), m));
    }
    if (mInner)
        for (Vector4& plane : mInnerPlanes)
        {
            Vector3 n;
            SetNormal(plane, Matrix33Transform(n, plane.Xyz(), m));
        }
}

void Frustum::CopyPlanes(const Frustum& other)
{
    for (int i = 0; i < kPlanes; ++i)
        mPlanes[i] = other.mPlanes[i];
}
