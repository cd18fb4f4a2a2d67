#pragma once

#include "core/maths/matrix33.h"

/// Result of classifying a sphere against a frustum.
enum class eFrustumClass
{
    Outside = 0,
    Inside = 1,      ///< Wholly inside (of the outer side planes, for the inner tests)
    CrossesNear = 2, ///< Crosses the near plane
    CrossesFar = 3,  ///< Crosses the far plane
    CrossesSide = 4, ///< Crosses a side plane (an inner one for the inner tests, whose index is reported)
    InsideInner = 5, ///< Inside every inner side plane, though not of every outer one
};

/// View volume of six planes whose normals point outwards (points inside have distances ≤ 0): 0 far,
/// 1 near, 2 to 5 the sides. The point and sphere tests keep their plane distances in mDistance, so even
/// a test writes to the frustum.
///
/// Rectangles of corners are given in grid order: 0 and 1 differ along one edge, 0 and 2 along the other,
/// 3 is opposite 0. The caller winds them so that the normals point outwards.
struct Frustum
{
    static constexpr int kPlanes = 6;
    static constexpr int kInnerPlanes = 4;

    float mNearDistance = 0.0f;
    float mFarDistance = 3.4028235e38f;
    Vector4 mPlanes[kPlanes];
    float mDistance[kPlanes] = {};
    int mInner = 0; ///< Nonzero while the inner side planes are in use
    float mInnerScaleX = 1.0f;
    float mInnerScaleY = 1.0f;
    Vector4 mInnerPlanes[kInnerPlanes];

    /// Six planes through two rectangles, near (corners 0 to 3) and far (4 to 7, corner i + 4 behind i).
    void SetFromCorners(const Vector3 (&c)[8]);
    /// From the far rectangle, the eye and a near distance; no far distance.
    void SetFromApex(const Vector3 (&c)[4], const Vector3& apex, float nearDistance);
    /// From the rectangle, the eye, the view direction (the near and far normals, unit length to keep
    /// distances in world units) and the two distances.
    void SetPerspective(const Vector3 (&c)[4], const Vector3& apex, const Vector3& dir, float nearDistance,
                        float farDistance);
    /// SetPerspective and, while the inner scales are in use, the inner side planes: the sides again with
    /// the rectangle pushed along dir, narrowing the field of view by the scales.
    void SetPerspectiveWithInner(const Vector3 (&c)[4], const Vector3& apex, const Vector3& dir, float nearDistance,
                                 float farDistance);
    void SetInnerScale(float sx, float sy);
    void ResetInnerScale();

    /// True when every plane distance is ≤ 0; stops at the first positive one.
    bool ContainsPoint(const Vector3& p);
    /// False as soon as the centre lies at least the radius outside a plane.
    bool IsSphereVisible(const Vector4& sphere);
    eFrustumClass ClassifySphere(const Vector4& sphere);
    /// With inner planes: CrossesSide with the inner plane's index in innerPlaneOut, or InsideInner.
    eFrustumClass ClassifySphereInner(const Vector4& sphere, int* innerPlaneOut = nullptr);
    /// As ClassifySphereInner, but Inside only when all six distances are within the sphere.
    eFrustumClass ClassifySphereInnerAll(const Vector4& sphere, int* innerPlaneOut = nullptr);

    /// Moves the frustum by v.
    void Translate(const Vector3& v);
    /// Turns each normal by m (n·m); d unchanged.
    void Rotate(const Matrix33& m);
    void CopyPlanes(const Frustum& other);
};
