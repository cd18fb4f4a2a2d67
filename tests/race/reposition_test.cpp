#include "race/reposition.h"

#include <gtest/gtest.h>

namespace
{

/// A straight of 20 nodes along +x, 10 m wide (4 m to the left, 6 m to the right of the centre).
TrackSpline Straight(float left, float right)
{
    std::vector<sSplinePoint> points(20);
    for (int i = 0; i < 20; ++i)
    {
        sSplinePoint& p = points[static_cast<size_t>(i)];
        p.mPosition = {2.0f * static_cast<float>(i), 0.0f, 0.0f};
        p.mForward = {1.0f, 0.0f, 0.0f};
        p.mSide = {0.0f, 0.0f, -1.0f}; // right of +x, seen from above
        p.mUp = {0.0f, 1.0f, 0.0f};
        p.mLeftExtent = left;
        p.mRightExtent = right;
    }
    TrackSpline spline;
    spline.SetPoints(points);
    return spline;
}

TEST(Reposition, APointFacesAlongTheTrackClearOfItsEdges)
{
    const TrackSpline spline = Straight(-4.0f, 6.0f);
    struct sCase
    {
        float mLateral;
        float mExpectedZ; ///< -offset, as the side points to -z
    } const cases[] = {{0.0f, 0.0f}, {0.5f, -3.0f}, {1.0f, -4.5f}, {3.0f, -4.5f}, {-1.0f, 2.5f}, {-0.25f, 1.0f}};
    for (const sCase& c : cases)
    {
        const sRepositionPoint point = RepositionPointAt(spline, 7, c.mLateral);
        EXPECT_FLOAT_EQ(point.mPosition.x, 14.0f);
        EXPECT_FLOAT_EQ(point.mPosition.z, c.mExpectedZ) << c.mLateral;
        EXPECT_FLOAT_EQ(point.mPosition.y, kRepositionLift);
        EXPECT_EQ(point.mForward, Vector3(1.0f, 0.0f, 0.0f));
    }
    // A lane narrower than both margins keeps the centre; a node past the end takes the last one.
    const TrackSpline narrow = Straight(-1.0f, 1.0f);
    EXPECT_FLOAT_EQ(RepositionPointAt(narrow, 3, 1.0f).mPosition.z, 0.0f);
    EXPECT_EQ(RepositionPointAt(narrow, 99, 0.0f).mNode, 19);
    EXPECT_EQ(RepositionPointAt(TrackSpline{}, 3, 0.0f).mNode, 0);
}

} // namespace
