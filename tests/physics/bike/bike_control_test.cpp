// The bike control: controller bytes to the body's targets, traction control, the limiters, manual
// gears and reverse.
#include "bike_scene.h"
#include "physics/bike/bike_control.h"
#include "physics/bike/bike_control_tuning.h"

#include <gtest/gtest.h>

using namespace BikeScene;

namespace
{

struct sControl : ::testing::Test
{
    sControl() : world(100.0f, 4), test(Vector3(0.0f, 0.5f, 0.0f))
    {
        in.mRaceFrame = 10;
        test.bike.mGearbox.SetMode(eGearboxMode::Driving); // a bike at rest waits with the clutch open
    }
    ~sControl() override
    {
        sBikeControlTuning& t = gBikeControlTuning;
        t.mTractionControlMin.SetClamped(255);
        t.mAutoLeanBasedOnAcceleration.Set(false);
    }
    void Apply() { control.ApplyControls(in, test.bike, test.entry); }

    PhysicsScene::sGroundWorld world;
    sTestBike test;
    cBikeControl control;
    sBikeControlInput in;
};

} // namespace

TEST_F(sControl, TheBytesBecomeTargetsWithTheSteeringTurnedAround)
{
    struct sCase
    {
        int8_t steer, lean;
        float steerTarget, riderPos;
    };
    for (const sCase c : {sCase{-128, -128, 1.0f, -1.0f}, sCase{127, 127, -1.0f, 1.0f}, sCase{0, 0, 0.0f, 0.0f}})
    {
        in.mSteer = c.steer;
        in.mLean = c.lean;
        in.mThrottle = 51;
        in.mFrontBrake = 255;
        Apply();
        EXPECT_EQ(test.bike.mSteerTarget, c.steerTarget) << int(c.steer);
        EXPECT_EQ(test.bike.mRiderPosTarget, c.riderPos) << int(c.lean);
        EXPECT_FLOAT_EQ(test.bike.mThrottleTarget, 0.2f);
        EXPECT_GT(test.bike.mFrontBrakeTarget, 0.0f);
    }
    // Automatic lean moves the neutral position to the throttle and keeps full lean full.
    gBikeControlTuning.mAutoLeanBasedOnAcceleration.Set(true);
    in.mThrottle = 255;
    in.mLean = 0;
    Apply();
    EXPECT_FLOAT_EQ(test.bike.mRiderPosTarget, 1.0f);
    in.mThrottle = 0;
    in.mBrake = 0;
    in.mLean = 127;
    Apply();
    EXPECT_FLOAT_EQ(test.bike.mRiderPosTarget, 1.0f);
}

TEST_F(sControl, TunedTractionControlLowersTheCapWhileTheBackWheelSpins)
{
    gBikeControlTuning.mTractionControlMin.SetClamped(100);
    test.bike.mBackWheel.mSpinAmount = 1.0f;
    in.mThrottle = 255;
    Apply();
    EXPECT_EQ(control.mTractionCap, 236);
    EXPECT_FLOAT_EQ(test.bike.mThrottleTarget, 236.0f / 255.0f);
    for (int i = 0; i < 20; ++i)
        Apply();
    EXPECT_EQ(control.mTractionCap, 100);

    control.mTractionCap = 200;
    in.mThrottle = 50;
    Apply(); // (181 + 50) / 2 - 19 = 96, raised to the minimum
    EXPECT_EQ(control.mTractionCap, 100);

    test.bike.mBackWheel.mSpinAmount = 0.0f;
    Apply();
    EXPECT_EQ(control.mTractionCap, 255);
}

TEST_F(sControl, ThePitLaneAndSlowDownLimitersCutTheThrottleAndBrake)
{
    const float limit = gBikeControlTuning.mPitlaneSpeedLimit.Value();
    in.mThrottle = 255;
    in.mInPitLane = true;
    in.mSpeed = limit + 0.25f;
    Apply();
    EXPECT_EQ(test.bike.mThrottleTarget, 0.0f);
    EXPECT_GE(test.bike.mBrakeTarget, 0.5f);
    in.mSpeed = limit - 0.25f;
    Apply();
    EXPECT_FLOAT_EQ(test.bike.mThrottleTarget, 0.5f);

    in.mInPitLane = false;
    in.mSlowdownLimit = 0; // the default replaces it for good
    in.mSpeed = 31.0f / 1.609f;
    Apply();
    EXPECT_EQ(in.mSlowdownLimit, 30);
    EXPECT_EQ(test.bike.mThrottleTarget, 0.0f);
    EXPECT_EQ(test.bike.mBrakeTarget, 1.0f);
}

TEST_F(sControl, OnlyAFreshBrakePressAtAStandstillEngagesReverseAndThrottleLeavesIt)
{
    cGearbox& gearbox = test.bike.mGearbox;
    in.mRaceFrame = -1; // before the start nothing engages
    in.mBrake = 255;
    Apply();
    EXPECT_EQ(gearbox.mMode, eGearboxMode::Driving);

    in.mRaceFrame = 10;
    in.mPreviousBrake = 255; // held down since rolling
    Apply();
    EXPECT_EQ(gearbox.mMode, eGearboxMode::Driving);
    in.mPreviousBrake = 100;
    Apply();
    EXPECT_EQ(gearbox.mMode, eGearboxMode::Reverse);
    in.mBrake = 0;
    in.mThrottle = 10;
    Apply();
    EXPECT_EQ(gearbox.mMode, eGearboxMode::Driving);
}

TEST_F(sControl, ManualGearsShiftOnThePressesAndTheEntryFollowsTheCollisionFlags)
{
    cGearbox& gearbox = test.bike.mGearbox;
    in.mManualGears = true;
    const int32_t start = gearbox.mTargetGear;
    ASSERT_GE(start, 1);
    in.mPressed = kControlGearUp;
    Apply();
    EXPECT_EQ(gearbox.mTargetGear, start + 1);
    gearbox.mGear = gearbox.mTargetGear;
    in.mPressed = kControlGearDown;
    Apply();
    EXPECT_EQ(gearbox.mTargetGear, start);

    in.mPressed = 0;
    EXPECT_EQ(test.entry.mCollidesWithBikes, 1);
    in.mWrongWay = true;
    Apply();
    EXPECT_EQ(test.entry.mCollidesWithBikes, 0);
    in.mWrongWay = false;
    in.mGhosted = true;
    Apply();
    EXPECT_EQ(test.entry.mCollidesWithBikes, 0);
}
