#pragma once
// The loading sequence between two game states, one state per 1/60 s step:
//   3  the screen comes up; nothing is drawn yet
//   4  the transition: cheats off, the game heap's level renewed, the screen's draw installed
//   5  a few steps of the screen, then the load work, run inside one step
//   6  the screen fades out
//   7  the pending pair is installed
// The loading screens themselves (their pictures, timings and hints) plug in through sLoadingScreens;
// without them the sequence runs the same steps and draws nothing.

#include "game/flow/game_state.h"

#include <cstdint>

enum class eLoadingScreen : uint8_t
{
    Chopper,   ///< The helicopter screen
    Bezier,    ///< The bezier-curve screen
    Telemetry, ///< The lap telemetry of the one local player
};

enum class eLoadingStep : uint8_t
{
    Idle = 0,
    Opening = 3,
    Transition = 4,
    Loading = 5,
    Closing = 6,
    Install = 7,
};

struct sLoadingScreens
{
    void (*mStart)(eLoadingScreen screen) = nullptr;       ///< Starts the chosen screen's animation
    GameStateFn (*mDraw)(eLoadingScreen screen) = nullptr; ///< The screen's draw function
    void (*mSetActive)(eLoadingScreen screen) = nullptr;   ///< Tells every screen which one is active
    void (*mClosed)(eLoadingScreen screen) = nullptr;      ///< The screen has gone: the next state draws
    void (*mResetHints)() = nullptr;                       ///< Restarts the hint ticker
    void (*mWorkDone)() = nullptr;       ///< After the load work: the screen's frame timing starts again
    void (*mPumpEvents)() = nullptr;     ///< The window's events, from frames drawn inside the load
    bool (*mTelemetryReady)() = nullptr; ///< Leaving a race: true when the telemetry screen has a lap to show
    float (*mFadeSecondsOf)(eLoadingScreen screen) = nullptr; ///< The screen's own fade-out time
    int mOpeningSteps = 2;                                    ///< Steps in state 3
    float mFadeSeconds = 0.25f;                               ///< Fade-out time in state 6, without mFadeSecondsOf
};

void SetLoadingScreens(const sLoadingScreens& screens);
const sLoadingScreens& LoadingScreens();

/// Chooses the screen and restarts the sequence at state 3.
void StartLoadingScreen(eLoadingScreen screen);
/// The update function of the loading state.
void LoadingUpdate();

eLoadingStep CurrentLoadingStep();
eLoadingScreen CurrentLoadingScreen();
/// The screen's fade, 1 while it is fully shown.
float LoadingScreenFade();

/// The transition step (state 4): cheats reset, archives kept open, the loader progress callback
/// installed, and the game heap's level popped (running its owners' release callbacks) and pushed again.
/// The only place where a state's heap level goes.
void EnterLoadingTransition();

/// The file library's fill hook while loading: at most 30 frames a second, each with the window's events
/// taken, then the hook it replaced. The frame's drawing must read no file.
void LoaderProgressCallback();
