// The read-back's own steps: speedometer, out-of-line yaw, effect limits, shown revs and bookkeeping.
#include "physics/bike/bike_readback.h"
#include "physics/bike/bike_readback_tuning.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(BikeReadBack, TheSpeedometerReadsFifteenPercentOverTheTrueSpeed)
{
    EXPECT_EQ(SpeedometerMph(Vector3(0, 0, 0)), 0.0f);
    const float mph = SpeedometerMph(Vector3(0.0f, 0.0f, 0.1f)); // 6 m/s
    EXPECT_NEAR(mph, 0.1f * 134.2f * 1.15f, 1e-4f);
    EXPECT_NEAR(DisplaySpeed(mph, true), 24.83f, 0.01f);
    EXPECT_EQ(DisplaySpeed(mph, false), mph);

    gBikeReadBackTuning.mDontFudgeSpeedo.Set(false); // the fudge keeps a standstill at 0
    EXPECT_EQ(SpeedometerMph(Vector3(0, 0, 0)), 0.0f);
    gBikeReadBackTuning.mDontFudgeSpeedo.Set(true);
}

TEST(BikeReadBack, OutOfLineYawStaysANumberAndIsOffByDefault)
{
    // A velocity along the side axis whose dot product rounds past 1.
    const Vector3 side(1.0f, 0.0f, 0.0f);
    const Vector3 velocity(1.0000001f, 0.0f, 0.0f);
    EXPECT_EQ(OutOfLineYaw(velocity, side, 30.0f, 55.0f), 0.0f);
    gBikeReadBackTuning.mWexelOutoflineMag.SetClamped(1.0f);
    EXPECT_TRUE(std::isfinite(OutOfLineYaw(velocity, side, 30.0f, 0.0f)));
    const float a = 0.1f; // a slide of 0.1 rad off the forward axis
    const float yaw = OutOfLineYaw(Vector3(std::sin(a), 0.0f, std::cos(a)), side, 0.0f, 55.0f);
    EXPECT_NEAR(yaw, -a * std::exp(-20.0f * a * a), 1e-4f);
    EXPECT_TRUE(std::isfinite(OutOfLineYaw(Vector3(0, 0, 0), side, 0.0f, 55.0f)));
    gBikeReadBackTuning.mWexelOutoflineMag.SetClamped(0.0f);
}

TEST(BikeReadBack, EffectSumsAreLimitedOnlyBeyondTheDeadBand)
{
    EXPECT_EQ(LimitEffect(0.015f, 1.0f), 0.015f);
    EXPECT_EQ(LimitEffect(1.7f, 1.0f), 1.0f);
    EXPECT_EQ(LimitEffect(-0.5f, 1.0f), -0.5f);
    EXPECT_EQ(LimitEffect(-1.5f, 1.0f), -1.0f);
}

TEST(BikeReadBack, ShownRevsRunFreeAtAStandstillAndFollowTheEngineInGear)
{
    sRevsInput in;
    in.mMinRevs = 2000.0f;
    in.mGear = 1;
    in.mThrottle = 1.0f;
    float shown = 2000.0f;
    shown = StepDisplayRevs(shown, in);
    EXPECT_EQ(shown, 2400.0f);
    for (int i = 0; i < 40; ++i)
        shown = StepDisplayRevs(shown, in);
    EXPECT_EQ(shown, 14000.0f);

    in.mGear = 2;
    in.mEngineRevs = 9000.0f;
    shown = 6000.0f;
    EXPECT_EQ(StepDisplayRevs(shown, in), 7600.0f);
    shown = 10000.0f;
    EXPECT_EQ(StepDisplayRevs(shown, in), 9520.0f);
    in.mCrashed = true;
    EXPECT_EQ(StepDisplayRevs(4100.0f, in), 4000.0f);
    in.mMinRevs = 0.0f; // an unset idle divides nothing
    EXPECT_TRUE(std::isfinite(StepDisplayRevs(4100.0f, in)));
}

TEST(BikeReadBack, CrashWheelieAndStoppieBookkeeping)
{
    sReadBackFlags f;
    UpdateCrashFlags(f, true);
    EXPECT_TRUE(f.mCrashStarted && f.mCrashEvent);
    EXPECT_EQ(f.mCrashTicks, 1);
    UpdateCrashFlags(f, true);
    EXPECT_FALSE(f.mCrashStarted);
    EXPECT_EQ(f.mCrashTicks, 2);
    UpdateCrashFlags(f, false);
    EXPECT_TRUE(f.mCrashEnded);
    EXPECT_EQ(f.mCrashTicks, 0);
    UpdateCrashFlags(f, false);
    EXPECT_FALSE(f.mCrashEnded);

    UpdateWheelFlags(f, 0.02f, 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(f.mWheelFlags, 1u);
    UpdateWheelFlags(f, 0.0f, 0.0f, 0.0f, 0.0f, -0.01f);
    EXPECT_EQ(f.mWheelFlags, 2u);

    UpdateWheelieFlags(f, 0.2f, 0); // no wheelie without sitting back
    EXPECT_FALSE(f.mWheelie);
    UpdateWheelieFlags(f, 0.2f, -60);
    EXPECT_TRUE(f.mWheelie && f.mWheelieEvent);
    EXPECT_EQ(f.mWheelieTicks, 0);
    UpdateWheelieFlags(f, 0.1f, -60);
    EXPECT_EQ(f.mWheelieTicks, 1);
    UpdateWheelieFlags(f, 0.05f, -60);
    EXPECT_FALSE(f.mWheelie);

    UpdateWheelieFlags(f, -0.2f, 60);
    EXPECT_TRUE(f.mStoppie);
    EXPECT_EQ(f.mStoppieTicks, 1);
    UpdateWheelieFlags(f, -0.2f, 60);
    EXPECT_EQ(f.mStoppieTicks, 2);
    UpdateWheelieFlags(f, 0.0f, 60);
    EXPECT_FALSE(f.mStoppie);
}
