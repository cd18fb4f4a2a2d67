// The race's phases, frame counter and sub-phases, driven step by step as the race tick drives them.
#include "game/race/race_phases.h"
#include "game/race/race_update.h"
#include "game/settings/game_settings.h"
#include "game/settings/player_blocks.h"

#include "tweak/tweak.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

void SetFloat(const char* path, float value)
{
    auto* variable = dynamic_cast<FloatTweakVariable*>(FindTweakVariable(path));
    ASSERT_NE(variable, nullptr) << path;
    variable->SetClamped(value);
}

class RacePhasesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gRaceState = sRaceState{};
        sPhaseSettings& phases = gGameSettings.mPhases;
        for (BoolTweakVariable* phase : {&phases.mScenery, &phases.mDemoLap, &phases.mPreRaceCutScene,
                                         &phases.mStartingGrid, &phases.mUmbrellaGirls, &phases.mSpinCamera,
                                         &phases.mStartingLights, &phases.mPostRaceCutScene, &phases.mReplay})
            phase->Set(false);
        SetFloat("overlays/logowipe/speed", 0.012f);
    }
    void TearDown() override
    {
        SetFloat("overlays/logowipe/speed", 0.012f);
        gRaceState = sRaceState{};
    }

    // The part of a race step that runs the counter and the phases.
    static void Step()
    {
        AdvanceRaceFrame();
        UpdateRacePhase();
    }
};

TEST_F(RacePhasesTest, WithEveryOptionalPhaseOffTheFirstStepStartsTheRaceAtFrameZero)
{
    Step();
    EXPECT_EQ(gRaceState.mPhase, eRacePhase::Racing);
    EXPECT_EQ(gRaceState.mFrame, 0);
}

TEST_F(RacePhasesTest, StartLightsCountDownToFrameZero)
{
    gGameSettings.mPhases.mStartingLights.Set(true);
    Step();
    ASSERT_EQ(gRaceState.mPhase, eRacePhase::StartingLights);
    EXPECT_EQ(gRaceState.mFrame, -StartSequenceSeconds() * 60);
    int steps = 0;
    while (gRaceState.mPhase == eRacePhase::StartingLights && steps < 1000)
    {
        Step();
        ++steps;
    }
    EXPECT_EQ(steps, StartSequenceSeconds() * 60);
    EXPECT_EQ(gRaceState.mPhase, eRacePhase::Racing);
    EXPECT_EQ(gRaceState.mFrame, 0);
}

TEST_F(RacePhasesTest, SpinCameraLastsTheIntervalAndItsSwipeStartsHalfAWipeBeforeTheEnd)
{
    gGameSettings.mPhases.mSpinCamera.Set(true);
    gGameSettings.mPhases.mStartingLights.Set(true);
    gRaceState.mFrame = 1000;
    RequestRacePhase(eRacePhase::SpinCamera, false);
    AdvanceRacePhase();
    ASSERT_EQ(gRaceState.mPhase, eRacePhase::SpinCamera);
    const int32_t end = gRaceState.mTransition.mEndFrame;
    EXPECT_EQ(end, 1000 + 180);
    ASSERT_EQ(PhaseTransitionSteps(), 41);
    int swipeAt = -1;
    while (gRaceState.mPhase == eRacePhase::SpinCamera && gRaceState.mFrame < 2000)
    {
        Step();
        if (swipeAt < 0 && !gRaceState.mTransition.mSwipePending)
            swipeAt = gRaceState.mFrame;
    }
    EXPECT_EQ(swipeAt, end - 40);
    EXPECT_EQ(gRaceState.mPhase, eRacePhase::StartingLights);
}

TEST_F(RacePhasesTest, ASecondFadeKeepsTheRunningTransitionAndTheWipeSpeedSetsItsLength)
{
    gRaceState.mFrame = 50;
    StartPhaseFade();
    EXPECT_EQ(gRaceState.mTransition.mEndFrame, 50 + 40);
    gRaceState.mFrame = 60;
    StartPhaseFade();
    EXPECT_EQ(gRaceState.mTransition.mEndFrame, 90);

    gRaceState.mTransition = {};
    SetFloat("overlays/logowipe/speed", 0.02f);
    StartPhaseFade();
    EXPECT_EQ(gRaceState.mTransition.mEndFrame, 60 + 24);

    // A speed of 0 is allowed by the setting; the transition is then as short as it can be.
    SetFloat("overlays/logowipe/speed", 0.0f);
    EXPECT_EQ(PhaseTransitionSteps(), 1);
}

