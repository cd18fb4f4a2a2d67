#include "race/bike_rumble.h"

#include "pc/input_settings.h"
#include "physics/surface.h"
#include "race/race_bike.h"

#include <gtest/gtest.h>

namespace
{

struct BikeRumble : ::testing::Test
{
    BikeRumble() : bike(0, CompetitorBlock(0), nullptr, spline) {}

    /// The motors after a number of steps of the same state, from race step first on.
    sRumbleMotors Run(int steps, int32_t first = 1000, int32_t strength = 10)
    {
        sRumbleMotors motors;
        for (int i = 0; i < steps; ++i)
            motors = UpdateRumble(bike, first + i, strength, state);
        return motors;
    }

    TrackSpline spline;
    cRaceBike bike;
    sRumbleState state;
};

TEST_F(BikeRumble, TheStartPulsesAndFadesAndAStandingBikeIsStill)
{
    const sRumbleMotors start = UpdateRumble(bike, 0, 10, state);
    EXPECT_GT(start.mSmall, 0.0f);
    EXPECT_GT(start.mLarge, 0.0f);
    // "rumble/race_start_decay" is 600 ms: long after it, standing still, the motors are quiet.
    EXPECT_EQ(Run(200, 1).mSmall, 0.0f);
    EXPECT_EQ(Run(1, 5000).mLarge, 0.0f);
    EXPECT_EQ(UpdateRumble(bike, -100, 10, state).mSmall, 0.0f); // before the start too
}

TEST_F(BikeRumble, TheGroundUnderTheWheelsAndThePlayersStrengthShapeIt)
{
    bike.mPose.mSpeedMph = 90.0f;
    bike.mWheels.mSurface = static_cast<uint8_t>(eSurface::None);
    const sRumbleMotors road = Run(120);
    bike.mWheels.mSurface = static_cast<uint8_t>(eSurface::Grass);
    state = {};
    const sRumbleMotors grass = Run(120);
    EXPECT_GT(road.mSmall, 0.0f);
    EXPECT_GT(grass.mSmall, road.mSmall);
    EXPECT_GT(grass.mLarge, road.mLarge);

    state = {};
    const sRumbleMotors half = Run(120, 1000, 5);
    EXPECT_NEAR(half.mSmall, grass.mSmall * 0.5f, 1e-5f); // the same noise from the same state
    state = {};
    EXPECT_EQ(Run(120, 1000, 0).mSmall, 0.0f);

    // Events switched off give nothing.
    for (eRumbleEvent off : {eRumbleEvent::Grass, eRumbleEvent::Speed})
        gRumbleEvents[static_cast<int>(off)].mOn = false;
    state = {};
    EXPECT_EQ(Run(120).mSmall, 0.0f);
    for (eRumbleEvent off : {eRumbleEvent::Grass, eRumbleEvent::Speed})
        gRumbleEvents[static_cast<int>(off)].mOn = true;
}

TEST_F(BikeRumble, ACrashShakesTheLargeMotorAndFades)
{
    bike.mCrash.mCrashed = true;
    const sRumbleMotors hit = Run(1);
    EXPECT_GT(hit.mLarge, 0.2f);
    // "rumble/rider_crash_decay" is 2400 ms, 144 steps; the level keeps part of itself each step.
    const sRumbleMotors later = Run(100);
    EXPECT_LT(later.mLarge, hit.mLarge);
    EXPECT_EQ(Run(200).mLarge, 0.0f);
    bike.mControls.mParked = true;
    bike.mCrash.mCrashed = false;
    EXPECT_EQ(UpdateRumble(bike, 0, 10, state).mSmall, 0.0f); // a parked bike never rumbles
}

} // namespace
