#include "bike_scene.h"
#include "physics/bike/bike_motion_effects.h"
#include "physics/bike/bike_motion_tuning.h"
#include "physics/bike/on_screen_telemetry.h"
#include "race/track_spline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace BikeScene;

namespace
{

constexpr float kMph = 0.44704f; ///< m/s per mph
constexpr float kStep = 1.0f / 120.0f;

sEffectRace OnTrack()
{
    sEffectRace race;
    race.mInRace = true;
    race.mFirstOnGrid = true;
    return race;
}

/// A straight of 40 points, 2 m apart along +z, with one turn over points 10 to 20 (apex 15).
TrackSpline StraightWithATurn()
{
    std::vector<sSplinePoint> points(40);
    for (int i = 0; i < 40; ++i)
    {
        sSplinePoint& p = points[static_cast<size_t>(i)];
        p.mPosition = p.mSecondPoint = Vector3(0.0f, 0.0f, 2.0f * static_cast<float>(i));
        p.mForward = Vector3(0, 0, 1);
        p.mSide = Vector3(1, 0, 0);
        p.mLeftExtent = -6.0f;
        p.mRightExtent = 6.0f;
        p.mTurnId = i >= 10 && i <= 20 ? 0 : -1;
    }
    TrackSpline spline;
    spline.SetPoints(points);
    spline.SetTurns({sTrackTurn{10, 15, 20, 5}});
    return spline;
}

} // namespace

TEST(BikeMotionEffects, HardBackBrakingInALeanStartsAFishTailThatTheThrottleReleases)
{
    sTestBike t(Vector3(0.0f, 0.55f, 0.0f));
    KvBike& bike = t.bike;
    sBikeMotionEffects& fx = bike.mEffects;
    const sEffectRace race = OnTrack();
    bike.mSpeed = 120.0f * kMph;
    bike.mLean = 20.0f;
    bike.mThrottle = 0.0f;
    bike.mFrontBrakeForce = 0.0f;
    bike.mBackBrakeForce = 6.0f;

    // Heavy back braking from the medium speed class, held past half a second.
    for (int i = 0; i < 70; ++i)
        fx.StepTrackers(bike, race, kStep);
    EXPECT_EQ(fx.mBraking.mSpeedClass, 1);
    EXPECT_EQ(fx.mBraking.mSeverity, 3);
    EXPECT_GT(fx.mBraking.mStableTime, 0.5f);

    fx.StepEffects(bike, race, kStep);
    ASSERT_TRUE(fx.mFishTail.mActive);
    // The slide-out magnitude of 1 at 120 of 150 mph for the full effect, toward the lean.
    EXPECT_FLOAT_EQ(fx.mFishTail.mTarget, 0.8f * 1.0f * 0.01f);
    for (int i = 0; i < 20; ++i)
        fx.StepEffects(bike, race, kStep);
    EXPECT_GT(fx.mFishTail.mCurrent, 0.0f);
    EXPECT_GT(fx.FishTailYaw(120.0f), 0.0f);

    bike.mThrottle = 0.5f;
    fx.StepEffects(bike, race, kStep);
    EXPECT_TRUE(fx.mFishTail.mReleasing);
    for (int i = 0; i < 2000 && fx.mFishTail.mActive; ++i)
        fx.StepEffects(bike, race, kStep);
    EXPECT_FALSE(fx.mFishTail.mActive) << "the slide dies away";

    // A computer rider never fish-tails.
    sTestBike ai(Vector3(0.0f, 0.55f, 0.0f));
    ai.racer.mController = eControllerKind::Ai;
    ai.bike.mSpeed = bike.mSpeed;
    ai.bike.mLean = 20.0f;
    ai.bike.mBackBrakeForce = 6.0f;
    for (int i = 0; i < 80; ++i)
    {
        ai.bike.mEffects.StepTrackers(ai.bike, race, kStep);
        ai.bike.mEffects.StepEffects(ai.bike, race, kStep);
    }
    EXPECT_FALSE(ai.bike.mEffects.mFishTail.mActive);
}

TEST(BikeMotionEffects, TheCornerTrackerApproachesEntersAndExitsATurn)
{
    sTestBike t(Vector3(0.0f, 0.55f, 0.0f));
    const TrackSpline spline = StraightWithATurn();
    sEffectRace race = OnTrack();
    race.mSpline = &spline;
    race.mTravel = Vector3(0, 0, 1);
    sBikeMotionEffects& fx = t.bike.mEffects;
    struct sCase
    {
        int point;
        int state;
    };
    for (const sCase c : {sCase{5, 3}, sCase{10, 0}, sCase{12, 1}, sCase{16, 2}, sCase{19, 2}, sCase{25, 3}})
    {
        race.mSplinePoint = c.point;
        fx.StepTrackers(t.bike, race, kStep);
        EXPECT_EQ(fx.mCorner.mState, c.state) << "at point " << c.point;
    }
    // Only the first bike on the grid follows the turns.
    sBikeMotionEffects other;
    race.mFirstOnGrid = false;
    race.mSplinePoint = 12;
    other.StepTrackers(t.bike, race, kStep);
    EXPECT_EQ(other.mCorner.mState, 3);
}

