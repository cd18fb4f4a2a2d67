#include "physics/world.h"
#include "race/loaded_track.h"
#include "race/race_bike.h"
#include "race/reposition.h"
#include "track_test_files.h"
#include "tweak/enum_tweak_variable.h"
#include "tweak/tweak_variable.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

class CrashReset : public OvalTrack
{
protected:
    void Load(bool reversed)
    {
        ASSERT_TRUE(LoadTrackFiles(OvalRequest(reversed), mTrack));
        mRules = mTrack.RaceRules(3);
    }
    std::unique_ptr<cRaceBike> MakeBike(int slot, eBikeType type)
    {
        PlayerGameData& data = CompetitorBlock(slot);
        data.mType.Set(static_cast<int>(type));
        auto bike = std::make_unique<cRaceBike>(slot, data, nullptr, mTrack.Spline());
        bike->SetRules(mRules);
        bike->mDirection = mTrack.Direction();
        return bike;
    }
    /// Steps the bike as the race does, the physics' read-back counting the crash steps, until it is
    /// put back or the step limit is reached; the number of steps taken.
    int RunUntilPutBack(cRaceBike& bike, sBikeStep step, int limit = 1000)
    {
        for (int i = 1; i <= limit; ++i)
        {
            if (bike.mCrash.mCrashed)
                ++bike.mCrash.mCrashTicks;
            step.mFrame = i;
            bike.Update(step);
            if (bike.mCrash.mRecoveries > 0)
                return i;
        }
        return -1;
    }
    /// The bike stands inside the track, clear of both edges, on the ground, facing the race's way.
    void ExpectBackOnTrack(const cRaceBike& bike)
    {
        const TrackSpline& spline = mTrack.Spline();
        const int node = spline.NearestPoint(bike.mPose.mPosition);
        const sSplinePoint& at = spline.Point(node);
        const float lateral = spline.Lateral(node, bike.mPose.mPosition);
        EXPECT_GE(lateral, at.mLeftExtent + kWallMargin - 0.01f);
        EXPECT_LE(lateral, at.mRightExtent - kWallMargin + 0.01f);
        EXPECT_NEAR(bike.mPose.mPosition.y, 0.0f, 1e-3f); // on the oval's ground
        EXPECT_GT(Vector3Dot(bike.mPose.mForward, at.mForward) * static_cast<float>(mTrack.Direction()), 0.99f);
        EXPECT_EQ(bike.mPose.mVelocity, Vector3());
        EXPECT_FALSE(bike.mCrash.mCrashed);
        EXPECT_EQ(bike.mCrash.mCrashTicks, 0);
        EXPECT_FALSE(bike.mCrash.mResetting);
        EXPECT_TRUE(bike.mProgress.mLaps.mLapInvalid);
        EXPECT_TRUE(bike.mCrash.mRepositionedThisLap);
    }

    cLoadedTrack mTrack;
    sRaceRules mRules;
};

/// A point of the oval at an angle (radians), r metres from its centre.
Vector3 OnOval(float angle, float r, float y = 0.0f)
{
    return {r * std::cos(angle), y, r * std::sin(angle)};
}

TEST_F(CrashReset, AStoppedCrashedBikeIsPutBackFacingTheRaceWayClearOfTheWalls)
{
    struct sCase
    {
        bool mReversed;
        eBikeType mType;
        float mRadius;      ///< Where it came to rest: the track runs from 94 to 106
        int mExpectedSteps; ///< The countdown starts in crash step 60; the 43rd step of fade puts it back
    } const cases[] = {
        {false, eBikeType::Human, 108.0f, 59 + 90 + 43}, // in the run-off past the right edge
        {true, eBikeType::Human, 93.0f, 59 + 90 + 43},   // against the inner wall, reversed
        {false, eBikeType::Ai, 105.5f, 59 + 180 + 43},   // the computer's riders wait longer
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(&c - cases);
        Load(c.mReversed);
        auto bike = MakeBike(0, c.mType);
        bike->mPose.mPosition = OnOval(1.0f, c.mRadius, 0.3f);
        bike->mPose.mForward = {0.0f, 0.0f, -1.0f};
        bike->mCrash.mCrashed = true;
        const int steps = RunUntilPutBack(*bike, sBikeStep{.mTrack = &mTrack});
        EXPECT_EQ(steps, c.mExpectedSteps);
        ExpectBackOnTrack(*bike);
        // Put back where it had reached round the lap, not further on.
        EXPECT_NEAR(std::atan2(bike->mPose.mPosition.z, bike->mPose.mPosition.x), 1.0f, 0.02f);
        EXPECT_EQ(bike->mCrash.mRecoveries, 1);
    }
}

