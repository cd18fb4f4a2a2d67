#include "game/camera/camera_tuning.h"
#include "game/settings/career_settings.h"
#include "game/settings/game_settings.h"
#include "game/settings/player_blocks.h"
#include "game/settings/track_display_settings.h"

#include "tweak/settings_file.h"
#include "tweak/tweak.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// The directories these settings live in.
bool IsGameSetting(std::string_view name)
{
    for (std::string_view prefix : {"game/", "gamedata/", "cheats/", "debugcheat/", "camera/", "overlays/", "autotest/",
                                    "track/", "instance", "currency_rewards/", "/bike_parts/", "debug/career/",
                                    "bike/code/cameras/", "display/", "cockpit/speedocurve/", "ai/catchup/"})
        if (name.starts_with(prefix))
            return true;
    return false;
}

// Our lines, sorted: the table's order changes once it has been searched.
std::string GameLines(const std::string& text)
{
    std::istringstream in(text);
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(in, line))
        if (IsGameSetting(line))
            lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    std::string kept;
    for (const std::string& l : lines)
        kept += l + "\n";
    return kept;
}

TEST(GameSettingsTest, SavingAllAndLoadingItBackChangesNothing)
{
    const std::string saved = TweakVar::FormatSettings(true);
    const std::string ours = GameLines(saved);
    ASSERT_NE(ours.find("gamedata/player/3/dd = rider_backward\n"), std::string::npos);
    ASSERT_NE(ours.find("camera/debug2/offset = "), std::string::npos);
    TweakVar::ReadSettingsLines(saved, false);
    EXPECT_EQ(GameLines(TweakVar::FormatSettings(true)), ours);
}

TEST(GameSettingsTest, EveryPathIsDeclaredOnce)
{
    std::vector<std::string> names;
    for (uint32_t i = 0; i < TweakVar::VariableCount(); ++i)
        if (IsGameSetting(TweakVar::VariableAt(i)->Name()))
            names.push_back(TweakVar::VariableAt(i)->Name());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end())
        << *std::adjacent_find(names.begin(), names.end());
}

TEST(GameSettingsTest, DefaultsLieInsideTheirRanges)
{
    int checked = 0;
    for (uint32_t i = 0; i < TweakVar::VariableCount(); ++i)
    {
        TweakVariable* variable = TweakVar::VariableAt(i);
        if (!IsGameSetting(variable->Name()))
            continue;
        if (auto* f = dynamic_cast<FloatTweakVariable*>(variable))
        {
            EXPECT_EQ(f->Clamp(f->Value()), f->Value()) << variable->Name();
            ++checked;
        }
        else if (auto* n = dynamic_cast<IntTweakVariable*>(variable))
        {
            EXPECT_EQ(n->Clamp(n->Value()), n->Value()) << variable->Name();
            ++checked;
        }
    }
    EXPECT_GT(checked, 1000);
}

TEST(GameSettingsTest, RangesClampWhatTheFileSays)
{
    TweakVar::ReadSettingsLines("game/numlaps = 0\ngame/max_bikes_all = 25\n", false);
    EXPECT_EQ(gGameSettings.mNumLaps.Value(), 1);
    EXPECT_EQ(gGameSettings.mMaxBikesAll.Value(), 20);
    TweakVar::ReadSettingsLines("game/numlaps = 3\ngame/max_bikes_all = 20\ngame/mode = timetrial\n", false);
    EXPECT_EQ(gGameSettings.Mode(), eGameMode::TimeTrial);
    gGameSettings.mMode.Set(int(eGameMode::None));
}

TEST(GameSettingsTest, AutotestNeverRacesBeyondItsTable)
{
    EXPECT_TRUE(sAutotestSettings::MayRace(34, 2));
    EXPECT_FALSE(sAutotestSettings::MayRace(35, 0));
    EXPECT_FALSE(sAutotestSettings::MayRace(50, 0));
    EXPECT_FALSE(sAutotestSettings::MayRace(0, 3));
    EXPECT_FALSE(sAutotestSettings::MayRace(-1, 0));
}