TEST(BikeMotionEffects, AnExitWiggleStartIsKeptInTheRingThatTheCornerExitReadOutShows)
{
    sTestBike t(Vector3(0.0f, 0.55f, 0.0f));
    KvBike& bike = t.bike;
    const TrackSpline spline = StraightWithATurn();
    sEffectRace race = OnTrack();
    race.mSpline = &spline;
    sBikeMotionEffects& fx = bike.mEffects;
    EXPECT_EQ(fx.mWiggle.mDebugIndex, -1);
    for (const int point : {10, 12, 16})
    {
        race.mSplinePoint = point;
        fx.StepTrackers(bike, race, kStep);
    }
    ASSERT_EQ(fx.mCorner.mState, 2);
    bike.mGearbox.SetMode(eGearboxMode::Driving);
    bike.mFrontWheel.mOnGround = 1;
    bike.mSpeed = 90.0f * kMph;
    bike.mLean = 30.0f;
    bike.mThrottle = 1.0f;
    bike.mActualAcc = 0.7f;
    fx.StepEffects(bike, race, kStep);
    ASSERT_TRUE(fx.mWiggle.mStarted);
    ASSERT_EQ(fx.mWiggle.mDebugIndex, 0);
    const sWiggleDebugEntry& e = fx.mWiggle.mDebugRing[0];
    EXPECT_EQ(e.mLean, 30.0f);
    EXPECT_EQ(e.mLeftDistance, 6.0f);
    EXPECT_EQ(e.mRightDistance, 6.0f);
    // Equally far from both edges is past the close-to-kerb ratio of 0.8.
    EXPECT_FLOAT_EQ(e.mScale, 0.9f);
    EXPECT_FLOAT_EQ(e.mSpeedFactor, 1.0f);
    EXPECT_EQ(e.mInitial, fx.mWiggle.mInitial);

    sTelemetryLine lines[12];
    EXPECT_EQ(fx.CornerExitLines(bike, lines), 0) << "read-outs are off by default";
    sBikeMotionTuning& tuning = gBikeMotionTuning;
    tuning.mTelemetryDisableAllOnScreenTelem.Set(false);
    tuning.mTelemetryShowCornerExitInfo.Set(true);
    bike.mLean = 12.0f;
    ASSERT_EQ(fx.CornerExitLines(bike, lines), 9);
    EXPECT_STREQ(lines[0].mText, "Bike acc : 1.000000");
    EXPECT_STREQ(lines[2].mText, "Bike lean : 12.000000");
    EXPECT_STREQ(lines[5].mText, "Scale factor : 0.900000");
    EXPECT_STREQ(lines[8].mText, "Initial lean : 30.000000");
    EXPECT_FLOAT_EQ(lines[8].mY - lines[0].mY, 0.16f);
    EXPECT_EQ(fx.CornerExitLines(bike, std::span(lines, 3)), 3);
    tuning.mTelemetryDisableAllOnScreenTelem.Set(true);
    tuning.mTelemetryShowCornerExitInfo.Set(false);
}

TEST(BikeMotionEffects, MarkedStretchesBumpTheBikeOnlyWithTheTracksFeedback)
{
    sTestBike t(Vector3(0.0f, 0.55f, 0.0f));
    const TrackSpline spline = StraightWithATurn();
    sEffectRace race = OnTrack();
    race.mSpline = &spline;
    race.mSpeed = 80.0f;
    t.bike.mFrontWheel.mOnGround = 1;
    sBikeMotionEffects& fx = t.bike.mEffects;

    auto ride = [&] {
        float most = 0.0f;
        for (int i = 0; i < 60; ++i)
        {
            race.mSplinePoint = i % 40;
            race.mPosition = Vector3(0.0f, 0.0f, 0.3f * static_cast<float>(i));
            fx.StepEffects(t.bike, race, kStep);
            most = std::max(most, std::fabs(fx.BumpWheel()) + std::fabs(fx.BumpSuspension()));
        }
        return most;
    };
    SetTrackSurfaceFeedback(nullptr);
    EXPECT_EQ(ride(), 0.0f);

    cTrackSurfaceFeedback feedback(spline.Count());
    cTrackSurfaceFeedback::sParameters p;
    p.mMaxTrackQuality = 50.0f;
    p.mQualityDeviationMax = 1.0f; // every point
    p.mBikeSpeedMultiplier = 100.0f;
    p.mBumpFrequency = 11.0f; // a bump every 10 m
    feedback.Setup(p, 1);
    SetTrackSurfaceFeedback(&feedback);
    EXPECT_GT(ride(), 0.05f);
    SetTrackSurfaceFeedback(nullptr);
}

TEST(BikeMotionEffects, ATracksFeedbackMarksItsShareOfPointsTheSameWayForTheSameSeed)
{
    const std::unique_ptr<cTrackSurfaceFeedback> a = CreateTrackSurfaceFeedback(4000, 7);
    const std::unique_ptr<cTrackSurfaceFeedback> b = CreateTrackSurfaceFeedback(4000, 7);
    const std::unique_ptr<cTrackSurfaceFeedback> c = CreateTrackSurfaceFeedback(4000, 8);
    ASSERT_TRUE(a->mEnabled);
    EXPECT_EQ(a->mMaxSet, b->mMaxSet);
    EXPECT_EQ(a->mMinSet, b->mMinSet);
    EXPECT_NE(a->mMinSet, c->mMinSet);
    const auto share = [](const std::vector<bool>& set) {
        return static_cast<float>(std::count(set.begin(), set.end(), true)) / static_cast<float>(set.size());
    };
    // The defaults: 15 % of the points strongly bumpy, 40 % mildly, amounts in percent, spacing 21 - 16.
    EXPECT_NEAR(share(a->mMaxSet), 0.15f, 0.02f);
    EXPECT_NEAR(share(a->mMinSet), 0.4f, 0.03f);
    EXPECT_FLOAT_EQ(a->mMaxAmount, 0.005f);
    EXPECT_FLOAT_EQ(a->mMinAmount, 0.0006f);
    EXPECT_FLOAT_EQ(a->mBumpSpacing, 5.0f);
    EXPECT_FLOAT_EQ(a->mSpeedMultiplier, 70.0f);
}
