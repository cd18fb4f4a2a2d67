#include "ride_bench.h"
#include "ride_measures.h"
#include "ride_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace RideBench;

TEST(RideBenchHandling, AMissingOrEmptyFileIsNamed)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "ride_bench_handling_test";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::string error;
    EXPECT_FALSE(LoadHandling(folder.string(), error));
    EXPECT_NE(error.find("generic_phys.params"), std::string::npos) << error;

    std::ofstream(folder / "generic_phys.params") << "just words\n";
    error.clear();
    EXPECT_FALSE(LoadHandling(folder.string(), error));
    EXPECT_NE(error.find("generic_phys.params"), std::string::npos) << error;
    std::filesystem::remove_all(folder);
}

TEST(RideBenchScene, TheStarterBikeStandsOnTheMeshAndRidesStraight)
{
    std::string error;
    ASSERT_TRUE(LoadHandling(KORVAN_HANDLING_DIR, error)) << error;
    cRideScene scene;
    KvBike& bike = scene.Bike();
    EXPECT_EQ(bike.mContactCount, 2);
    EXPECT_TRUE(scene.IsInside(100.0f)); // the start leaves room for the random rides to run on
    EXPECT_NEAR(bike.mPosition.y, 0.5f, 0.03f);
    for (int tick = 0; tick < 120; ++tick)
        scene.Step(1.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_GT(scene.Mph(), 20.0f);
    EXPECT_NEAR(bike.mPosition.x, 0.0f, 0.05f);
    EXPECT_TRUE(scene.IsFinite());
    EXPECT_EQ(bike.mCrashed, 0);

    // A restart puts it back at rest at the start.
    scene.Restart();
    EXPECT_NEAR(bike.mPosition.z, cRideScene::kStart.z, 0.05f);
    EXPECT_NEAR(scene.Mph(), 0.0f, 0.1f);
}

TEST(RideBenchTable, OneFigureOutOfBandOrNoFigureFailsTheBench)
{
    EXPECT_TRUE(InBand(2.2f, 2.2f, 3.2f));
    EXPECT_FALSE(InBand(3.3f, 2.2f, 3.2f));
    EXPECT_FALSE(InBand(std::nanf(""), 0.0f, 1.0f));

    std::vector<sBenchRow> rows = {{"a", "1", "0-2", "1.0", true}, {"b", "5", "4-6", "7.0", false}};
    EXPECT_FALSE(AllPass(rows));
    const std::string text = FormatTable(rows);
    EXPECT_NE(text.find("| ok"), std::string::npos);
    EXPECT_NE(text.find("| OUT"), std::string::npos);
    rows[1].mPass = true;
    EXPECT_TRUE(AllPass(rows));
    EXPECT_FALSE(AllPass({}));
}

TEST(RideBenchScene, HardFrontBrakingWithTheRiderForwardLiftsTheBackWheelIntoAStoppie)
{
    std::string error;
    ASSERT_TRUE(LoadHandling(KORVAN_HANDLING_DIR, error)) << error;
    struct sStoppie
    {
        float mNoseDown = 0.0f; ///< Degrees, the most
        int mBackInAir = 0;     ///< Ticks
        bool mCrashed = false;
    };
    const auto brake = [](float riderPos) {
        sStoppie out;
        cRideScene scene;
        KvBike& bike = scene.Bike();
        for (int tick = 0; scene.Mph() < 100.0f && tick < 60 * 20; ++tick)
            scene.Step(1.0f, 0.0f, 0.0f, 1.0f);
        for (int tick = 0; scene.Mph() > 1.0f && tick < 60 * 10; ++tick)
        {
            PhysicsTick(kTick);
            bike.mThrottleTarget = bike.mBrakeTarget = bike.mBackBrakeTarget = 0.0f;
            bike.mFrontBrakeTarget = 1.0f;
            bike.mRiderPosTarget = riderPos;
            bike.UpdateControls(kTick);
            out.mNoseDown = std::max(out.mNoseDown, -scene.PitchDegrees());
            out.mBackInAir += bike.mBackWheel.mOnGround == 0 ? 1 : 0;
            out.mCrashed |= bike.mCrashed != 0;
        }
        return out;
    };
    const sStoppie forward = brake(1.0f);
    const sStoppie back = brake(-1.0f);
    std::printf("stoppie from 100 mph, front brake: rider forward %.1f deg nose down, back wheel up %d ticks%s; "
                "rider back %.1f deg, %d ticks\n",
                forward.mNoseDown, forward.mBackInAir, forward.mCrashed ? " (crashed)" : "", back.mNoseDown,
                back.mBackInAir);
    // Half a second and more on the front wheel, and down again without a crash; sitting back keeps both
    // wheels down.
    EXPECT_GT(forward.mBackInAir, 30);
    EXPECT_GT(forward.mNoseDown, 3.0f);
    EXPECT_FALSE(forward.mCrashed);
    EXPECT_EQ(back.mBackInAir, 0);
}

// The cornering that upgrades add tightens the turn at full lean by about its share of the turning force, a
// negative one widens it, and without upgrades the bike rides exactly as the stock one.
TEST(RideBenchScene, CorneringUpgradesTightenTheRadiusAtFullLean)
{
    std::string error;
    ASSERT_TRUE(LoadHandling(KORVAN_HANDLING_DIR, error)) << error;
    SetRideUpgrades({});
    const sCorner stock = Corner(60.0f);
    sRideUpgrades upgrades;
    upgrades.mCornering = 50; // 3 % of the turning force with the 0.06 headroom
    SetRideUpgrades(upgrades);
    const sCorner tighter = Corner(60.0f);
    upgrades.mCornering = -50;
    SetRideUpgrades(upgrades);
    const sCorner wider = Corner(60.0f);
    SetRideUpgrades({});
    const sCorner again = Corner(60.0f);
    EXPECT_FALSE(tighter.mCrashed || wider.mCrashed);
    EXPECT_NEAR(tighter.mRadius / stock.mRadius, 0.97f, 0.01f);
    EXPECT_NEAR(wider.mRadius / stock.mRadius, 1.03f, 0.01f);
    EXPECT_EQ(again.mRadius, stock.mRadius);
}

// The set-up's gearing moves the top speed: a custom gearbox at the set-up screen's own values rides as the
// stock bike, a final drive moved down gears it shorter, so the engine reaches its limit at a lower speed,
// and one moved up takes longer to reach the same speed.
TEST(RideBenchScene, TheFinalDriveMovesTheTopSpeed)
{
    std::string error;
    ASSERT_TRUE(LoadHandling(KORVAN_HANDLING_DIR, error)) << error;
    SetRideUpgrades({});
    const auto ride = [](float multiplier, bool custom, float& to100) {
        sRideGearing gearing;
        if (custom)
        {
            // The set-up screen's standard custom ratios, gears 1 to 6.
            gearing = {multiplier, {1.80f, 2.30f, 2.65f, 3.00f, 3.40f, 3.90f}};
        }
        SetRideGearing(gearing);
        float expected = 0.0f, speedometer = 0.0f;
        const float top = TopSpeed(1.0f, 0.0f, expected, speedometer);
        to100 = Accelerate().mTimes[1];
        SetRideGearing({});
        return top;
    };
    float stockTo100 = 0.0f, sameTo100 = 0.0f, shortTo100 = 0.0f, longTo100 = 0.0f;
    const float stock = ride(-1.0f, false, stockTo100);
    const float same = ride(25.0f, true, sameTo100);
    const float shorter = ride(10.0f, true, shortTo100);
    const float longer = ride(40.0f, true, longTo100);
    std::printf("top speed km/h (0-100 mph s): stock %.1f (%.2f), custom 25 %.1f (%.2f), 10 %.1f (%.2f), "
                "40 %.1f (%.2f)\n",
                stock, stockTo100, same, sameTo100, shorter, shortTo100, longer, longTo100);
    EXPECT_NEAR(same / stock, 1.0f, 0.05f);
    EXPECT_LT(shorter, stock * 0.95f) << "a short final drive holds the bike at its revs' limit";
    EXPECT_GT(longTo100, stockTo100 * 1.05f) << "a long final drive is slower off the line";
}
