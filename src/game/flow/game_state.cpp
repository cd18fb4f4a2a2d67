#include "game/flow/game_state.h"

#include "game/flow/cheats.h"
#include "game/flow/game_flags.h"
#include "game/flow/loading_sequence.h"
#include "game/settings/game_settings.h"
#include "game/settings/player_blocks.h"

#include "core/debug_output.h"
#include "core/fatal_error.h"
#include "game/flow/run_settings.h"
#include "render/legacy/legacy_device.h"
#include "storage/files/ves_error.h"

uint32_t GameFlags = 0;
uint32_t PreviousGameFlags = 0;
GameStateFn GameUpdateFn = nullptr;
GameStateFn GameDrawFn = nullptr;

namespace
{

sGameStates gStates;
sPendingState gPending;
bool gStraightIntoRace = false;

void DrawNothing() {}

void UnloadRaceAudio()
{
    if (gStates.mUnloadRaceAudio)
        gStates.mUnloadRaceAudio();
}

// The loading screen's kind from the flags and the mode.
eLoadingScreen ChooseLoadingScreen()
{
    const eGameMode mode = gGameSettings.Mode();
    if (GameFlags & (kGameFlagRace | kGameFlagQuitFromMenu))
    {
        // The telemetry screen shows the lap of the one local player, when the race kept one.
        const sLoadingScreens& screens = LoadingScreens();
        return screens.mTelemetryReady && screens.mTelemetryReady() ? eLoadingScreen::Telemetry
                                                                    : eLoadingScreen::Bezier;
    }
    if ((GameFlags & kGameFlagFrontEnd) || mode == eGameMode::SplitScreen)
        return eLoadingScreen::Chopper;
    // With no network session there is no lobby to come back to, so a start from nothing is the bezier.
    return eLoadingScreen::Bezier;
}

} // namespace

void SetGameFlagsWord(uint32_t flags)
{
    if (flags == GameFlags)
        return;
    PreviousGameFlags = GameFlags;
    GameFlags = flags;
}

void SetGameStates(const sGameStates& states)
{
    gStates = states;
}

const sGameStates& GameStates()
{
    return gStates;
}

bool IsRaceUpdate(GameStateFn update)
{
    return update && update == gStates.mRaceUpdate;
}

bool IsFrontEndUpdate(GameStateFn update)
{
    return update && update == gStates.mFrontEndUpdate;
}

void InstallGameState(GameStateFn update, GameStateFn draw)
{
    GameUpdateFn = update;
    GameDrawFn = draw;
    SetFrameDrawCallback(draw);
}

void BeginLoading(GameStateFn work, GameStateFn update, GameStateFn draw)
{
    UnloadRaceAudio();
    gPending = {work, update, draw};
    const eLoadingScreen screen = ChooseLoadingScreen();
    StartLoadingScreen(screen);
    InstallGameState(&LoadingUpdate, &DrawNothing);
    GameFlags = IsRaceUpdate(update) ? kGameFlagLoading | kGameFlagLoadingRace : kGameFlagLoading;
}

void EnterStartupState(GameStateFn work)
{
    UnloadRaceAudio();
    gPending = {work, nullptr, nullptr};
    InstallGameState(&StartupUpdate, gStates.mLegalScreenDraw);
    GameFlags = kGameFlagLoading;
    // The legal screen shows before the long first load.
    RenderFrame();
}

void StartupUpdate()
{
    // The start-up picture keeps fading in while the first load reads its files.
    VesSetFillHook(&LoaderProgressCallback);
    RunPendingWork();
    VesSetFillHook(nullptr);
}

void ShowLegalScreens()
{
    EnterStartupState(gStates.mStartupWork ? gStates.mStartupWork : &GoToStartMode);
}

void GoToStartMode()
{
    switch (StartMode())
    {
    case eStartMode::Frontend:
        if (gStates.mFrontEndUpdate)
            BeginLoading(gStates.mFrontEndInit, gStates.mFrontEndUpdate, gStates.mFrontEndDraw);
        else
            DebugPrintf("No front end in this build; staying at the start\n");
        break;
    case eStartMode::Game:
        gStraightIntoRace = true;
        if (gStates.mRaceUpdate)
            BeginLoading(gStates.mLoadRace, gStates.mRaceUpdate, gStates.mRaceDraw);
        else
            DebugPrintf("No race in this build; staying at the start\n");
        break;
    case eStartMode::Attract:
    default:
        if (gStates.mStartAttract)
            gStates.mStartAttract();
        else
            DebugPrintf("No attract sequence in this build; staying at the start\n");
        break;
    }
}

bool StartedStraightIntoRace()
{
    return gStraightIntoRace;
}

void EndStraightStart()
{
    gStraightIntoRace = false;
}

const sPendingState& PendingState()
{
    return gPending;
}

void RunPendingWork()
{
    GameStateFn work = gPending.mWork;
    gPending.mWork = nullptr;
    if (work)
        work();
}

bool AnyBikeOnTheGrid()
{
    for (int slot = 0; slot < kCompetitorSlots; ++slot)
        if (CompetitorBlock(slot).mType.Get() != eBikeType::Off)
            return true;
    return false;
}

void ReportLoadFailure(const char* missing)
{
    FatalErrorFormat("The game could not load: %s", missing);
}

void InstallPendingState()
{
    if (IsRaceUpdate(gPending.mUpdate) && !AnyBikeOnTheGrid())
        ReportLoadFailure("no bike on the grid (every gamedata/bike/N/type is off)");
    InstallGameState(gPending.mUpdate, gPending.mDraw);
    if (IsRaceUpdate(gPending.mUpdate))
    {
        GameFlags = kGameFlagRace;
        ApplyCheatsToRender();
    }
    else if (IsFrontEndUpdate(gPending.mUpdate))
        GameFlags = kGameFlagFrontEnd;
    else
        GameFlags = 0;
}
