// The engine's heat and the misfires of an overheated engine.
#include "bike_scene.h"
#include "physics/bike/engine_temp.h"

#include <gtest/gtest.h>

#include <bit>

using namespace BikeScene;

namespace
{

sEngineTempTuning Tuning(float increaseRate)
{
    sEngineTempTuning t = EngineTempTuning(increaseRate);
    t.mMin = 0.0f;
    t.mCritical = 50.0f;
    t.mMax = 60.0f;
    return t;
}

/// A float whose low byte is the given one, near value.
float WithLowByte(float value, uint32_t low)
{
    return std::bit_cast<float>((std::bit_cast<uint32_t>(value) & ~0xFFu) | low);
}

} // namespace

TEST(EngineTemp, CoolsTowardFiveAndWarmsOnlyWithThrottleAboveTheMinimumRevs)
{
    const sEngineTempTuning idle = Tuning(0.0f);
    // The built bike's increase rate is 0: full throttle at high revs only cools.
    float hot = 40.0f, cold = 0.0f;
    for (int i = 0; i < 200000; ++i)
    {
        hot = StepEngineTemp(hot, idle, 12000.0f, 1.0f, 1.0f, false);
        cold = StepEngineTemp(cold, idle, 12000.0f, 1.0f, 1.0f, false);
    }
    EXPECT_NEAR(hot, 5.0f, 0.01f);
    EXPECT_NEAR(cold, 5.0f, 0.01f);

    const sEngineTempTuning warm = Tuning(0.0133f);
    const float cooled = StepEngineTemp(20.0f, warm, 12000.0f, 0.0f, 0.0f, false);
    struct sCase
    {
        float revs, riderPos, throttle;
        bool misfiring;
        float rise; ///< Above the cooled value
    };
    for (const sCase c :
         {sCase{12000.0f, 0.0f, 1.0f, false, 0.9f * 0.0133f}, sCase{12000.0f, 1.0f, 1.0f, false, 1.0f * 0.0133f},
          sCase{12000.0f, -1.0f, 0.5f, false, 0.9f * 0.0133f * 0.5f}, sCase{5000.0f, 1.0f, 1.0f, false, 0.0f},
          sCase{12000.0f, 1.0f, 1.0f, true, 0.0f}})
        EXPECT_NEAR(StepEngineTemp(20.0f, warm, c.revs, c.riderPos, c.throttle, c.misfiring) - cooled, c.rise, 1e-6f)
            << c.revs << " " << c.riderPos << " " << c.throttle;
    // Never beyond the maximum.
    EXPECT_EQ(StepEngineTemp(60.0f, Tuning(0.1f), 12000.0f, 1.0f, 1.0f, false), 60.0f);
}

TEST(EngineTemp, MisfiresPastHalfwayWhenTheLowBitsOfThePositionAreClear)
{
    const sEngineTempTuning t = Tuning(0.0f);
    struct sCase
    {
        float temp;
        uint32_t lowX, lowZ;
        int32_t steps;
    };
    for (const sCase c : {
             sCase{55.0f, 0x00, 0x00, 0},   // exactly halfway: none
             sCase{55.01f, 0x20, 0x00, 5},  // just above: five bits clear
             sCase{55.01f, 0x01, 0x00, 0},  //   one of them set
             sCase{55.01f, 0x40, 0x03, 20}, // the low two bits of z give the length
             sCase{59.0f, 0x04, 0x01, 10},  // hotter: fewer bits need be clear
             sCase{59.0f, 0x01, 0x01, 0},   //   but the lowest always
             sCase{60.0f, 0x02, 0x02, 15},  // at the maximum only bit 0 counts
             sCase{49.0f, 0x00, 0x00, 0},   // below critical
         })
        EXPECT_EQ(MisfireSteps(c.temp, t, WithLowByte(10.0f, c.lowX), WithLowByte(-3.0f, c.lowZ)), c.steps)
            << c.temp << " " << c.lowX;
    // No room between critical and maximum: no overheating rather than a division by zero.
    sEngineTempTuning flat = t;
    flat.mMax = flat.mCritical;
    EXPECT_EQ(MisfireSteps(80.0f, flat, 0.0f, 0.0f), 0);
}

TEST(EngineTemp, AnOverheatedHumanBikeLosesItsThrottleForTheMisfireAndAComputerBikeNever)
{
    PhysicsScene::sGroundWorld world(100.0f, 4);
    for (const bool ai : {false, true})
    {
        sTestBike test(Vector3(WithLowByte(2.0f, 0x00), 0.5f, WithLowByte(1.0f, 0x01)));
        KvBike& bike = test.bike;
        EXPECT_EQ(bike.mOverheatEnabled, 1);
        if (ai)
            bike.mOverheatEnabled = 0; // as the computer rider's bike is built
        bike.mEngineTemp = 60.0f;
        int cut = 0;
        for (int step = 0; step < 12; ++step)
        {
            bike.mThrottleTarget = 1.0f;
            bike.UpdateControls(1.0f / 60.0f);
            cut += bike.mThrottleTarget == 0.0f ? 1 : 0;
        }
        // The misfire lasts ten steps (position z's low bits give 2 x 5); the step that ends it has the
        // throttle back, and the next, still hot at the same place, misfires again.
        EXPECT_EQ(cut, ai ? 0 : 11) << ai;
        bike.ClearEngineTemp();
        EXPECT_EQ(bike.mEngineTemp, 0.0f);
    }
}
