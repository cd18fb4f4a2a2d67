#include "physics/bike/bike_setup_data.h"
#include "physics/bike/handling_vars.h"
#include "physics/bike/kv_bike.h"
#include "tweak/korvan_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{

void LoadStarterHandling()
{
    const auto root =
        std::filesystem::path(KORVAN_TEST_FIXTURES).parent_path().parent_path().parent_path().parent_path();
    for (const char* name : {"generic_phys.params", "ai_control.params", "starter_phys.params"})
    {
        std::ifstream in(root / "assets" / "handling" / name, std::ios::binary);
        ASSERT_TRUE(in) << name;
        KorvanLoader loader;
        loader.SetText(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
        loader.Parse();
    }
}

} // namespace

TEST(KvBikeInit, TheStarterSetBuildsABikeWithItsWheelsBehindTheCentreOfMass)
{
    sSpecificBikeSetupData* setup = RegisterSetupData("starter");
    ASSERT_NE(setup, nullptr);
    LoadStarterHandling();
    std::string error;
    ASSERT_TRUE(CheckHandlingSet(error)) << error;

    sKvBikeRacer racer;
    KvBike bike(&racer);
    bike.Initialise(*setup);
    EXPECT_EQ(bike.mMass, 1.0f);
    // Mounts are measured from the centre of mass, 0.5 above and 0.7 behind the front contact patch.
    EXPECT_NEAR(bike.mFrontWheel.mMount.y, -0.25f, 1e-5f);
    EXPECT_NEAR(bike.mFrontWheel.mMount.z, 0.699999f, 1e-5f);
    EXPECT_NEAR(bike.mBackWheel.mMount.z, -0.700001f, 1e-5f);
    EXPECT_FLOAT_EQ(bike.mBackWheel.mRadius, 0.3f); // radius plus width
    EXPECT_EQ(bike.mGearbox.mGearCount, 7);
    EXPECT_EQ(bike.mGearbox.GetGearRatio(0), 0.0f);
    EXPECT_EQ(bike.mGearbox.GetGearRatio(1), 2.17f);
    // The final ratio scales with 300 over the top speed; the starter's is 300 with the soft-tyre bonus of 0.
    EXPECT_FLOAT_EQ(bike.mGearbox.mFinalRatio, 16.0f * 300.0f / bike.mTopSpeedCap);
    EXPECT_EQ(bike.mTorqueBoost[5], 1.0f);
    EXPECT_EQ(bike.mLeanAngleCurve.Count(), 10);
    EXPECT_FLOAT_EQ(bike.mLeanAngleCurve.Evaluate(130.0f), 55.0f);
    EXPECT_EQ(bike.mBackWheel.mDriven, 1);
    EXPECT_EQ(bike.mFrontWheel.mSteered, 1);
    EXPECT_EQ(bike.mControlRates[0], 4.0f);

    sKvBikeRacer ai;
    ai.mController = eControllerKind::Ai;
    KvBike aiBike(&ai);
    aiBike.Initialise(*setup);
    EXPECT_EQ(aiBike.mControlRates[0], 8.0f);
    EXPECT_FLOAT_EQ(aiBike.mFrontBrakeUnit.mSetup.mForceMax, 1.5f * bike.mFrontBrakeUnit.mSetup.mForceMax);
}

TEST(KvBikeInit, AHandlingSetWithoutAMassIsRefusedByName)
{
    TweakVariable* mass = FindTweakVariable("/bike/BaseHandling/body/Mass");
    std::string before;
    mass->FormatValue(before);
    mass->SetFromText("0.0");
    std::string error;
    EXPECT_FALSE(CheckHandlingSet(error));
    EXPECT_NE(error.find("/bike/BaseHandling/body/Mass"), std::string::npos) << error;
    mass->SetFromText(before.c_str());
}
