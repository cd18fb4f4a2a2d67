#include "game/flow/cheats.h"
#include "game/flow/game_flags.h"
#include "game/flow/game_state.h"
#include "game/flow/loading_sequence.h"
#include "game/settings/player_blocks.h"

#include "core/heap/kv_heap_interface.h"
#include "storage/files/ves_error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

std::vector<std::string> gLog;
int gLevelReleases = 0;

void RaceWork()
{
    gLog.push_back("race work");
    // The race's owner lives on the level the transition pushed and goes with it.
    GetGameHeap()->AddReleaseCallback([](void*) { ++gLevelReleases; }, nullptr);
}
void RaceUpdate()
{
    gLog.push_back("race update");
}
void RaceDraw() {}
void FrontEndWork()
{
    gLog.push_back("front end work");
}
void FrontEndUpdate() {}
void FrontEndDraw() {}
void ScreenDraw() {}
void OldFillHook() {}

class GameStateTest : public testing::Test
{
protected:
    void SetUp() override
    {
        gLog.clear();
        gLevelReleases = 0;
        sGameStates states;
        states.mLoadRace = &RaceWork;
        states.mRaceUpdate = &RaceUpdate;
        states.mRaceDraw = &RaceDraw;
        states.mFrontEndInit = &FrontEndWork;
        states.mFrontEndUpdate = &FrontEndUpdate;
        states.mFrontEndDraw = &FrontEndDraw;
        SetGameStates(states);
        sLoadingScreens screens;
        screens.mDraw = [](eLoadingScreen) -> GameStateFn { return &ScreenDraw; };
        screens.mOpeningSteps = 2;
        screens.mFadeSeconds = 2.0f / 60.0f;
        SetLoadingScreens(screens);
        GameFlags = kGameFlagFrontEnd;
        InstallGameState(&FrontEndUpdate, &FrontEndDraw);
        VesSetFillHook(&OldFillHook);
    }
    void TearDown() override
    {
        SetLoadingScreens({});
        SetGameStates({});
        InstallGameState(nullptr, nullptr);
        GameFlags = 0;
        VesSetFillHook(nullptr);
    }

    // Steps the installed update until it is no longer the loading state's; returns the steps taken.
    int StepUntilInstalled()
    {
        int steps = 0;
        while (GameUpdateFn == &LoadingUpdate && steps < 100)
        {
            GameUpdateFn();
            ++steps;
        }
        return steps;
    }
};

TEST_F(GameStateTest, RaceLoadsThroughTheLoadingSequence)
{
    CompetitorBlock(0).mType.Set(int(eBikeType::Ai));
    ChosenCheats()[eCheat::Turbo].Set(true);
    BeginLoading(&RaceWork, &RaceUpdate, &RaceDraw);
    EXPECT_EQ(GameFlags, kGameFlagLoading | kGameFlagLoadingRace);
    EXPECT_EQ(GameUpdateFn, &LoadingUpdate);
    EXPECT_EQ(CurrentLoadingScreen(), eLoadingScreen::Chopper) << "leaving the front end";
    const GameStateFn emptyDraw = GameDrawFn;
    ASSERT_NE(emptyDraw, nullptr);

    // State 3: two opening steps and the one that finds the counter at 0; nothing drawn.
    for (int i = 0; i < 3; ++i)
    {
        GameUpdateFn();
        EXPECT_EQ(GameDrawFn, emptyDraw);
    }
    EXPECT_EQ(CurrentLoadingStep(), eLoadingStep::Transition);
    GameUpdateFn();
    EXPECT_EQ(GameDrawFn, &ScreenDraw) << "the screen draws from the transition on";
    EXPECT_EQ(VesGetFillHook(), &LoaderProgressCallback);
    EXPECT_EQ(GetGameHeap()->GetLevelCount(), 1);

    // State 5: the work runs on the fifth step, once.
    for (int i = 0; i < 4; ++i)
        GameUpdateFn();
    EXPECT_TRUE(gLog.empty());
    ApplyCheatsForRace(); // as the race load does
    GameUpdateFn();
    EXPECT_EQ(gLog, std::vector<std::string>{"race work"});
    EXPECT_FALSE(RenderCheats().On(eCheat::Turbo)) << "no cheat while loading";

    StepUntilInstalled();
    EXPECT_EQ(GameUpdateFn, &RaceUpdate);
    EXPECT_EQ(GameDrawFn, &RaceDraw);
    EXPECT_EQ(GameFlags, kGameFlagRace);
    EXPECT_TRUE(RenderCheats().On(eCheat::Turbo)) << "the cheats work once the race runs";
    EXPECT_EQ(VesGetFillHook(), &OldFillHook) << "the loader's hook is given back";
    EXPECT_EQ(gLog.size(), 1u);

    // Back to the front end: the race's level and its owner go at that transition.
    BeginLoading(&FrontEndWork, &FrontEndUpdate, &FrontEndDraw);
    EXPECT_EQ(GameFlags, kGameFlagLoading);
    EXPECT_EQ(CurrentLoadingScreen(), eLoadingScreen::Bezier) << "leaving a race";
    StepUntilInstalled();
    EXPECT_EQ(gLevelReleases, 1);
    EXPECT_EQ(GetGameHeap()->GetLevelCount(), 1);
    EXPECT_EQ(GameFlags, kGameFlagFrontEnd);
    EXPECT_FALSE(RenderCheats().On(eCheat::Turbo));
    ChosenCheats()[eCheat::Turbo].Set(false);
    CompetitorBlock(0).mType.Set(int(eBikeType::Off));
}

