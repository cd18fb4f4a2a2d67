#include "physics/vehicle/brake.h"
#include "physics/vehicle/vehicle.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

TEST(SmoothControl, RatesDependOnTheDirectionAndNeverPassTheTarget)
{
    struct sCase
    {
        float from, to, expected;
    };
    // Rate away 1, rate back 3, a step of 0.1 s.
    const sCase cases[] = {
        {-0.5f, 0.5f, -0.1f}, // crossing zero: the sum
        {0.2f, 0.8f, 0.3f},   // away from zero
        {0.8f, 0.2f, 0.5f},   // back toward zero
        {0.2f, -0.1f, -0.1f}, // crossing, stopped on the target
        {-0.2f, -0.9f, -0.3f}, {0.4f, 0.4f, 0.4f},
    };
    for (const sCase& c : cases)
    {
        float value = c.from;
        SmoothControl(value, c.to, 1.0f, 3.0f, 0.1f);
        EXPECT_NEAR(value, c.expected, 1e-6f) << c.from << " to " << c.to;
    }
}

namespace
{

/// A vehicle with the default gearbox (ratios -6, 5, 3, 2, 1; final 10) and the default engine.
struct sTestVehicle : cVehicle
{
    explicit sTestVehicle(eGearboxType type)
    {
        sEngineSetup engine;
        engine.SetDefaults();
        mEngine.Setup(engine);
        mEngine.Reset();
        mGearbox.Setup(sGearboxSetup(), 7000.0f);
        mGearbox.mType = type;
        mGearbox.Reset(1);
    }
};

constexpr float kStep = 1.0f / 120.0f;

} // namespace

TEST(Gearbox, AutomaticShiftsWaitForTheMinimumTimeAndTakeJustOverTheShiftTime)
{
    sTestVehicle v(eGearboxType::AutoByRevs);
    v.mThrottle = 1.0f;
    // 20 m/s in gear 1 is 20 x 10 x 5 x 9.55 = 9549 revs: below the up-shift revs of 10000.
    v.mGearbox.Update(9000.0f, 20.0f, kStep);
    EXPECT_EQ(v.mGearbox.mShifting, 0);
    // At 25 m/s gear 1 turns 11937 revs; the choice waits until 0.1 s have passed since the last shift.
    int updates = 0;
    while (v.mGearbox.mShifting == 0 && updates < 100)
    {
        v.mGearbox.Update(9000.0f, 25.0f, kStep);
        ++updates;
    }
    EXPECT_EQ(v.mGearbox.mTargetGear, 2);
    EXPECT_GE((updates + 1) * kStep, 0.1f);
    int shiftUpdates = 0;
    while (v.mGearbox.mShifting != 0 && shiftUpdates < 100)
    {
        v.mGearbox.Update(9000.0f, 25.0f, kStep);
        ++shiftUpdates;
    }
    EXPECT_EQ(v.mGearbox.mGear, 2);
    // The update that asked for the gear already counted its step.
    EXPECT_GT((shiftUpdates + 1) * kStep, 0.2f);
    EXPECT_LT((shiftUpdates + 1) * kStep, 0.2f + 2.0f * kStep);
}

TEST(Gearbox, ChoicesByRevsAndByTorque)
{
    sTestVehicle byRevs(eGearboxType::AutoByRevs);
    byRevs.mGearbox.Reset(0);
    byRevs.mGearbox.mTimeSinceShift = 1.0f;
    byRevs.mGearbox.Update(1000.0f, 0.0f, kStep);
    EXPECT_EQ(byRevs.mGearbox.mTargetGear, 1); // gear 0 is never chosen, and gear 0 leads to 1

    sTestVehicle byTorque(eGearboxType::AutoByTorque);
    byTorque.mGearbox.mTimeSinceShift = 1.0f;
    byTorque.mGearbox.Update(1000.0f, 0.0f, kStep);
    EXPECT_EQ(byTorque.mGearbox.mTargetGear, 1); // no gear turns at standstill
    sGearboxSetup single;
    single.mGearCount = 1;
    byTorque.mGearbox.Setup(single, 7000.0f);
    byTorque.mGearbox.Reset(0);
    byTorque.mGearbox.mTimeSinceShift = 1.0f;
    byTorque.mGearbox.Update(1000.0f, 10.0f, kStep);
    EXPECT_EQ(byTorque.mGearbox.mTargetGear, 1);
}