TEST_F(RacePhasesTest, ACutSceneThatCannotPlayDoesNotHoldTheRace)
{
    gGameSettings.mPhases.mPreRaceCutScene.Set(true);
    Step();
    ASSERT_EQ(gRaceState.mPhase, eRacePhase::PreRaceCutScene);
    for (int i = 0; i < 100 && gRaceState.mPhase == eRacePhase::PreRaceCutScene; ++i)
        Step();
    EXPECT_EQ(gRaceState.mPhase, eRacePhase::Racing);
}

TEST_F(RacePhasesTest, TheSceneryEndsByItsFadeWhenNoScreenHoldsIt)
{
    gGameSettings.mPhases.mScenery.Set(true);
    Step();
    ASSERT_EQ(gRaceState.mPhase, eRacePhase::Scenery);
    for (int i = 0; i < PhaseTransitionSteps() + 1 && gRaceState.mPhase == eRacePhase::Scenery; ++i)
        Step();
    EXPECT_EQ(gRaceState.mPhase, eRacePhase::Racing);
}

TEST_F(RacePhasesTest, TheDemoLapIsSkippedWithoutASecondBike)
{
    gGameSettings.mPhases.mDemoLap.Set(true);
    Step();
    EXPECT_EQ(gRaceState.mPhase, eRacePhase::Racing);
}

struct sFrameCase
{
    int32_t mFrame;
    int32_t mTarget;
    int32_t mExpected;
};

TEST(RaceFrameCounter, CatchesUpWithTheNetworkTargetWithoutSkippingTheStart)
{
    const sFrameCase cases[] = {
        {100, kNoRaceFrame, 101}, // no target: one frame
        {100, 103, 101},          // 3 behind: one
        {100, 104, 102},          // 4 to 62 behind: two
        {100, 162, 102},
        {100, 163, 163}, // 63 or more behind: the target
        {-1, 500, 0},    // the first increment reaches 0 and stays there
        {-200, 500, 0},  // joining during the countdown jumps to the start, not past it
    };
    for (const sFrameCase& c : cases)
    {
        gRaceState.mFrame = c.mFrame;
        gRaceState.mNetTargetFrame = c.mTarget;
        AdvanceRaceFrame();
        EXPECT_EQ(gRaceState.mFrame, c.mExpected) << c.mFrame << " toward " << c.mTarget;
    }
    gRaceState = sRaceState{};
}

TEST(RacingSubPhase, FollowsWhoHasFinished)
{
    TrackSpline spline;
    sRaceRules rules;
    rules.mLapTarget = 1;
    PlayerGameData& human = CompetitorBlock(0);
    PlayerGameData& ai = CompetitorBlock(1);
    human.mType.Set(int(eBikeType::Human));
    ai.mType.Set(int(eBikeType::Ai));
    RaceBikeList bikes;
    for (PlayerGameData* block : {&human, &ai})
    {
        auto bike = std::make_unique<cRaceBike>(bikes.Count(), *block, nullptr, spline);
        bike->SetRules(rules);
        bikes.Add(std::move(bike));
    }
    EXPECT_EQ(RacingSubPhase(bikes), eRacePhase::Racing);
    bikes.Bike(1).mProgress.mLap = 2;
    EXPECT_EQ(RacingSubPhase(bikes), eRacePhase::LeaderFinished);
    bikes.Bike(1).mProgress.mLap = 1;
    bikes.Bike(0).mProgress.mLap = 2;
    // The AI bike never finishing keeps the race in phase 11.
    EXPECT_EQ(RacingSubPhase(bikes), eRacePhase::AllPlayersFinished);
    bikes.Bike(1).mProgress.mLap = 2;
    EXPECT_EQ(RacingSubPhase(bikes), eRacePhase::AllFinished);
    human.mType.Set(int(eBikeType::Off));
    ai.mType.Set(int(eBikeType::Off));
}

} // namespace