TEST_F(GameStateTest, RaceWithoutBikesEndsWithTheFatalReport)
{
    EXPECT_EXIT(
        {
            BeginLoading(&RaceWork, &RaceUpdate, &RaceDraw);
            StepUntilInstalled();
        },
        testing::ExitedWithCode(1), "no bike on the grid");
}

TEST_F(GameStateTest, LaterRequestReplacesThePendingOne)
{
    BeginLoading(&RaceWork, &RaceUpdate, &RaceDraw);
    GameUpdateFn();
    BeginLoading(&FrontEndWork, &FrontEndUpdate, &FrontEndDraw);
    EXPECT_EQ(GameFlags, kGameFlagLoading);
    StepUntilInstalled();
    EXPECT_EQ(gLog, std::vector<std::string>{"front end work"});
    EXPECT_EQ(GameUpdateFn, &FrontEndUpdate);
}

TEST_F(GameStateTest, WorkThatStartsAnotherLoadHandsOverToIt)
{
    BeginLoading([] { BeginLoading(&FrontEndWork, &FrontEndUpdate, &FrontEndDraw); }, &RaceUpdate, &RaceDraw);
    EXPECT_LT(StepUntilInstalled(), 100);
    EXPECT_EQ(gLog, std::vector<std::string>{"front end work"});
    EXPECT_EQ(GameUpdateFn, &FrontEndUpdate);
    EXPECT_EQ(GameFlags, kGameFlagFrontEnd);
}

TEST_F(GameStateTest, LockedCheatStaysOff)
{
    BoolTweakVariable& race = RaceCheats()[eCheat::Mosaic];
    const uint32_t allowed = race.Allowed();
    race.SetAllowed(1u << 0);
    ChosenCheats()[eCheat::Mosaic].Set(true);
    ApplyCheatsForRace();
    ApplyCheatsToRender();
    EXPECT_FALSE(race.Value());
    EXPECT_FALSE(RenderCheats().On(eCheat::Mosaic));
    race.SetAllowed(allowed);
    ChosenCheats()[eCheat::Mosaic].Set(false);
}

TEST_F(GameStateTest, LeavingARaceWithALapShowsTheTelemetryScreenForItsOwnFadeTime)
{
    static int workDone = 0;
    static bool lapKept = false;
    workDone = 0;
    sLoadingScreens screens;
    screens.mDraw = [](eLoadingScreen) -> GameStateFn { return &ScreenDraw; };
    screens.mWorkDone = [] { ++workDone; };
    screens.mTelemetryReady = [] { return lapKept; };
    // The telemetry screen fades in 4 steps, the others in 10.
    screens.mFadeSecondsOf = [](eLoadingScreen s) { return (s == eLoadingScreen::Telemetry ? 4.0f : 10.0f) / 60.0f; };
    SetLoadingScreens(screens);
    for (bool lap : {false, true})
    {
        lapKept = lap;
        workDone = 0;
        GameFlags = kGameFlagRace;
        BeginLoading(&FrontEndWork, &FrontEndUpdate, &FrontEndDraw);
        EXPECT_EQ(CurrentLoadingScreen(), lap ? eLoadingScreen::Telemetry : eLoadingScreen::Bezier);
        // 3 opening steps, the transition, 5 loading steps, the fade, the install.
        EXPECT_EQ(StepUntilInstalled(), 3 + 1 + 5 + (lap ? 4 : 10) + 1) << lap;
        EXPECT_EQ(workDone, 1);
    }
}

TEST_F(GameStateTest, TheFlagsWordKeepsWhatCameBeforeItsLastChange)
{
    GameFlags = kGameFlagRace;
    PreviousGameFlags = 0;
    SetGameFlagsWord(kGameFlagRace | kGameFlagReplay);
    SetGameFlagsWord(kGameFlagRace | kGameFlagReplay); // the same value again changes nothing
    EXPECT_EQ(PreviousGameFlags, kGameFlagRace);
    SetGameFlagsWord(PreviousGameFlags);
    EXPECT_EQ(GameFlags, kGameFlagRace);
}

TEST_F(GameStateTest, StartUpRunsItsWorkOnceAndStaysWithoutATarget)
{
    static int runs = 0;
    runs = 0;
    EnterStartupState([] { ++runs; });
    EXPECT_EQ(GameFlags, kGameFlagLoading);
    EXPECT_EQ(GameUpdateFn, &StartupUpdate);
    GameUpdateFn();
    GameUpdateFn();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(VesGetFillHook(), nullptr);
}

} // namespace
