// The starter bike ridden by scripted controls on a flat track mesh, against the bands its handling
// data was tuned for.
#include "bike_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace BikeScene;

namespace
{

constexpr float kMph = 2.2374146f;
constexpr float kTick = PhysicsScene::kTick;

/// A long flat run with the bike settled on it at the start.
struct sRide
{
    sRide() : world(4000.0f, 40), test(Vector3(0.0f, 0.5f, -1900.0f))
    {
        test.racer.mRaceStarted = false;
        RegisterPhysObj(&test.entry, false, false);
        for (int tick = 0; tick < 60; ++tick)
            PhysicsTick(kTick);
        test.racer.mRaceStarted = true;
    }

    float Mph() const { return test.bike.mGroundVelocity.z * kMph; }
    /// Holds the controls for one tick and steps it.
    void Tick(float throttle, float steer)
    {
        KvBike& b = test.bike;
        b.mThrottle = b.mThrottleTarget = throttle;
        b.mSteer = b.mSteerTarget = steer;
        b.mRiderPos = 1.0f; // tucked
        PhysicsTick(kTick);
    }

    PhysicsScene::sGroundWorld world;
    sTestBike test;
};

} // namespace

TEST(Ride, FullThrottleFromRestMeetsTheAccelerationAndShiftBands)
{
    sRide ride;
    KvBike& bike = ride.test.bike;
    float t60 = -1.0f, t100 = -1.0f, maxPitch = 0.0f;
    std::vector<float> shifts;
    int gear = bike.mGearbox.mGear;
    for (int tick = 1; tick <= 60 * 10; ++tick)
    {
        ride.Tick(1.0f, 0.0f);
        const float mph = ride.Mph();
        if (t60 < 0.0f && mph >= 60.0f)
            t60 = tick * kTick;
        if (t100 < 0.0f && mph >= 100.0f)
            t100 = tick * kTick;
        if (bike.mGearbox.mTargetGear > gear)
            shifts.push_back(mph);
        gear = bike.mGearbox.mTargetGear;
        maxPitch = std::max(maxPitch, std::asin(std::clamp(bike.mRotation.Row(2).y, -1.0f, 1.0f)) * 57.29578f);
        ASSERT_EQ(bike.mCrashed, 0) << "tick " << tick;
    }
    EXPECT_GE(t60, 2.2f);
    EXPECT_LE(t60, 3.2f);
    EXPECT_GE(t100, 3.5f);
    EXPECT_LE(t100, 5.0f);
    const float expected[] = {86.0f, 109.0f, 126.0f, 143.0f, 161.0f};
    ASSERT_EQ(shifts.size(), 5u);
    for (size_t i = 0; i < shifts.size(); ++i)
        EXPECT_NEAR(shifts[i], expected[i], 8.0f) << "up-shift " << i + 1;
    EXPECT_LT(maxPitch, 6.0f);
    EXPECT_NEAR(bike.mPosition.x, 0.0f, 0.05f); // straight
}

TEST(Ride, FullLeanAtSixtyMilesAnHourHoldsItsLeanAndRadius)
{
    sRide ride;
    KvBike& bike = ride.test.bike;
    auto cruise = [&](float steer) { ride.Tick(std::clamp((60.0f - ride.Mph()) * 0.2f, 0.0f, 1.0f), steer); };
    for (int tick = 0; tick < 60 * 7; ++tick)
        cruise(0.0f);
    for (int tick = 0; tick < 60 * 5; ++tick)
    {
        cruise(1.0f);
        ASSERT_EQ(bike.mCrashed, 0) << "tick " << tick;
    }
    const float speed = bike.mGroundVelocity.z;
    const float radius = speed / std::fabs(bike.mGroundSpin.y);
    EXPECT_NEAR(speed * kMph, 60.0f, 3.0f);
    EXPECT_GE(std::fabs(bike.mLean), 52.0f);
    EXPECT_LE(std::fabs(bike.mLean), 58.0f);
    EXPECT_NEAR(radius, 36.0f, 36.0f * 0.2f);
    EXPECT_LT(std::fabs(bike.mGroundVelocity.x) * kMph, 4.0f); // side slip
}