TEST_F(CrashReset, ALostBikeIsPutBackAndAViewsWipeHoldsTheFadeUntilItRuns)
{
    struct cWipes : ICrashResetViews
    {
        int mCalls = 0;
        bool CoverReset(const cRaceBike&) override { return ++mCalls > 5; } // the wipe starts late
    } wipes;
    const Vector3 lost[] = {OnOval(2.0f, 160.0f), OnOval(2.0f, 100.0f, -40.0f)}; // far off, fallen through
    for (const Vector3& where : lost)
    {
        Load(false);
        auto bike = MakeBike(1, eBikeType::Human);
        bike->mPose.mPosition = where;
        wipes.mCalls = 0;
        EXPECT_EQ(RunUntilPutBack(*bike, sBikeStep{.mTrack = &mTrack, .mViews = &wipes}), 5 + 43);
        ExpectBackOnTrack(*bike);
    }
    // In fast playback the fade rises three times as fast.
    auto bike = MakeBike(2, eBikeType::Human);
    bike->mPose.mPosition = lost[0];
    EXPECT_EQ(RunUntilPutBack(*bike, sBikeStep{.mTrack = &mTrack, .mFastPlayback = true}), 15);
}

TEST_F(CrashReset, OnTheInfinitePlaneTestBedABikeFarOffTheTrackIsNotLost)
{
    Load(false);
    auto* testbed = dynamic_cast<BoolTweakVariable*>(FindTweakVariable("bike/code/infinite_plane_testbed"));
    ASSERT_NE(testbed, nullptr);
    testbed->Set(true);
    auto bike = MakeBike(1, eBikeType::Human);
    bike->mPose.mPosition = OnOval(2.0f, 160.0f);
    EXPECT_EQ(RunUntilPutBack(*bike, sBikeStep{.mTrack = &mTrack}, 200), -1);
    EXPECT_FALSE(bike->mCrash.mResetting);
    testbed->Set(false);
    bike->Update(sBikeStep{.mFrame = 201, .mTrack = &mTrack});
    EXPECT_TRUE(bike->mCrash.mResetting);
}

TEST_F(CrashReset, ABikeStillSlidingWaitsAndTheFadeFallsOnceRiding)
{
    Load(false);
    auto bike = MakeBike(0, eBikeType::Human);
    bike->mPose.mPosition = OnOval(0.5f, 100.0f);
    bike->mPose.mVelocity = {0.5f, 0.0f, 0.0f}; // still moving: only the crash limit starts the countdown
    bike->mCrash.mCrashed = true;
    EXPECT_EQ(RunUntilPutBack(*bike, sBikeStep{.mTrack = &mTrack}),
              120 + 90 + 43); // the countdown starts past 120 crash steps
    bike->mCrash.mResetFade = 100;
    bike->Update(sBikeStep{.mTrack = &mTrack});
    EXPECT_EQ(bike->mCrash.mResetFade, 76);
}

} // namespace

TEST_F(CrashReset, ASlowWipeStillPutsTheBikeBack)
{
    // 255 / 1000 truncates to nothing: the fade must still rise by 1 a step.
    Load(false);
    auto bike = MakeBike(1, eBikeType::Human);
    bike->mPose.mPosition = OnOval(2.0f, 160.0f);
    EXPECT_EQ(RunUntilPutBack(*bike, sBikeStep{.mTrack = &mTrack, .mWipeTicks = 1000}), 255);
    ExpectBackOnTrack(*bike);
}
