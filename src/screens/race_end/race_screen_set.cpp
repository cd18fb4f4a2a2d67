#include "screens/race_end/race_screen_set.h"

#include "screens/framework/screen_stack.h"
#include "screens/multiplayer/waiting_for_players_screen.h"
#include "screens/race_end/champ_standings_screen.h"
#include "screens/race_end/projected_times.h"
#include "screens/race_end/race_results_screen.h"
#include "screens/race_end/race_small_screens.h"
#include "screens/race_end/replay_name.h"
#include "screens/race_end/starting_grid_screen.h"
#include "screens/race_end/weekend_steps.h"
#include "screens/replay/replay_panel.h"

#include "game/flow/game_flags.h"
#include "game/race/race_phases.h"
#include "game/race/race_state.h"
#include "game/settings/game_settings.h"
#include "tweak/tweak.h"

#include "core/debug_output.h"

#include <algorithm>

namespace
{

// Final positions count from 0: the first three are the podium.
constexpr int32_t kLastPodiumPlace = 2;

struct sRaceScreenTuning
{
    FloatTweakVariable mFadeRate{0.1f, "overlays/fade_rate", 0.0f, 1.0f};
};
sRaceScreenTuning gTuning;

// Never reset: the HUD comes back in from wherever the last race left it.
float gHudFade = 1.0f;
int32_t gSessionNumber = 0;
// The session's end has asked for the replay phase: the replay starts behind the swipe, once the
// phase has changed.
bool gAwaitingReplayPhase = false;
bool gStartingGridDue = false;      ///< The session's first start has not shown its grid yet
bool gWaitingForPlayersDue = false; ///< A session start has not asked for the network's waiting screen yet

bool AnyLayerShown()
{
    for (int32_t layer = 0; layer < ScreenLayer::kCount; ++layer)
        if (GetLayerScreen(layer))
            return true;
    return false;
}

void FollowDimmingScreens()
{
    Screen* overlay = BackgroundOverlay();
    if (!overlay)
        return;
    if (FindLayerWithScreenFlags(ScreenFlags::kDimsRace, false))
    {
        if (!GetLayerScreen(ScreenLayer::kBackground))
            ShowScreen(overlay, nullptr, -1, ScreenLayer::kOwn, true, false);
    }
    else if (GetLayerScreen(ScreenLayer::kBackground) == overlay)
        CloseScreen(overlay);
}

void MoveHudFade()
{
    const bool hide = FindLayerWithScreenFlags(ScreenFlags::kHidesHud, true) ||
                      (GameFlags & (kGameFlagLeaving | kGameFlagCutScene)) != 0;
    const float rate = gTuning.mFadeRate.Value();
    gHudFade = std::clamp(hide ? gHudFade - rate : gHudFade + rate, 0.0f, 1.0f);
}

bool IsPodium(const cRace& race)
{
    return race.mBikes.Count() > 0 && race.mBikes.Bike(0).mProgress.mClassification <= kLastPodiumPlace;
}

void LeaveBehindQuittingScreen()
{
    GameFlags |= kGameFlagLeaving;
    ShowGameQuitting();
}

// The last step of a session's end: its replay when the race keeps one, else the way out.
void ReplayOrLeave(bool requestPhase)
{
    if (!gGameSettings.mStoreReplay.Value())
    {
        LeaveBehindQuittingScreen();
        return;
    }
    if (requestPhase)
        RequestRacePhase(eRacePhase::Replay, true);
    gAwaitingReplayPhase = true;
}

void StartRaceEndReplay()
{
    if (!gAwaitingReplayPhase || gRaceState.mPhase < eRacePhase::Replay)
        return;
    gAwaitingReplayPhase = false;
    // A race that recorded nothing has no replay to show.
    if (!ShowReplayPanel(eReplayPanelUse::RaceEnd))
        LeaveBehindQuittingScreen();
}

// The starting-grid phase lasts as long as its screen. A restart, a grid switched off or a demo (which times
// the phase itself) skips the screen, and the phase then ends at once.
void FollowStartingGrid()
{
    if (gRaceState.mPhase != eRacePhase::StartingGrid || gGameSettings.Mode() == eGameMode::Demo ||
        gRaceState.mTransition.mActive || (GameFlags & kGameFlagLeaving))
        return;
    StartingGridScreen* grid = StartingGrid();
    if (grid && IsScreenShown(grid))
        return;
    if (!gStartingGridDue || !grid || gGameSettings.mMessages.mDisableGridOverlay.Value())
    {
        StartPhaseFade();
        return;
    }
    gStartingGridDue = false;
    ShowStartingGrid();
}

} // namespace

