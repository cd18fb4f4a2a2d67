#include "race/track_spline.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

/// A square lap of 400 m with a node every 2 m, running anticlockwise seen from above.
TrackSpline SquareTrack()
{
    std::vector<sSplinePoint> points;
    const Vector3 corners[4] = {{0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, 0, 100}};
    for (int side = 0; side < 4; ++side)
    {
        const Vector3 from = corners[side], to = corners[(side + 1) % 4];
        Vector3 forward = (to - from) * 0.01f;
        for (int i = 0; i < 50; ++i)
        {
            sSplinePoint p;
            p.mPosition = from + forward * (2.0f * static_cast<float>(i));
            p.mSecondPoint = p.mPosition;
            p.mForward = forward;
            p.mSide = Vector3(-forward.z, 0.0f, forward.x);
            p.mLeftExtent = -5.0f;
            p.mRightExtent = 5.0f;
            points.push_back(p);
        }
    }
    TrackSpline spline;
    spline.SetPoints(points);
    return spline;
}

TEST(TrackSpline, LengthsAndCurvatureAreBuiltFromThePoints)
{
    const TrackSpline spline = SquareTrack();
    EXPECT_EQ(spline.Count(), 200);
    EXPECT_FLOAT_EQ(spline.Length(), 400.0f);
    EXPECT_FLOAT_EQ(spline.SegmentLength(10), 2.0f);
    EXPECT_NEAR(spline.Curvature(25), 0.0f, 1e-5f); // the middle of a straight
    EXPECT_GT(spline.Curvature(50), 0.2f);          // a right-angled corner
    EXPECT_LE(spline.Curvature(50), 1.0f);
}

TEST(TrackSpline, TrackerFollowsTheBikeRoundTheLap)
{
    const TrackSpline spline = SquareTrack();
    TrackSplineTracker tracker(spline);
    EXPECT_EQ(tracker.Segment(), 0);
    tracker.Update({51.0f, 0.0f, 2.5f});
    EXPECT_EQ(tracker.Node(), 25);
    EXPECT_NEAR(tracker.Fraction(), 0.5f, 1e-5f);
    EXPECT_NEAR(tracker.Lateral(), 0.5f, 1e-5f);
    EXPECT_NEAR(tracker.LapPosition(), 51.0 / 400.0 * 65536.0, 2.0);
    // Far away: a search of the whole spline; the distance along the track comes with it.
    EXPECT_NEAR(tracker.Search({-19.0f, 0.0f, 80.0f}), 320.0f, 1.0f);
    EXPECT_LT(tracker.Lateral(), -1.0f); // 19 m outside: off the track
    // The lap position runs on smoothly across node 0.
    tracker.Update({0.0f, 0.0f, 1.0f});
    const int before = tracker.LapPosition();
    tracker.Update({1.0f, 0.0f, 0.0f});
    EXPECT_GT(before, 65000);
    EXPECT_LT(tracker.LapPosition(), 200);
}

TEST(TrackSpline, StartLinePositionFollowsItsSegment)
{
    TrackSpline spline = SquareTrack();
    spline.SetStartSegment(50);
    EXPECT_EQ(spline.StartLapPosition(), 16384);
    spline.SetStartSegment(400); // beyond the spline
    EXPECT_EQ(spline.StartLapPosition(), 0);
}

} // namespace
