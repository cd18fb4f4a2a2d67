// The performance telemetry of the grid's first bike: gear-leaving speeds and times to the target speeds.
#include "bike_scene.h"
#include "physics/bike/bike_telemetry.h"
#include "physics/bike/bike_telemetry_tuning.h"

#include <gtest/gtest.h>

using namespace BikeScene;

namespace
{

struct sTelemetry : ::testing::Test
{
    sTelemetry() : bike(&racer)
    {
        SetPhysicsRaceTickCounter(&tick);
        gBikeTelemetryTuning.mTelemetryReset.Set(true);
    }
    ~sTelemetry() override { SetPhysicsRaceTickCounter(nullptr); }

    /// One sub-step at a race tick, a true speed (mph) and a gear.
    void Record(int32_t at, float mph, int32_t gear)
    {
        tick = at;
        bike.mVelocity = Vector3(0.0f, 0.0f, mph / 2.2374146f);
        bike.mGearbox.mGear = gear;
        RecordBikePerformance(bike);
    }
    static float Time(int i) { return gBikeTelemetryTuning.mSpeedTime[i].mTime.Value(); }
    static float GearSpeed(int gear) { return gBikeTelemetryTuning.mGearSpeed[gear - 1].mSpeed.Value(); }

    int32_t tick = 0;
    sKvBikeRacer racer;
    KvBike bike;
};

} // namespace

TEST_F(sTelemetry, TimesCountFromTheLastStandstillAndAreKeptUntilTheNextReset)
{
    Record(100, 0.0f, 1); // the reset clears every result
    EXPECT_FALSE(gBikeTelemetryTuning.mTelemetryReset.Value());
    EXPECT_EQ(Time(0), -1.0f);
    EXPECT_EQ(GearSpeed(6), -1.0f);

    Record(130, 10.5f, 1); // 10 mph passed half a second after standstill
    EXPECT_FLOAT_EQ(Time(0), 0.5f);
    EXPECT_EQ(Time(1), -1.0f);
    Record(250, 25.0f, 1);
    EXPECT_FLOAT_EQ(Time(1), 2.5f);
    Record(260, 0.5f, 1); // a stop, then past 10 mph again: the first time stays
    Record(300, 12.0f, 1);
    EXPECT_FLOAT_EQ(Time(0), 0.5f);

    gBikeTelemetryTuning.mTelemetryReset.Set(true);
    Record(600, 15.0f, 1); // never below 1 mph since the reset: measured from tick 0
    EXPECT_FLOAT_EQ(Time(0), 10.0f);
}

TEST_F(sTelemetry, EachGearIsNotedWhenFirstLeftAndTheTopGearKeepsItsHighestSpeed)
{
    Record(0, 40.0f, 1);
    Record(1, 60.0f, 3); // first and second left together
    EXPECT_FLOAT_EQ(GearSpeed(1), 60.0f);
    EXPECT_FLOAT_EQ(GearSpeed(2), 60.0f);
    EXPECT_EQ(GearSpeed(3), -1.0f);
    Record(2, 30.0f, 2);
    Record(3, 90.0f, 4);
    EXPECT_FLOAT_EQ(GearSpeed(1), 60.0f);
    EXPECT_FLOAT_EQ(GearSpeed(3), 90.0f);
    Record(4, 170.0f, 6);
    Record(5, 160.0f, 6);
    EXPECT_FLOAT_EQ(GearSpeed(5), 170.0f);
    EXPECT_FLOAT_EQ(GearSpeed(6), 170.0f);
}

TEST_F(sTelemetry, OnlyTheFirstBikeOnTheGridRecordsAndTheRidingBikeDoesSoItself)
{
    racer.mGridIndex = 1;
    EXPECT_FALSE(RecordsBikePerformance(bike));
    racer.mGridIndex = 0;
    EXPECT_TRUE(RecordsBikePerformance(bike));

    PhysicsScene::sGroundWorld world(400.0f, 4);
    sTestBike test(Vector3(0.0f, 0.5f, -150.0f));
    RegisterPhysObj(&test.entry, false, false);
    for (tick = 0; tick < 60 * 6; ++tick)
    {
        test.bike.mThrottle = test.bike.mThrottleTarget = 1.0f;
        test.bike.mRiderPos = 1.0f;
        PhysicsTick(PhysicsScene::kTick);
    }
    // The starter bike leaves first gear near 86 mph and passes 60 mph in about 2.6 s.
    EXPECT_NEAR(GearSpeed(1), 86.0f, 8.0f);
    EXPECT_NEAR(Time(5), 2.6f, 0.5f);
}