TEST(Gearbox, ManualShiftEndsAtOnceAndMarksAGoodUpShift)
{
    sTestVehicle v(eGearboxType::Manual);
    v.mGearbox.mGoodShiftBelow = 500.0f;
    v.mGearbox.mGoodShiftAbove = 500.0f;
    v.mThrottle = 1.0f;
    v.mGearbox.mClutch = 1.0f;
    v.mGearbox.ShiftUp();
    v.mGearbox.Update(10500.0f, 20.0f, kStep); // within 10000 +- 500
    EXPECT_EQ(v.mGearbox.mGear, 2);
    EXPECT_EQ(v.mGearbox.mShifting, 0);
    EXPECT_EQ(v.mGearbox.mGoodShift, 1);
    EXPECT_NEAR(v.mGearbox.mClutch, kStep / 0.2f, 1e-6f); // dropped to 0, closing again at 1 / shift time

    sTestVehicle down(eGearboxType::Manual);
    down.mGearbox.mGoodShiftBelow = 500.0f;
    down.mGearbox.mGoodShiftAbove = 500.0f;
    down.mGearbox.Reset(3);
    down.mGearbox.RequestGear(2);
    down.mGearbox.Update(10000.0f, 20.0f, kStep);
    EXPECT_EQ(down.mGearbox.mGear, 2);
    EXPECT_EQ(down.mGearbox.mGoodShift, 0); // a down-shift is never marked
}

TEST(Gearbox, ClutchFollowsTheRoadWithTheThrottleClosed)
{
    sTestVehicle v(eGearboxType::Manual);
    v.mGearbox.mClutch = 1.0f;
    // 10 m/s in gear 1 implies 4775 revs; at twice that the clutch target is one half.
    for (int i = 0; i < 60; ++i)
        v.mGearbox.Update(2.0f * v.mGearbox.RevsInGear(1, 10.0f), 10.0f, kStep);
    EXPECT_NEAR(v.mGearbox.mClutch, 0.5f, kStep / 0.2f);
    EXPECT_EQ(v.mGearbox.GetRevsFraction(10.0f), v.mGearbox.RevsInGear(1, 10.0f) / 10000.0f);
    v.mGearbox.Reset(0);
    EXPECT_EQ(v.mGearbox.GetRevsFraction(10.0f), 0.0f);

    // With no shift time the clutch goes where it is asked at once, without dividing by zero.
    sGearboxSetup instant;
    instant.mShiftTime = 0.0f;
    v.mGearbox.Setup(instant, 7000.0f);
    v.mGearbox.Reset(1);
    v.mThrottle = 1.0f;
    v.mGearbox.Update(5000.0f, 10.0f, kStep);
    EXPECT_EQ(v.mGearbox.mClutch, 1.0f);
}

TEST(Engine, RevsFollowTheTargetAndNeverAimBelowIdle)
{
    sTestVehicle v(eGearboxType::AutoByRevs);
    v.mEngine.SetTargetRevs(200.0f);
    EXPECT_EQ(v.mEngine.mTargetRevs, 1000.0f);
    v.mEngine.SetTargetRevs(5000.0f);
    v.mEngine.Update(0.1f); // rev rate 5: half the gap in 0.1 s
    EXPECT_FLOAT_EQ(v.mEngine.mRevs, 3000.0f);
    EXPECT_FLOAT_EQ(v.mEngine.GetMaxTorque(), 4.0f);
}

TEST(Vehicle, SnapshotCarriesTheDrivetrainAndControls)
{
    sTestVehicle v(eGearboxType::AutoByRevs);
    v.mEngine.mRevs = 8123.5f;
    v.mGearbox.Reset(3);
    v.mGearbox.RequestGear(4);
    v.mGearbox.mClutch = 0.25f;
    v.mThrottle = 0.7f;
    v.mSteerTarget = -0.3f;
    std::vector<uint8_t> record(cVehicle::kSnapshotSize, 0xCD);
    v.SaveSnapshot(record);
    sTestVehicle w(eGearboxType::AutoByRevs);
    w.RestoreSnapshot(record);
    EXPECT_EQ(w.mEngine.mRevs, 8123.5f);
    EXPECT_EQ(w.mGearbox.mGear, 3);
    EXPECT_EQ(w.mGearbox.mTargetGear, 4);
    EXPECT_EQ(w.mGearbox.mShifting, 1);
    EXPECT_EQ(w.mGearbox.mClutch, 0.25f);
    EXPECT_EQ(w.mThrottle, 0.7f);
    EXPECT_EQ(w.mSteerTarget, -0.3f);
    // A damaged record cannot put the gearbox outside its gear table.
    const int32_t badGear = 77;
    std::memcpy(record.data() + 100, &badGear, 4);
    w.RestoreSnapshot(record);
    EXPECT_EQ(w.mGearbox.mGear, 0);
}

TEST(Brake, ForceCurveStartsAtTheMinimumSpeed)
{
    sBrakeSetup setup;
    setup.mForceMax = 10.0f;
    setup.mMinSpeed = 5.0f;
    setup.mMaxSpeed = 25.0f;
    setup.mSampleCount = 3;
    setup.mSamples[0] = 0.0f;
    setup.mSamples[1] = 0.5f;
    setup.mSamples[2] = 1.0f;
    cBrake brake;
    brake.Setup(setup);
    EXPECT_FLOAT_EQ(brake.Force(15.0f), 5.0f);
    EXPECT_FLOAT_EQ(brake.Force(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(brake.Force(100.0f), 10.0f);
}
