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
    explicit sRide(eSurface surface = eSurface::Track)
        : world(4000.0f, 40, surface), test(Vector3(0.0f, 0.5f, -1900.0f))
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
    void ControlledTick(float throttle, float brake, float riderPos = 1.0f)
    {
        KvBike& b = test.bike;
        PhysicsTick(kTick);
        b.mThrottleTarget = throttle;
        b.mBrakeTarget = brake;
        b.mFrontBrakeTarget = b.mBackBrakeTarget = 0.0f;
        b.mRiderPosTarget = riderPos;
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

TEST(Ride, FullLeanHoldsItsAngleAndRadiusAtEachSpeed)
{
    struct sCase
    {
        float mph, leanMin, leanMax, radius;
    };
    // Below 60 mph the lean curve still rises; from 60 mph the full lean lies in 52 to 58 degrees.
    const sCase cases[] = {{30.0f, 30.0f, 40.0f, 16.0f},
                           {60.0f, 52.0f, 58.0f, 36.0f},
                           {100.0f, 52.0f, 58.0f, 73.0f},
                           {140.0f, 52.0f, 58.0f, 129.0f}};
    for (const sCase& c : cases)
    {
        sRide ride;
        KvBike& bike = ride.test.bike;
        for (int tick = 0; tick < 60 * 12; ++tick)
        {
            ride.Tick(std::clamp((c.mph - ride.Mph()) * 0.2f, 0.0f, 1.0f), tick > 60 * 8 ? 1.0f : 0.0f);
            ASSERT_EQ(bike.mCrashed, 0) << c.mph << " mph, tick " << tick;
        }
        const float speed = bike.mGroundVelocity.z;
        EXPECT_NEAR(speed * kMph, c.mph, 5.0f); // the cornering drag holds it a little below
        EXPECT_GE(std::fabs(bike.mLean), c.leanMin) << c.mph << " mph";
        EXPECT_LE(std::fabs(bike.mLean), c.leanMax) << c.mph << " mph";
        EXPECT_NEAR(speed / std::fabs(bike.mGroundSpin.y), c.radius, c.radius * 0.2f) << c.mph << " mph";
        EXPECT_LT(std::fabs(bike.mGroundVelocity.x) * kMph, 4.0f) << c.mph << " mph"; // side slip
    }
}

TEST(Ride, TheCombinedBrakeStopsWithinItsBands)
{
    struct sCase
    {
        float mph, shortest, longest;
    };
    for (const sCase c : {sCase{100.0f, 52.0f, 75.0f}, sCase{170.0f, 135.0f, 185.0f}})
    {
        sRide ride;
        KvBike& bike = ride.test.bike;
        for (int tick = 0; ride.Mph() < c.mph && tick < 60 * 40; ++tick)
            ride.ControlledTick(1.0f, 0.0f);
        ASSERT_GE(ride.Mph(), c.mph);
        const Vector3 start = bike.mPosition;
        for (int ticks = 0; ride.Mph() > 0.5f && ticks < 60 * 10; ++ticks)
        {
            ride.ControlledTick(0.0f, 1.0f);
            ASSERT_EQ(bike.mCrashed, 0) << c.mph << " mph, tick " << ticks;
        }
        const float distance = Vector3Length(bike.mPosition - start);
        EXPECT_GE(distance, c.shortest) << c.mph << " mph";
        EXPECT_LE(distance, c.longest) << c.mph << " mph";
    }
}

TEST(Ride, ReverseRollsAtItsReverseSpeedAndLeaningBackLiftsTheFront)
{
    {
        sRide ride;
        KvBike& bike = ride.test.bike;
        for (int tick = 0; tick < 60 * 10; ++tick)
        {
            bike.mGearbox.SetMode(eGearboxMode::Reverse);
            ride.ControlledTick(0.0f, 1.0f);
        }
        EXPECT_NEAR(ride.Mph(), -4.0f, 0.3f);
    }
    sRide ride;
    KvBike& bike = ride.test.bike;
    float pitch = 0.0f;
    for (int tick = 0; tick < 60 * 4; ++tick)
    {
        ride.ControlledTick(1.0f, 0.0f, -1.0f);
        pitch = std::max(pitch, std::asin(std::clamp(bike.mRotation.Row(2).y, -1.0f, 1.0f)) * 57.29578f);
        ASSERT_EQ(bike.mCrashed, 0) << "tick " << tick;
    }
    EXPECT_GE(pitch, 10.0f);
    EXPECT_LE(pitch, 35.0f);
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

TEST(Ride, GrassAndGravelHoldTheBikeBackInThatOrder)
{
    float terminal[2] = {};
    const eSurface surfaces[2] = {eSurface::Grass, eSurface::Gravel};
    for (int i = 0; i < 2; ++i)
    {
        sRide ride(surfaces[i]);
        for (int tick = 0; tick < 60 * 30; ++tick)
        {
            ride.Tick(1.0f, 0.0f);
            ASSERT_EQ(ride.test.bike.mCrashed, 0) << "tick " << tick;
        }
        terminal[i] = ride.Mph();
    }
    EXPECT_NEAR(terminal[0], 101.0f, 15.0f);
    EXPECT_NEAR(terminal[1], 45.0f, 10.0f);
    EXPECT_GT(terminal[0], terminal[1]);
}
