#include "core/maths/box3.h"
#include "core/maths/frustum.h"
#include "core/maths/geometry.h"
#include "core/maths/oriented_box.h"
#include "core/maths/weld_tree.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

/// A unit cube about (10, 0, 0) turned 45° about y, half extents (1, 2, 3).
OrientedBox TurnedBox()
{
    Matrix33 axes;
    axes.SetRotationY(0.7853982f);
    OrientedBox box;
    box.Set({10, 0, 0}, axes, {1, 2, 3});
    return box;
}

/// Looking down +z from the origin, 90° fields of view, near 1, far 10: the far rectangle at z = 1 in grid
/// order, wound so that the side normals point outwards.
Frustum ViewAlongZ()
{
    const Vector3 c[4] = {{-1, -1, 1}, {1, -1, 1}, {-1, 1, 1}, {1, 1, 1}};
    Frustum f;
    f.SetPerspective(c, {0, 0, 0}, {0, 0, 1}, 1.0f, 10.0f);
    return f;
}
} // namespace

TEST(Box3Test, RayTests)
{
    Box3 box;
    box.Set(-1, 1, -1, 1, -1, 1);
    struct Case
    {
        const char* name;
        Vector3 origin, dir;
        bool hit;
    };
    const Case cases[] = {
        {"from inside", {0, 0, 0}, {0, 1, 0}, true},
        {"towards", {-5, 0.5f, 0.5f}, {1, 0, 0}, true},
        {"diagonal", {-5, -5, -5}, {1, 1, 1}, true},
        {"behind the origin", {5, 0, 0}, {1, 0, 0}, false},
        {"parallel outside a slab", {-5, 2, 0}, {1, 0, 0}, false},
        {"parallel inside the slabs", {-5, 0.9f, -0.9f}, {1, 0, 0}, true},
        {"passing beside", {-5, 0, 0}, {1, 1, 0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(box.IntersectsRay(c.origin, c.dir), c.hit) << c.name;
}

TEST(Box3Test, IncludeAndCornerTests)
{
    Box3 a, b;
    a.Set(0, 1, 0, 1, 0, 1);
    b.Set(0.5f, 3, 0.5f, 3, 0.5f, 3);
    EXPECT_TRUE(Box3::ContainsAnyCorner(a, b));
    b.Translate({1, 0, 0});
    EXPECT_FALSE(Box3::ContainsAnyCorner(a, b));
    a.Include(b).IncludeSphere({0, 0, 0}, 2);
    EXPECT_EQ(a.mMin, Vector3(-2, -2, -2));
    EXPECT_EQ(a.mMax, Vector3(4, 3, 3));
    EXPECT_EQ(a.GetCentre(), Vector3(1, 0.5f, 0.5f));
}

// The overlap test compares the three axes side by side: each axis and side must still be able to keep
// the boxes apart, touching must count, a corner that is not a number must not part them (as no ordered
// comparison holds for it), and the corners' unused fourth floats must play no part.
TEST(Box3Test, OverlapAnswersEachAxisAndIgnoresTheUnusedFloats)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Box3 a;
    a.Set(0, 1, 0, 1, 0, 1);
    struct sCase
    {
        Vector3 mMin, mMax;
        bool mOverlaps;
    };
    const sCase cases[] = {
        {{0.5f, 0.5f, 0.5f}, {2, 2, 2}, true}, {{1, 0, 0}, {2, 1, 1}, true},       {{1.1f, 0, 0}, {2, 1, 1}, false},
        {{-2, 0, 0}, {-0.1f, 1, 1}, false},    {{0, 1.1f, 0}, {1, 2, 1}, false},   {{0, -2, 0}, {1, -0.1f, 1}, false},
        {{0, 0, 1.1f}, {1, 1, 2}, false},      {{0, 0, -2}, {1, 1, -0.1f}, false}, {{nan, 0, 0}, {nan, 1, 1}, true},
        {{nan, 0, 1.1f}, {2, 1, 2}, false},
    };
    for (const sCase& c : cases)
    {
        Box3 b;
        b.mMin = c.mMin;
        b.mMax = c.mMax;
        EXPECT_EQ(BoxesOverlap(a, b), c.mOverlaps) << c.mMin.x << " " << c.mMin.y << " " << c.mMin.z;
        EXPECT_EQ(BoxesOverlap(b, a), c.mOverlaps) << c.mMin.x << " " << c.mMin.y << " " << c.mMin.z;
        // Unused floats that, read as a fourth axis, would part the boxes.
        Box3 far = b;
        far.mMin.mUnused = 5.0f;
        far.mMax.mUnused = -5.0f;
        EXPECT_EQ(BoxesOverlap(a, far), c.mOverlaps);
        EXPECT_EQ(BoxesOverlap(far, a), c.mOverlaps);
    }
}

TEST(OrientedBoxTest, CornersBoundsAndContainment)
{
    OrientedBox box;
    Box3 aabb;
    aabb.Set(0, 1, 0, 2, 0, 3);
    box.FromBox3(aabb);
    Vector3 corner;
    EXPECT_EQ(box.GetCorner(corner, 0), Vector3(0, 2, 0));
    EXPECT_EQ(box.GetCorner(corner, 6), Vector3(1, 0, 3));
    EXPECT_TRUE(box.Contains({1, 2, 3}));
    EXPECT_FALSE(box.Contains({1, 2.001f, 3}));

    const OrientedBox turned = TurnedBox();
    Box3 bounds;
    turned.GetBounds(bounds);
    // Along x the box reaches (1 + 3)·cos 45°.
    EXPECT_NEAR(bounds.mMax.x - 10, 2.828427f, 1e-5f);
    EXPECT_NEAR(bounds.mMax.y, 2.0f, 1e-6f);
    EXPECT_EQ(bounds.mMin.mUnused, 0.0f);
    for (int i = 0; i < 8; ++i)
    {
        const Vector3 offset = turned.GetCorner(corner, i) - turned.mCentre;
        EXPECT_TRUE(turned.Contains(turned.mCentre + offset * 0.999f)) << i;
        EXPECT_FALSE(turned.Contains(turned.mCentre + offset * 1.001f)) << i;
    }
}

TEST(OrientedBoxTest, DistanceAndSphere)
{
    const OrientedBox box = TurnedBox();
    EXPECT_EQ(box.Distance({10, 0, 0}), 0.0f);
    EXPECT_NEAR(box.Distance({10, 5, 0}), 3.0f, 1e-5f);
    EXPECT_TRUE(OrientedBox::IntersectsSphere(box, {10, 3, 0, 1.5f}));
    EXPECT_FALSE(OrientedBox::IntersectsSphere(box, {10, 3.6f, 0, 1.5f}));
    EXPECT_TRUE(OrientedBox::IntersectsSphere(box, {10.5f, 0, 0, 0.1f}));
}

TEST(OrientedBoxTest, SegmentEntry)
{
    OrientedBox box;
    box.Set({0, 0, 0}, Matrix33::Identity, {1, 1, 1});
    EXPECT_EQ(box.IntersectSegment({0.5f, 0, 0}, {5, 0, 0}), 0.0f);
    EXPECT_NEAR(box.IntersectSegment({-3, 0, 0}, {4, 0, 0}), 0.5f, 1e-6f);
    EXPECT_NEAR(box.IntersectSegment({3, 0.5f, 0}, {-4, 0, 0}), 0.5f, 1e-6f);
    EXPECT_EQ(box.IntersectSegment({-3, 0, 0}, {1, 0, 0}), kMissDistance);
    EXPECT_EQ(box.IntersectSegment({-3, 3, 0}, {4, 0, 0}), kMissDistance);
}

TEST(OrientedBoxTest, CornerTestsMergeAndGrow)
{
    const OrientedBox outer = TurnedBox();
    OrientedBox inner = outer;
    inner.mExtent[0] = 0.5f;
    EXPECT_TRUE(OrientedBox::ContainsBox(outer, inner));
    EXPECT_FALSE(OrientedBox::ContainsBox(inner, outer));
    EXPECT_TRUE(OrientedBox::ContainsAnyCorner(outer, inner));

    OrientedBox a, b, merged;
    a.Set({0, 0, 0}, Matrix33::Identity, {1, 1, 1});
    b.Set({4, 0, 0}, Matrix33::Identity, {1, 1, 1});
    OrientedBox::Merge(merged, a, b);
    ExpectNear(merged.mCentre, {2, 0, 0});
    EXPECT_NEAR(merged.mExtent[0], 3.0f, 1e-5f);
    EXPECT_NEAR(merged.mExtent[1], 1.0f, 1e-5f);

    OrientedBox grown;
    a.GrowToPoint(grown, {5, 0.5f, 0});
    ExpectNear(grown.mCentre, {2, 0, 0});
    EXPECT_FLOAT_EQ(grown.mExtent[0], 3.0f);
    EXPECT_FLOAT_EQ(grown.mExtent[1], 1.0f);
}

TEST(PlaneTest, PlanesLinesAndPoints)
{
    EXPECT_EQ(PlaneFromPoints({0, 0, 0}, {1, 1, 1}, {2, 2, 2}), Vector4(0, 0, 0, 0));
    const Vector4 plane = PlaneFromPoints({0, 2, 0}, {1, 2, 0}, {0, 2, 1});
    EXPECT_EQ(plane, Vector4(0, -1, 0, 2));

    sLine line;
    EXPECT_FALSE(PlanePlaneLine({0, 1, 0, 0}, {0, 2, 0, 1}, line));
    ASSERT_TRUE(PlanePlaneLine({1, 0, 0, -1}, {0, 1, 0, -2}, line));
    ExpectNear(line.mPoint, {1, 2, 0});
    ExpectNear(line.mDirection, {0, 0, 1});

    Vector3 point;
    ASSERT_TRUE(ThreePlanePoint({1, 0, 0, -1}, {0, 1, 0, -2}, {1, 1, 1, -6}, point));
    ExpectNear(point, {1, 2, 3});
    EXPECT_FALSE(ThreePlanePoint({1, 0, 0, -1}, {2, 0, 0, -2}, {0, 1, 0, 0}, point));
}

TEST(PlaneTest, SegmentPlaneTreatsZeroAsPositive)
{
    const Vector4 plane(0, 1, 0, 0);
    float t = -1;
    ASSERT_TRUE(SegmentPlane(plane, {0, 1, 0}, {0, -3, 0}, t));
    EXPECT_FLOAT_EQ(t, 0.25f);
    EXPECT_FALSE(SegmentPlane(plane, {0, 1, 0}, {0, 2, 0}, t));
    EXPECT_FALSE(SegmentPlane(plane, {0, 0, 0}, {0, 2, 0}, t));
    EXPECT_TRUE(SegmentPlane(plane, {0, 0, 0}, {0, -2, 0}, t));
    EXPECT_EQ(t, 0.0f);
}

TEST(ClosestPointTest, LineSegmentAndRay)
{
    Vector3 out;
    EXPECT_FLOAT_EQ(ClosestPointOnLine({0, 0, 0}, {2, 0, 0}, {3, 1, 0}, out), 1.5f);
    EXPECT_EQ(out, Vector3(3, 0, 0));
    EXPECT_FLOAT_EQ(ClosestPointOnSegment({0, 0, 0}, {2, 0, 0}, {3, 1, 0}, out), 1.5f);
    EXPECT_EQ(out, Vector3(2, 0, 0));
    EXPECT_FLOAT_EQ(ClosestPointOnSegment({0, 0, 0}, {2, 0, 0}, {-1, 1, 0}, out), -0.5f);
    EXPECT_EQ(out, Vector3(0, 0, 0));
    sRay ray;
    ray.mOrigin = Vector3(1, 1, 1);
    ray.mDirection = Vector3(0, 2, 0);
    EXPECT_FLOAT_EQ(ClosestPointOnRay(ray, {5, 4, 1}, out), 1.5f);
    EXPECT_EQ(out, Vector3(1, 4, 1));
    EXPECT_FLOAT_EQ(ClosestPointOnSegmentRecord(ray, {5, 4, 1}, out), 1.5f);
    EXPECT_EQ(out, Vector3(1, 3, 1));
}

TEST(SphereTest, RayAndSegmentEntry)
{
    const Vector4 sphere(0, 0, 0, 1);
    sRay ray;
    ray.mOrigin = Vector3(-5, 0.5f, 0);
    ray.mDirection = Vector3(1, 0, 0);
    EXPECT_TRUE(RayHitsSphere(sphere, ray));
    ray.mOrigin.y = 1.0f;
    EXPECT_FALSE(RayHitsSphere(sphere, ray)); // tangent

    EXPECT_FLOAT_EQ(SegmentSphereEntry(sphere, {-3, 0, 0}, {4, 0, 0}), 0.5f);
    EXPECT_FLOAT_EQ(SegmentSphereEntry(sphere, {0.5f, 0, 0}, {-4, 0, 0}), -0.125f);
    EXPECT_EQ(SegmentSphereEntry(sphere, {-3, 2, 0}, {4, 0, 0}), kMissDistance);
    EXPECT_EQ(SegmentSphereEntry(sphere, {-3, 0, 0}, {1, 0, 0}), kMissDistance);
    EXPECT_EQ(SegmentSphereEntry(sphere, {-3, 0, 0}, {0, 0, 0}), kMissDistance);
}

TEST(TriangleTest, OneAndTwoSided)
{
    const Vector3 v0(0, 0, 0), v1(1, 0, 0), v2(0, 1, 0);
    float u = -1, v = -1;
    // Seen along −z, (v0, v1, v2) is the front and (v0, v2, v1) the back.
    EXPECT_FLOAT_EQ(RayTriangle(v0, v1, v2, {0.25f, 0.25f, 2}, {0, 0, -1}, false, u, v), 2.0f);
    EXPECT_FLOAT_EQ(u, 0.25f);
    EXPECT_FLOAT_EQ(v, 0.25f);
    EXPECT_EQ(RayTriangle(v0, v2, v1, {0.25f, 0.25f, 2}, {0, 0, -1}, false, u, v), kMissDistance);
    u = v = -1;
    EXPECT_FLOAT_EQ(RayTriangle(v0, v2, v1, {0.25f, 0.25f, 2}, {0, 0, -1}, true, u, v), 2.0f);
    EXPECT_FLOAT_EQ(u, 0.25f);
    EXPECT_FLOAT_EQ(v, 0.25f);
    EXPECT_EQ(RayTriangle(v0, v1, v2, {2, 2, 2}, {0, 0, -1}, true, u, v), kMissDistance);
    EXPECT_FLOAT_EQ(RayTriangle(v0, v1, v2, {0.25f, 0.25f, -2}, {0, 0, -1}, true, u, v), -2.0f);
}

TEST(Segments2DTest, CrossingTouchingAndCollinear)
{
    struct Case
    {
        const char* name;
        Vector3 p1, p2, p3, p4;
        bool hit;
    };
    const Case cases[] = {
        {"crossing", {0, 0, 0}, {2, 2, 0}, {0, 2, 0}, {2, 0, 0}, true},
        {"touching at an end", {0, 0, 0}, {1, 1, 0}, {1, 1, 0}, {2, 0, 0}, true},
        {"collinear overlapping", {0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {3, 0, 0}, false},
        {"apart", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 2, 0}, false},
        {"lines cross beyond the ends", {0, 0, 0}, {1, 1, 0}, {3, 0, 0}, {2, 1, 0}, false},
        {"z is ignored", {0, 0, 5}, {2, 2, -5}, {0, 2, 1}, {2, 0, 9}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Segments2DIntersect(c.p1, c.p2, c.p3, c.p4), c.hit) << c.name;

    const sRect2D rect{0, 0, 4, 2};
    EXPECT_TRUE(RectIntersectsSegment(rect, {-1, 1, 0}, {1, 1, 0}));
    EXPECT_FALSE(RectIntersectsSegment(rect, {1, 1, 0}, {3, 1, 0}));
    EXPECT_FALSE(RectIntersectsSegment(rect, {-1, 3, 0}, {5, 3, 0}));
}

TEST(FrustumTest, PointAndSphereTests)
{
    Frustum f = ViewAlongZ();
    EXPECT_TRUE(f.ContainsPoint({0, 0, 5}));
    EXPECT_TRUE(f.ContainsPoint({5, 0, 5})); // on a side plane
    EXPECT_FALSE(f.ContainsPoint({0, 0, 11}));
    EXPECT_FALSE(f.ContainsPoint({0, 0, 0.5f}));
    EXPECT_FALSE(f.ContainsPoint({-6, 0, 5}));
    EXPECT_FLOAT_EQ(f.mDistance[1], -4.0f); // near plane distance kept from the last test

    EXPECT_FALSE(f.IsSphereVisible({0, 0, 12, 2})); // exactly r beyond the far plane
    EXPECT_TRUE(f.IsSphereVisible({0, 0, 11.9f, 2}));

    struct Case
    {
        Vector4 sphere;
        eFrustumClass expected;
    };
    const Case cases[] = {
        {{0, 0, 5, 1}, eFrustumClass::Inside},        {{0, 0, 1.5f, 1}, eFrustumClass::CrossesNear},
        {{0, 0, 9.5f, 1}, eFrustumClass::CrossesFar}, {{4.5f, 0, 5, 1}, eFrustumClass::CrossesSide},
        {{0, 20, 5, 1}, eFrustumClass::Outside},
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.ClassifySphere(c.sphere), c.expected) << c.sphere.x << " " << c.sphere.z;
}

TEST(FrustumTest, InnerPlanesNarrowTheView)
{
    const Vector3 c[4] = {{-1, -1, 1}, {1, -1, 1}, {-1, 1, 1}, {1, 1, 1}};
    Frustum f;
    f.SetInnerScale(0.5f, 0.5f);
    EXPECT_EQ(f.mInner, 1);
    f.SetPerspectiveWithInner(c, {0, 0, 0}, {0, 0, 1}, 1.0f, 10.0f);
    int plane = -1;
    EXPECT_EQ(f.ClassifySphereInner({0, 0, 5, 1}), eFrustumClass::Inside);
    // Crossing the outer side x = z while inside the inner side x = z/2 is impossible, so a sphere that
    // touches the outer side also crosses the inner one.
    EXPECT_EQ(f.ClassifySphereInner({4.5f, 0, 5, 1}, &plane), eFrustumClass::CrossesSide);
    EXPECT_EQ(plane, 1);
    EXPECT_EQ(f.ClassifySphereInnerAll({0, 0, 9.5f, 1}, &plane), eFrustumClass::InsideInner);
    f.ResetInnerScale();
    EXPECT_EQ(f.ClassifySphereInner({0, 0, 1.5f, 1}), eFrustumClass::CrossesNear);
}

TEST(FrustumTest, CornerBuildersAgreeAndMovesFollow)
{
    const Vector3 corners[8] = {{-1, -1, 1},    {1, -1, 1},    {-1, 1, 1},    {1, 1, 1},
                                {-10, -10, 10}, {10, -10, 10}, {-10, 10, 10}, {10, 10, 10}};
    Frustum boxed;
    boxed.SetFromCorners(corners);
    EXPECT_EQ(boxed.mNearDistance, 3.4028235e38f);
    const Frustum view = ViewAlongZ();
    for (const Vector3& p : {Vector3(0, 0, 5), Vector3(0, 0, 0.5f), Vector3(0, 0, 10.5f), Vector3(6, 0, 5),
                             Vector3(0, -6, 5), Vector3(4, 4, 5)})
    {
        Frustum a = boxed, b = view;
        EXPECT_EQ(a.ContainsPoint(p), b.ContainsPoint(p)) << p.x << " " << p.y << " " << p.z;
    }

    Frustum apex;
    const Vector3 farRect[4] = {{-10, -10, 10}, {10, -10, 10}, {-10, 10, 10}, {10, 10, 10}};
    apex.SetFromApex(farRect, {0, 0, 0}, 1.0f);
    EXPECT_TRUE(apex.ContainsPoint({0, 0, 5}));
    EXPECT_FALSE(apex.ContainsPoint({0, 0, 0.5f}));
    EXPECT_FALSE(apex.ContainsPoint({0, 0, 10.5f}));

    Frustum moved = view;
    moved.Translate({0, 0, 100});
    EXPECT_TRUE(moved.ContainsPoint({0, 0, 105}));
    EXPECT_FALSE(moved.ContainsPoint({0, 0, 5}));
    Matrix33 turn;
    turn.SetRotationY(1.5707964f); // +z turns to +x
    Frustum turned = view;
    turned.Rotate(turn);
    EXPECT_TRUE(turned.ContainsPoint({5, 0, 0}));
    Frustum copy;
    copy.CopyPlanes(turned);
    EXPECT_TRUE(copy.ContainsPoint({5, 0, 0}));
}

TEST(WeldTreeTest, MergesPointsWithinTheTolerance)
{
    WeldTree tree(0.01f, 1);
    WeldTree::sNode* a = tree.FindOrAdd({1, 2, 3});
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(tree.FindOrAdd({1.005f, 2.005f, 2.995f}), a);
    EXPECT_EQ(tree.Count(), 1);
    // Equal in x and y but not z, equal in x only, and different in x: three new points.
    WeldTree::sNode* b = tree.FindOrAdd({1, 2, 4});
    WeldTree::sNode* c = tree.FindOrAdd({1, 5, 3});
    WeldTree::sNode* d = tree.FindOrAdd({-7, 2, 3});
    EXPECT_NE(b, a);
    EXPECT_NE(c, a);
    EXPECT_NE(d, a);
    EXPECT_EQ(tree.Count(), 4);
    EXPECT_EQ(tree.FindOrAdd({1, 2.001f, 4}), b);
    EXPECT_EQ(tree.FindOrAdd({1, 5, 3.001f}), c);
    EXPECT_EQ(tree.FindOrAdd({-7, 2, 3}), d);
    EXPECT_EQ(tree.Count(), 4);
    EXPECT_EQ(tree.Point(c->mPoint), Vector3(1, 5, 3));
    for (int i = 0; i < 100; ++i)
        tree.FindOrAdd({static_cast<float>(i), 0, 0});
    EXPECT_EQ(tree.Count(), 104);
}
