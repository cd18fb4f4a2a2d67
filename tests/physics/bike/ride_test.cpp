// The starter bike ridden by scripted controls on a flat track mesh, against the bands its handling
// data was tuned for.
#include "bike_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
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

    /// Sets the controller's targets and steps the tick the way the bike control does: the physics
    /// first, then the controls for the next tick.
    void ControlledTick(float throttle, float brake)
    {
        KvBike& b = test.bike;
        PhysicsTick(kTick);
        b.mThrottleTarget = throttle;
        b.mBrakeTarget = brake;
        b.mFrontBrakeTarget = b.mBackBrakeTarget = 0.0f;
        b.mRiderPosTarget = 1.0f;
        b.UpdateControls(kTick);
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

TEST(Ride, TheCombinedBrakeStopsFromOneHundredMilesAnHourWithinItsBand)
{
    sRide ride;
    KvBike& bike = ride.test.bike;
    while (ride.Mph() < 100.0f)
        ride.ControlledTick(1.0f, 0.0f);
    const Vector3 start = bike.mPosition;
    int ticks = 0;
    while (ride.Mph() > 0.5f && ticks < 60 * 10)
    {
        ride.ControlledTick(0.0f, 1.0f);
        ++ticks;
        ASSERT_EQ(bike.mCrashed, 0) << "tick " << ticks;
    }
    const float distance = Vector3Length(bike.mPosition - start);
    EXPECT_GE(distance, 52.0f);
    EXPECT_LE(distance, 75.0f);
}

TEST(Ride, ABikeSnapshotRestoredRunsOnWithTheSameBits)
{
    sRide ride;
    KvBike& bike = ride.test.bike;
    for (int tick = 0; tick < 150; ++tick)
        ride.ControlledTick(1.0f, 0.0f);
    std::vector<uint8_t> body(KvBike::kSnapshotSize), shape(CollSkinKvBike::kSnapshotSize);
    bike.SaveSnapshot(body);
    ride.test.skin.SaveSnapshot(shape);
    auto run = [&] {
        std::vector<float> trace;
        for (int tick = 0; tick < 120; ++tick)
        {
            ride.ControlledTick(tick < 60 ? 1.0f : 0.3f, tick < 90 ? 0.0f : 0.6f);
            bike.mSteerTarget = tick > 30 ? 0.7f : 0.0f;
            for (float v : {bike.mPosition.x, bike.mPosition.y, bike.mPosition.z, bike.mOrientation.x,
                            bike.mOrientation.w, bike.mEngine.mRevs, bike.mLean})
                trace.push_back(v);
        }
        return trace;
    };
    const std::vector<float> first = run();
    bike.RestoreSnapshot(body);
    ride.test.skin.RestoreSnapshot(shape);
    const std::vector<float> second = run();
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    EXPECT_EQ(body[12], 0); // unwritten bytes are zeros
}

TEST(Ride, TuckedTopSpeedIsTheCapabilityLessTheTuckLoss)
{
    sRide ride;
    // Half of the rider's throttle experience adds 5 x 0.729 km/h to the top speed.
    ride.test.racer.mExpThrottle = 50.0f;
    ride.test.bike.Initialise(StarterHandling());
    for (int tick = 0; tick < 60 * 60; ++tick)
        ride.Tick(1.0f, 0.0f);
    const float kmh = ride.test.bike.mGroundVelocity.z * 3.6f;
    const float expected = 300.0f + 3.64f - 10.0f;
    EXPECT_NEAR(kmh, expected, expected * 0.01f);
}

TEST(Ride, RandomDigitalInputCrashesRarelyAndNeverGivesANonNumber)
{
    sRide ride;
    KvBike& bike = ride.test.bike;
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7fffu;
    };
    int crashes = 0;
    for (int run = 0; run < 100; ++run)
    {
        bike.Reset(Vector3(0.0f, 0.5f, 0.0f), Matrix33::Identity);
        ride.test.skin.Place(bike.mPosition, bike.mRotation);
        float throttle = 0.0f, brake = 0.0f, steer = 0.0f;
        bool crashed = false;
        for (int tick = 0; tick < 60 * 60; ++tick)
        {
            if (tick % 30 == 0)
            {
                const uint32_t r = next();
                throttle = (r & 1u) != 0 ? 1.0f : 0.0f;
                brake = (r & 6u) == 6u ? 1.0f : 0.0f;
                steer = (r & 24u) == 8u ? 1.0f : ((r & 24u) == 16u ? -1.0f : 0.0f);
            }
            ride.ControlledTick(throttle, brake);
            bike.mSteerTarget = steer;
            ASSERT_TRUE(std::isfinite(bike.mPosition.x) && std::isfinite(bike.mPosition.y) &&
                        std::isfinite(bike.mPosition.z) && std::isfinite(bike.mOrientation.w))
                << "run " << run << " tick " << tick;
            ASSERT_GT(bike.mPosition.y, 0.0f) << "run " << run << " tick " << tick;
            if (std::fabs(bike.mPosition.x) > 1800.0f || std::fabs(bike.mPosition.z) > 1800.0f)
            {
                bike.Reset(Vector3(0.0f, 0.5f, 0.0f), Matrix33::Identity);
                ride.test.skin.Place(bike.mPosition, bike.mRotation);
            }
            if (bike.mCrashed != 0 && !crashed)
            {
                crashed = true;
                ++crashes;
            }
        }
    }
    EXPECT_LT(crashes, 10);
}
