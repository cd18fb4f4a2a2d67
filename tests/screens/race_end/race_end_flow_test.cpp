// The starting grid that holds the race's grid phase, and the way from a finished session through the race's end
// screens, driven through the screen stack with the menu buttons a test gives.
#include "race_screen_steps.h"
#include "screens/race_end/race_results_screen.h"
#include "screens/race_end/race_screen_set.h"
#include "screens/race_end/race_small_screens.h"
#include "screens/race_end/starting_grid_screen.h"
#include "screens/replay/replay_panel.h"

#include "screens/framework/alert_screen.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"

#include "game/flow/game_flags.h"
#include "game/race/race_state.h"
#include "game/settings/game_settings.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using namespace RaceScreenSteps;

class RaceEndFlowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gGameSettings.mMode.Set(int(eGameMode::QuickRace));
        gGameSettings.mScoringMode.Set(int(eScoringMode::ChampionshipFixedLength));
        GameFlags = kGameFlagRace;
        gRaceState.mPhase = eRacePhase::AllFinished;
        CreateScreens(ScreenContext::kRace);
        InitScreenStack();
        UseTestInput();
    }
    void TearDown() override
    {
        ReleaseScreens();
        SetMenuInputSource(nullptr, 0);
        GameFlags = 0;
        gRaceState = sRaceState{};
        gGameSettings.mMode.Set(int(eGameMode::None));
        gGameSettings.mStoreReplay.Set(true);
        CompetitorBlock(0).mType.Set(int(eBikeType::Off));
    }
};

TEST_F(RaceEndFlowTest, AQuickRaceEndsOnItsResultsAndAcceptLeavesTheRace)
{
    gGameSettings.mStoreReplay.Set(false); // no replay phase
    Settle();
    EXPECT_EQ(GetLayerScreen(ScreenLayer::kMenu), nullptr) << "nothing before the session is over";

    GameFlags |= kGameFlagSessionOver;
    Step();
    EXPECT_TRUE(IsScreenShown(RaceResults()));
    Settle();
    EXPECT_EQ(GetLayerScreen(ScreenLayer::kBackground), BackgroundOverlay()) << "the results dim the race";
    EXPECT_FLOAT_EQ(HudFadeLevel(), 0.0f) << "the dimmed panel hides the HUD";
    EXPECT_FALSE(GameFlags & kGameFlagLeaving);

    Step(MenuButton::kAccept);
    EXPECT_TRUE(GameFlags & kGameFlagLeaving);
    EXPECT_FALSE(GameFlags & kGameFlagRestart);
    EXPECT_EQ(GetLayerScreen(ScreenLayer::kMenu)->Flags() & ScreenFlags::kHidesHud, ScreenFlags::kHidesHud)
        << "the quitting screen replaced the results";
    Settle();
    EXPECT_EQ(GetLayerScreen(ScreenLayer::kBackground), nullptr) << "nothing dims the race any more";
    EXPECT_FLOAT_EQ(HudFadeLevel(), 0.0f) << "leaving keeps the HUD hidden";
}

TEST_F(RaceEndFlowTest, TheExtraButtonAsksAndRestartsTheRace)
{
    GameFlags |= kGameFlagSessionOver;
    Settle();
    ASSERT_TRUE(IsScreenShown(RaceResults()));
    Step(MenuButton::kExtra);
    Settle();
    EXPECT_TRUE(IsScreenShown(SharedAlertScreen())) << "a restart is asked for first";
    Step(MenuButton::kBack);
    Settle();
    EXPECT_TRUE(IsScreenShown(RaceResults())) << "backing out of the question returns to the results";
    EXPECT_FALSE(GameFlags & kGameFlagLeaving);

    Step(MenuButton::kExtra);
    Settle();
    EXPECT_TRUE(IsScreenShown(SharedAlertScreen())) << "asked again";
    Step(MenuButton::kAccept);
    EXPECT_EQ(GameFlags & (kGameFlagRestart | kGameFlagLeaving), kGameFlagRestart | kGameFlagLeaving);

    // The restarted session closes what was open and starts without a screen.
    ResetRaceScreens(true);
    GameFlags = kGameFlagRace;
    Settle();
    for (int32_t layer = 0; layer < ScreenLayer::kCount; ++layer)
        EXPECT_EQ(GetLayerScreen(layer), nullptr) << layer;
    EXPECT_FLOAT_EQ(HudFadeLevel(), 1.0f) << "the HUD fades back in";
}

TEST_F(RaceEndFlowTest, ASeasonRaceOffersNoRestartOnItsResults)
{
    for (const eGameMode mode : {eGameMode::KvRace, eGameMode::ExRace})
    {
        ReleaseScreens();
        CreateScreens(ScreenContext::kRace);
        InitScreenStack();
        GameFlags = kGameFlagRace | kGameFlagSessionOver;
        gGameSettings.mMode.Set(int(mode));
        EXPECT_FALSE(RaceRestartAllowed()) << int(mode);
        ShowWeekendSessionEnd();
        Settle();
        ASSERT_TRUE(IsScreenShown(RaceResults())) << int(mode);
        Step(MenuButton::kExtra);
        Settle();
        EXPECT_FALSE(IsScreenShown(SharedAlertScreen())) << "no restart question in a season weekend";
        EXPECT_TRUE(IsScreenShown(RaceResults())) << int(mode);
        EXPECT_FALSE(GameFlags & (kGameFlagRestart | kGameFlagLeaving)) << int(mode);
    }
    gGameSettings.mMode.Set(int(eGameMode::QuickRace));
    EXPECT_TRUE(RaceRestartAllowed()) << "a quick race may be ridden again";
}

