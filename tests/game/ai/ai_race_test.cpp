// Whole races of computer riders on the real bike physics: the figures the game is held to.
#include "ai_race_scene.h"

#include "game/ai/ai_line.h"
#include "game/ai/ai_tuning.h"
#include "game/settings/game_settings.h"

#include <gtest/gtest.h>

namespace AITest
{
namespace
{

constexpr int kGrid = 20;
constexpr int kLaps = 2;
constexpr int kStepLimit = 30000;

class AIRace : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(LoadHandlingOnce(error)) << error;
        LoadAIParams("no_such_track");
        gGameSettings.mWeather.Set(static_cast<int>(eWeather::Sunny));
        gGameSettings.mAiDifficulty.Set(static_cast<int>(eAiDifficulty::Normal));
    }
    void TearDown() override
    {
        gGameSettings.mWeather.Set(static_cast<int>(eWeather::Sunny));
        gGameSettings.mAiDifficulty.Set(static_cast<int>(eAiDifficulty::Easy));
    }
};

struct sRaceCase
{
    const char* mName;
    bool mMixed;
    bool mReversed;
    bool mRain;
};

} // namespace

TEST_F(AIRace, AFullGridFinishesCleanlyForwardReversedAndInRain)
{
    const sRaceCase cases[] = {
        {"oval", false, false, false},        {"oval reversed", false, true, false},
        {"mixed", true, false, false},        {"mixed reversed", true, true, false},
        {"mixed in rain", true, false, true}, {"mixed reversed in rain", true, true, true},
    };
    for (const sRaceCase& c : cases)
    {
        gGameSettings.mWeather.Set(static_cast<int>(c.mRain ? eWeather::Rainy : eWeather::Sunny));
        // A reversed race rides the same spline backwards, as the game does.
        const std::vector<sTrackPiece> lap = c.mMixed ? MixedCircuit() : Oval(300.0f, 50.0f);
        cAIRaceScene scene(BuildTrack(lap), kGrid, kLaps, c.mReversed);
        scene.Run(kStepLimit);
        SCOPED_TRACE(std::string(c.mName) + "\n" + scene.Summary());
        EXPECT_TRUE(scene.AllFinished());
        EXPECT_LT(static_cast<float>(scene.Crashes()) / kGrid, 0.2f);
        EXPECT_LT(static_cast<float>(scene.Repositions()) / kGrid, 0.2f);
        EXPECT_LT(scene.OffTrackFraction(), 0.03f);
    }
}

TEST_F(AIRace, EachDifficultyLapsFasterThanTheOneBefore)
{
    const eAiDifficulty levels[] = {eAiDifficulty::Easy, eAiDifficulty::Normal, eAiDifficulty::Hard,
                                    eAiDifficulty::Legend};
    float previous = 1e9f;
    for (eAiDifficulty level : levels)
    {
        gGameSettings.mAiDifficulty.Set(static_cast<int>(level));
        cAIRaceScene scene(BuildTrack(MixedCircuit()), 10, kLaps);
        scene.Run(kStepLimit);
        ASSERT_TRUE(scene.AllFinished()) << scene.Summary();
        const float lap = scene.MeanBestLap();
        EXPECT_LT(lap, previous) << "difficulty " << static_cast<int>(level) << "\n" << scene.Summary();
        previous = lap;
    }
}

TEST_F(AIRace, PlacesChangeDuringARace)
{
    cAIRaceScene scene(BuildTrack(MixedCircuit()), kGrid, kLaps);
    scene.Run(kStepLimit);
    EXPECT_GT(scene.PositionChanges(), kGrid / 2);
}

} // namespace AITest