float HudFadeLevel()
{
    return gHudFade;
}

int32_t RaceSessionNumber()
{
    return gSessionNumber;
}

void ResetRaceScreens(bool restart)
{
    ++gSessionNumber;
    gAwaitingReplayPhase = false;
    gStartingGridDue = !restart;
    for (int32_t layer = 0; layer < ScreenLayer::kCount; ++layer)
        if (GetLayerScreen(layer))
            CloseScreenLayer(layer, false);
    BuildDefaultReplayName();
    // A race between machines first waits for everyone at its waiting screen, which leads on to the lights.
    // The first reset of a load comes before the race's screens exist: the screen is shown by the first
    // update.
    gWaitingForPlayersDue = true;
}

void UpdateRaceScreens()
{
    if (gWaitingForPlayersDue)
    {
        gWaitingForPlayersDue = false;
        if (ShowWaitingForPlayersIfNetworked())
            gStartingGridDue = false;
    }
    if ((GameFlags & kGameFlagSessionOver) && !(GameFlags & (kGameFlagLeaving | kGameFlagCutScene)) && !AnyLayerShown())
        ShowEndOfSessionScreen();
    StartRaceEndReplay();
    FollowStartingGrid();
    FollowDimmingScreens();
    MoveHudFade();
}

void ShowEndOfSessionScreen()
{
    switch (gGameSettings.Mode())
    {
    case eGameMode::QuickRace: ShowRaceResultsThenEnd(); break;
    case eGameMode::SplitScreen:
    case eGameMode::Lan:
    case eGameMode::Live: ShowMultiplayerSessionEnd(); break;
    case eGameMode::KvQualify:
    case eGameMode::KvRace:
    case eGameMode::ExQualify:
    case eGameMode::ExRace:
        if (RunningSeason().mActive)
        {
            ShowSeasonSessionEnd();
            break;
        }
        // A weekend session begun from the settings runs on until it is quit.
        break;
    case eGameMode::Practice:
    case eGameMode::Preview:
    case eGameMode::Training:
        // A weekend session ends through the front end's own screens; begun from the settings, it runs on
        // until it is quit.
        break;
    default: EndRaceSessionNow(); break;
    }
}

void ShowRaceResultsThenEnd()
{
    ShowRaceResults(&EndRaceSession);
}

void ShowMultiplayerSessionEnd()
{
    // With the championship scoring the session ends on the qualifying monitor.
    if (gGameSettings.mScoringMode.Get() == eScoringMode::Championship)
    {
        ShowQualifyMonitorOrEnd();
        return;
    }
    ShowRaceResults(&EndRaceSession);
}

void ShowSeasonSessionEnd()
{
    if (RunningSeason().mKind == eSeasonKind::Championship)
        ShowSessionEndScreens();
    else
        ShowWeekendSessionEnd();
}

void ShowWeekendSessionEnd()
{
    const eGameMode mode = gGameSettings.Mode();
    if (mode == eGameMode::KvRace || mode == eGameMode::ExRace)
        ShowRaceResults(&OnRaceResultsClosed);
    else if (mode == eGameMode::KvQualify || mode == eGameMode::ExQualify)
        ShowQualifyMonitorOrEnd();
}

void OnRaceResultsClosed(sScreenData& data, int32_t result)
{
    cRace* race = CurrentRace();
    if (race)
        ProjectUnfinishedRaceTimes(*race);
    // Without a season's record the weekend goes no further than these results.
    if (!race || !RunningSeasonRecord())
    {
        EndRaceSession(data, result);
        return;
    }
    AwardSeasonRace(*race);
    ShowChampStandings(&EndRaceSession);
}

void EndRaceSession(sScreenData&, int32_t)
{
    const cRace* race = CurrentRace();
    if (race)
        ApplySeasonQualifying(*race);
    const eGameMode mode = gGameSettings.Mode();
    if (race && (mode == eGameMode::QuickRace || mode == eGameMode::KvRace) && IsPodium(*race))
    {
        RequestRacePhase(eRacePhase::PostRaceCutScene, true);
        ShowCutScene(&OnPostRaceCutSceneClosed);
        return;
    }
    ReplayOrLeave(true);
}

void EndRaceSessionNow()
{
    sScreenData none;
    EndRaceSession(none, 0);
}

void OnPostRaceCutSceneClosed(sScreenData&, int32_t)
{
    // The cut scene's own transition leads on to the replay phase.
    ReplayOrLeave(false);
}

void RestartRaceFromScreens()
{
    DebugPrintf("The race restarts\n");
    GameFlags |= kGameFlagRestart | kGameFlagLeaving;
    ShowGameQuitting();
}
