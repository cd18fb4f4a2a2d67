#include "physics/bike/bike_capabilities.h"
#include "physics/bike/bike_setup_data.h"
#include "tweak/korvan_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{

std::string StarterFile()
{
    const auto root =
        std::filesystem::path(KORVAN_TEST_FIXTURES).parent_path().parent_path().parent_path().parent_path();
    std::ifstream in(root / "assets" / "handling" / "starter_phys.params", std::ios::binary);
    EXPECT_TRUE(in);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

/// A model whose capabilities are simple to follow.
sSpecificBikeSetupData& PlainModel()
{
    // A record of its own, so that no test's filling of the map can refuse it.
    static sSpecificBikeSetupData s("captest");
    KorvanLoader loader;
    loader.SetText("/bike/captest/BasicCapabilities:\nTopSpeed = 300.0;\nAccel = 0.5;\nCornering = 0.5;\n"
                   "Braking = 0.5;\nTopSpeed_ai = 250.0;\n");
    loader.Parse();
    return s;
}

} // namespace

TEST(BikeSetupData, TheStarterModelLoadsIntoItsRecord)
{
    sSpecificBikeSetupData* s = RegisterSetupData("starter");
    ASSERT_NE(s, nullptr) << "registered before the map fills up";
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(RegisterSetupData("starter"), s);
    EXPECT_EQ(FindSetupData("starter"), s);
    EXPECT_EQ(s->Variable(eSetupVar::TopSpeed).Min(), 200.0f);
    EXPECT_EQ(s->Value(eSetupVar::FakePowerSlideMinAngle), 65.0f);
    EXPECT_EQ(FindTweakVariable("/bike/starter/CameraShake/HighSpeed(mph)"),
              &s->Variable(eSetupVar::CameraShakeHighSpeed));

    KorvanLoader loader;
    loader.SetText(StarterFile());
    EXPECT_EQ(loader.Parse(), 0);
    EXPECT_EQ(s->Value(eSetupVar::TopSpeed), 300.0f);
    EXPECT_EQ(s->Value(eSetupVar::BrakingAi), 0.85f);
    EXPECT_EQ(s->Value(eSetupVar::CloseToKerbRatio), 0.8f);
    EXPECT_EQ(s->Value(eSetupVar::CornerWobbleTimeToMaxEffect), 1.5f);
    EXPECT_EQ(s->Value(eSetupVar::HandleBarReverseLockAmount), 5.0f);
    EXPECT_EQ(s->Value(eSetupVar::WheeliePowerBoostAIReductionPercent), 30.0f);
}

TEST(BikeSetupData, NoMoreThanThirtyThreeParamsNamesGetRecords)
{
    RegisterSetupData("starter");
    int made = 0;
    for (int i = 0; i < 40; ++i)
        made += RegisterSetupData(("many" + std::to_string(i)).c_str()) != nullptr ? 1 : 0;
    EXPECT_LT(made, 40);
    EXPECT_EQ(FindSetupData("many39"), nullptr);
    EXPECT_NE(FindSetupData("starter"), nullptr);
}

TEST(BikeCapabilities, UpgradesAreCappedAndTyresGiveTheTopSpeedBonus)
{
    const sSpecificBikeSetupData& s = PlainModel();
    sKvBikeRacer p;
    p.mUpgradeThrottle = 150; // capped to 100 %
    const sBikeCapabilities capped = ComputeBikeCapabilities(s, p);
    p.mUpgradeThrottle = 100;
    const sBikeCapabilities full = ComputeBikeCapabilities(s, p);
    EXPECT_EQ(capped.mAfterUpgrades.mTopSpeed, 354.0f);
    EXPECT_EQ(full.mAfterUpgrades.mTopSpeed, 354.0f);

    struct sCase
    {
        float front, rear, bonus;
    };
    for (const sCase c : {sCase{-1, -1, 1.0f}, sCase{1, 1, 1.05f}, sCase{0, 0, 1.025f}})
    {
        p = sKvBikeRacer();
        p.mTyresFront = c.front;
        p.mTyresRear = c.rear;
        const sBikeCapabilities caps = ComputeBikeCapabilities(s, p);
        EXPECT_FLOAT_EQ(caps.mAfterRiderStats.mTopSpeed, 300.0f * c.bonus) << c.front << " " << c.rear;
    }
}

TEST(BikeCapabilities, ExperienceAndComputerRiders)
{
    EXPECT_EQ(ExperienceFactor(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(ExperienceFactor(100.0f), 1.0f);
    EXPECT_NEAR(ExperienceFactor(50.0f), 0.729f, 1e-3f);

    const sSpecificBikeSetupData& s = PlainModel();
    sKvBikeRacer ai;
    ai.mController = eControllerKind::Ai;
    ai.mLegendDifficulty = true;
    ai.mTyresFront = ai.mTyresRear = -1.0f;
    const sBikeCapabilities legend = ComputeBikeCapabilities(s, ai);
    EXPECT_FLOAT_EQ(legend.mAfterRiderStats.mTopSpeed, 255.0f); // the AI top speed plus the full rider gain
    EXPECT_EQ(legend.mEffectsBase.mWheelie, 40.0f);             // a championship bike's wheelie always starts at 40
}