TEST(GameSettingsTest, RestartSkipsTheOpeningPhases)
{
    gGameSettings.mPhases.SkipOpeningPhases();
    EXPECT_FALSE(gGameSettings.mPhases.mScenery.Value());
    EXPECT_FALSE(gGameSettings.mPhases.mPreRaceCutScene.Value());
    EXPECT_FALSE(gGameSettings.mPhases.mStartingGrid.Value());
    EXPECT_FALSE(gGameSettings.mPhases.mSpinCamera.Value());
    EXPECT_TRUE(gGameSettings.mPhases.mStartingLights.Value());
    TweakVar::ReadSettingsLines("game/phase/scenery = true\ngame/phase/prerace_cutscene = true\n"
                                "game/phase/starting_grid = true\ngame/phase/spin_camera = true\n",
                                false);
}

TEST(PlayerBlocksTest, BlocksAreNumberedBySlotAndPort)
{
    EXPECT_EQ(CompetitorBlock(7).mPos.Value(), 7);
    EXPECT_EQ(CompetitorBlock(7).mWantedFinishPos.Value(), 7);
    EXPECT_STREQ(CompetitorBlock(7).mPos.Name(), "gamedata/bike/7/pos");
    EXPECT_EQ(FindTweakVariable("gamedata/bike/19/garage_number"), &CompetitorBlock(19).mGarageNumber);
    EXPECT_EQ(FindTweakVariable("gamedata/bike/20/type"), nullptr);
    EXPECT_EQ(FindTweakVariable("gamedata/player/2/high_score"), nullptr);
    EXPECT_NE(FindTweakVariable("gamedata/player/3/best_lap"), nullptr);
    EXPECT_EQ(CompetitorBlock(3).GearRatio(6), &CompetitorBlock(3).mGearRatios[6]);
    EXPECT_EQ(CompetitorBlock(3).GearRatio(7), nullptr);
    EXPECT_EQ(CompetitorBlock(0).mSeason, 1);
}

TEST(PlayerBlocksTest, PlayerNumberFourMeansNoPlayer)
{
    PlayerGameData& block = CompetitorBlock(5);
    for (auto [text, port] : {std::pair{"3", 3}, {"4", -1}, {"-1", -1}, {"0", 0}})
    {
        block.mPlayerNumber.SetFromText(text);
        EXPECT_EQ(block.PlayerPort(), port) << text;
    }
    block.mPlayerNumber.SetFromText("-1");
}

TEST(PlayerBlocksTest, ControlNamesCountFromNoneAsMinusOne)
{
    const PlayerControlSettings& player = PlayerBlock(1);
    std::string text;
    player.mControls[0].FormatValue(text);
    EXPECT_EQ(text, "turn") << "the left stick steers by default";
    EXPECT_EQ(player.mControls[0].Get(), eControl::Turn);
    EXPECT_EQ(player.mControls[7].Get(), eControl::RearView) << "b looks back";

    TweakVariable* rightX = FindTweakVariable("gamedata/player/1/right_x");
    rightX->SetFromText("none");
    EXPECT_EQ(PlayerBlock(1).mControls[2].Value(), -1);
    rightX->SetFromText("rider_backward");
    EXPECT_EQ(PlayerBlock(1).mControls[2].Get(), eControl::RiderBackward);
    rightX->SetFromText("sideways");
    EXPECT_EQ(PlayerBlock(1).mControls[2].Get(), eControl::RiderBackward) << "an unknown name changes nothing";
    rightX->SetFromText("clutch");
}

class CareerRulesTest : public testing::Test
{
protected:
    void TearDown() override
    {
        gCareerSettings.mElo.mRange.SetFromText("2500");
        gCareerSettings.mMoney.mSellRoundUp.SetFromText("10");
        gCareerSettings.mMoney.mQualifySpread.SetFromText("10");
    }
};

TEST_F(CareerRulesTest, SeedFollowsTheRatingCurve)
{
    EXPECT_FLOAT_EQ(SeedFromRating(0.0f), 100.0f);
    EXPECT_FLOAT_EQ(SeedFromRating(2500.0f), 1.0f);
    EXPECT_FLOAT_EQ(SeedFromRating(9000.0f), 1.0f);
    EXPECT_FLOAT_EQ(SeedFromRating(1250.0f), 50.0f);
    TweakVar::ReadSettingsLines("game/elo/range = 0\n", false);
    EXPECT_FLOAT_EQ(SeedFromRating(0.0f), 100.0f) << "a zero range divides nothing";
    EXPECT_FLOAT_EQ(SeedFromRating(10.0f), 1.0f);
}