TEST_F(RaceEndFlowTest, EachModeEndsItsSessionItsOwnWay)
{
    const struct
    {
        eGameMode mode;
        bool results, ended; ///< ended: at once, on to the replay phase
    } cases[] = {
        {eGameMode::QuickRace, true, false}, {eGameMode::SplitScreen, true, false}, {eGameMode::TimeTrial, false, true},
        {eGameMode::Demo, false, true},      {eGameMode::None, false, true},        {eGameMode::KvRace, false, false},
    };
    for (const auto& c : cases)
    {
        ReleaseScreens();
        CreateScreens(ScreenContext::kRace);
        InitScreenStack();
        GameFlags = kGameFlagRace | kGameFlagSessionOver;
        gRaceState.mPendingPhase = eRacePhase::SetUp;
        gGameSettings.mMode.Set(int(c.mode));
        Step();
        EXPECT_EQ(IsScreenShown(RaceResults()), c.results) << int(c.mode);
        EXPECT_EQ(gRaceState.mPendingPhase == eRacePhase::Replay, c.ended) << int(c.mode);
    }
}

TEST_F(RaceEndFlowTest, AfterTheResultsTheReplayPhaseComesAndWithoutARecordingTheRaceIsLeft)
{
    GameFlags |= kGameFlagSessionOver;
    Settle();
    Step(MenuButton::kAccept);
    EXPECT_EQ(gRaceState.mPendingPhase, eRacePhase::Replay);
    EXPECT_TRUE(gRaceState.mTransition.mActive) << "the phase changes behind a swipe";
    Settle();
    EXPECT_FALSE(GameFlags & kGameFlagLeaving) << "the replay waits for its phase";
    // The phase has changed; nothing was recorded here, so there is no replay to show.
    gRaceState.mPhase = eRacePhase::Replay;
    Step();
    EXPECT_TRUE(GameFlags & kGameFlagLeaving);
}

TEST_F(RaceEndFlowTest, APodiumInAQuickRacePlaysTheCutSceneThenTheReplayPhase)
{
    cRace race;
    TrackSpline spline;
    CompetitorBlock(0).mType.Set(int(eBikeType::Human));
    auto bike = std::make_unique<cRaceBike>(0, CompetitorBlock(0), nullptr, spline);
    bike->SetRules(race.mRules);
    bike->mProgress.mClassification = 2;
    race.mBikes.Add(std::move(bike));
    gRaceState.mRace = &race;

    GameFlags |= kGameFlagSessionOver;
    Settle();
    Step(MenuButton::kAccept);
    EXPECT_EQ(gRaceState.mPendingPhase, eRacePhase::PostRaceCutScene);
    EXPECT_FALSE(GameFlags & kGameFlagLeaving) << "the cut scene comes first";
    Settle();
    gRaceState.mPhase = eRacePhase::Replay; // the cut scene's phase has run its course
    Step();
    Step();
    EXPECT_TRUE(GameFlags & kGameFlagLeaving) << "no recording: the replay is passed over";
    gRaceState.mRace = nullptr;
}

TEST_F(RaceEndFlowTest, FourthPlaceGoesStraightFromTheResultsToTheReplayPhase)
{
    cRace race;
    TrackSpline spline;
    auto bike = std::make_unique<cRaceBike>(0, CompetitorBlock(0), nullptr, spline);
    bike->SetRules(race.mRules);
    bike->mProgress.mClassification = 3;
    race.mBikes.Add(std::move(bike));
    gRaceState.mRace = &race;

    GameFlags |= kGameFlagSessionOver;
    Settle();
    Step(MenuButton::kAccept);
    EXPECT_EQ(gRaceState.mPendingPhase, eRacePhase::Replay);
    gRaceState.mRace = nullptr;
}

TEST_F(RaceEndFlowTest, TheGridPhaseWaitsForTheScreenAndAcceptMovesTheRaceOn)
{
    gGameSettings.mMode.Set(int(eGameMode::KvRace));
    gRaceState.mPhase = eRacePhase::StartingGrid;
    ResetRaceScreens(false);
    Settle();
    EXPECT_TRUE(IsScreenShown(StartingGrid()));
    EXPECT_FALSE(gRaceState.mTransition.mActive) << "the phase waits while the grid shows";
    Step(MenuButton::kAccept);
    EXPECT_FALSE(IsScreenShown(StartingGrid()));
    EXPECT_TRUE(gRaceState.mTransition.mActive) << "closing the grid starts the phase fade";
}

TEST_F(RaceEndFlowTest, ARestartOrAGridSwitchedOffEndsThePhaseAtOnce)
{
    gGameSettings.mMode.Set(int(eGameMode::KvRace));
    gRaceState.mPhase = eRacePhase::StartingGrid;
    ResetRaceScreens(true);
    Step();
    EXPECT_FALSE(IsScreenShown(StartingGrid()));
    EXPECT_TRUE(gRaceState.mTransition.mActive);

    gRaceState.mTransition = {};
    gGameSettings.mMessages.mDisableGridOverlay.Set(true);
    ResetRaceScreens(false);
    Step();
    EXPECT_FALSE(IsScreenShown(StartingGrid()));
    EXPECT_TRUE(gRaceState.mTransition.mActive);
    gGameSettings.mMessages.mDisableGridOverlay.Set(false);
}

} // namespace
