// Whole races of computer riders on the real bike physics: the figures the game is held to.
#include "ai_race_scene.h"

#include "game/ai/ai_line.h"
#include "game/ai/ai_tuning.h"
#include "game/settings/game_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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

// A player who holds no key at the start stays where he stands: the computer riders behind him on the grid
// ride round him or wait, and never push his bike up the road.
TEST_F(AIRace, APlayerHoldingNoKeyIsNotPushedOffTheGrid)
{
    constexpr int kBikes = 8;
    constexpr int kSteps = 900;
    for (const int player : {0, 3, 4})
    {
        cAIRaceScene scene(BuildTrack(Oval(300.0f, 50.0f)), kBikes, kLaps);
        scene.MakeIdlePlayer(player);
        float fastest = 0.0f;
        for (int step = 0; step < kSteps; ++step)
        {
            scene.Step();
            // Along the ground: the bike settles on its wheels before the start.
            const Vector3 v = scene.Body(player).mVelocity;
            fastest = std::max(fastest, std::sqrt(v.x * v.x + v.z * v.z));
        }
        // Metres a second; a brush in passing may rock the bike, a shove rolls it at a walking pace or more.
        EXPECT_LT(fastest, 1.0f) << "grid slot " << player;
        // Places count from 0: every computer rider has got by.
        EXPECT_EQ(scene.RaceBike(player).mProgress.mPosition, kBikes - 1) << "grid slot " << player;
    }
}

} // namespace AITest