TEST_F(CareerRulesTest, AttributePointsSumTheBands)
{
    EXPECT_EQ(AttributePointsForSeed(100), 0);
    EXPECT_EQ(AttributePointsForSeed(99), 4);
    EXPECT_EQ(AttributePointsForSeed(76), 24 * 4);
    EXPECT_EQ(AttributePointsForSeed(1), 24 * 4 + 25 * 3 + 25 * 2 + 25 * 1);
}

TEST_F(CareerRulesTest, RewardsAndSaleValues)
{
    EXPECT_EQ(Ex600RaceReward(0, 0), 500);
    EXPECT_EQ(Ex600RaceReward(0, 9), 50);
    EXPECT_EQ(Ex600RaceReward(0, 10), 0);
    EXPECT_EQ(Ex600RaceReward(0, 14), 0);
    EXPECT_EQ(Ex600RaceReward(2, 0), 1500);
    EXPECT_EQ(QualifyingReward(0, 0), 100);
    EXPECT_EQ(QualifyingReward(1, 5), 175);
    EXPECT_EQ(QualifyingReward(0, 10), 0);
    EXPECT_EQ(PartSaleValue(1999), 1500);
    EXPECT_EQ(PartSaleValue(2000), 1500);

    gCareerSettings.mMoney.mSellRoundUp.SetFromText("0");
    gCareerSettings.mMoney.mQualifySpread.SetFromText("0");
    EXPECT_EQ(PartSaleValue(1999), 1499) << "no rounding step, no rounding";
    EXPECT_EQ(QualifyingReward(0, 0), 0) << "no paid places";
}

TEST_F(CareerRulesTest, QualifyingTimesAndSessionLengths)
{
    EXPECT_EQ(AiQualifyingTime(eQualifyingLevel::Easy, 0, 1000.0f, 45), 5 + 1100);
    EXPECT_EQ(AiQualifyingTime(eQualifyingLevel::Legend, 3, 1000.0f, 0), 990);
    EXPECT_EQ(AiQualifyingTime(eQualifyingLevel::Easy, -1, 1000.0f, 0), -1);
    EXPECT_EQ(SessionLengthForSetting(5, 7), 10);
    EXPECT_EQ(SessionLengthForSetting(8, 7), 7);
    EXPECT_EQ(SessionLengthForSetting(12, 7), 3);
}

TEST(TrackDisplayTest, NearClipStaysBetweenItsLimits)
{
    EXPECT_FLOAT_EQ(NearClipDistance(0.1f), 0.1f);
    EXPECT_FLOAT_EQ(NearClipDistance(10.0f), 3.0f);
    EXPECT_FLOAT_EQ(NearClipDistance(100.0f), 10.0f);
    EXPECT_FLOAT_EQ(RaceEffectBrightness(), 0.1f);
    TweakVar::ReadSettingsLines("track/light/diffuse_r = 1\ntrack/light/diffuse_g = 1\ntrack/light/ambient_b = 1\n",
                                false);
    EXPECT_FLOAT_EQ(RaceEffectBrightness(), 1.0f);
    TweakVar::ReadSettingsLines("track/light/diffuse_r = 0\ntrack/light/diffuse_g = 0\ntrack/light/ambient_b = 0\n",
                                false);
}

TEST(CameraTuningTest, TablesAndAtLeastOneView)
{
    EXPECT_EQ(FindTweakVariable("camera/tv/min_fov/riverside_main"), gCameraTuning.mMinimumFov.mTv[34]);
    gCameraTuning.mMinimumFov.ResetTvValues();
    EXPECT_FLOAT_EQ(gCameraTuning.mMinimumFov.mTv[0]->Value(), 0.4f);
    EXPECT_FLOAT_EQ(gCameraTuning.mMounts[3].mXRot->Value(), -0.84f);
    EXPECT_STREQ(gCameraTuning.mMounts[5].mShadowNearClip->Name(), "bike/code/cameras/tweakWheel6/shadow nearclip");
    TweakVar::ReadSettingsLines("camera/num_cameras = 0\ncamera/bikecam/switch_time = 0\n", false);
    EXPECT_EQ(gCameraTuning.mGeneral.ViewCount(), 1);
    EXPECT_EQ(gCameraTuning.mBike.SwitchPeriod(), 1);
    TweakVar::ReadSettingsLines("camera/num_cameras = 1\ncamera/bikecam/switch_time = 120\n", false);
}

} // namespace
