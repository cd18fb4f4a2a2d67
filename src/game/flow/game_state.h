#pragma once
// The game's one current state, a pair of update and draw functions, and the way between states: every
// change goes through a loading sequence (see loading_sequence.h) that installs the next pair when the
// load work is done.
//
// The states whose owners live in other folders (attract, front end, race) are plugged in through
// sGameStates at start-up; one whose functions are left null cannot be entered.

#include <cstdint>

using GameStateFn = void (*)();

/// The current pair. A null update is skipped by the fixed-step runner; the draw function is also the
/// frame-draw callback of the renderer.
extern GameStateFn GameUpdateFn;
extern GameStateFn GameDrawFn;

struct sGameStates
{
    GameStateFn mStartupWork = nullptr; ///< Load work of the start-up state; null: GoToStartMode alone
    GameStateFn mLegalScreenDraw = nullptr;
    GameStateFn mStartAttract = nullptr; ///< Starts the attract sequence, which installs its own pair
    GameStateFn mFrontEndInit = nullptr;
    GameStateFn mFrontEndUpdate = nullptr;
    GameStateFn mFrontEndDraw = nullptr;
    GameStateFn mLoadRace = nullptr;
    GameStateFn mRaceUpdate = nullptr;
    GameStateFn mRaceDraw = nullptr;
    GameStateFn mUnloadRaceAudio = nullptr; ///< The sound manager's end of a race's sounds
};

void SetGameStates(const sGameStates& states);
const sGameStates& GameStates();

/// True when update is the race state's update function (and one is registered).
bool IsRaceUpdate(GameStateFn update);
bool IsFrontEndUpdate(GameStateFn update);

/// Installs a pair at once and hands the draw function to the renderer's frame draw.
void InstallGameState(GameStateFn update, GameStateFn draw);

/// Starts a loading sequence that runs work and then installs (update, draw). A second call while one
/// runs replaces what is pending.
void BeginLoading(GameStateFn work, GameStateFn update, GameStateFn draw);

/// The start-up state: the legal screen, drawn once at once, and work run on its first step.
void EnterStartupState(GameStateFn work);
void StartupUpdate();

/// Opens the game: the start-up state with the registered start-up work.
void ShowLegalScreens();

/// Leaves the start-up state by "main/start_mode": the attract sequence, the front end or a race. A
/// target that is not registered keeps the start-up state.
void GoToStartMode();

/// True once the game started straight into a race ("main/start_mode" game).
bool StartedStraightIntoRace();
/// The menus were entered: races from now on are set up by them.
void EndStraightStart();

/// The pending transition of the loading sequence.
struct sPendingState
{
    GameStateFn mWork = nullptr;
    GameStateFn mUpdate = nullptr;
    GameStateFn mDraw = nullptr;
};
const sPendingState& PendingState();
/// Runs the pending work once (it is cleared first, so a work that begins another load keeps that one).
void RunPendingWork();
/// Installs the pending pair and writes the flags word for it. A race is never installed without a bike:
/// with every grid slot off the game ends with the fatal-error report.
void InstallPendingState();

/// For load work that cannot finish: ends the game with the fatal-error report naming what is missing,
/// so that the next state is never installed half loaded.
[[noreturn]] void ReportLoadFailure(const char* missing);
