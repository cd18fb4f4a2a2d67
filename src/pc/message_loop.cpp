#include "pc/message_loop.h"

#include "game/flow/fixed_step_runner.h"
#include "pc/game_window.h"
#include "pc/text_input.h"
#include "tweak/debug_console.h"

namespace
{
constexpr int kBackgroundTimerMs = 100; // how often the background wakes, for the network
constexpr int kIdleWaitMs = 16;         // with nothing to run, a frame's time is spent waiting for events
constexpr float kMouseTrapSeconds = 0.02f;
// The window procedure's work, and on regaining the focus the game clock's reference moves to now, so
// that the time in the background is not caught up.
bool HandleEvent(const Platform::sEvent& event, int& quitCode)
{
    if (event.mKind == Platform::eEventKind::FocusGained)
        GameStepRunner().ResetGameTime();
    return HandleWindowEvent(event, quitCode);
}

} // namespace

void RunFrame(const sFrameSteps& steps)
{
    if (steps.mRunFixedSteps)
        steps.mRunFixedSteps();
    if (steps.mMouseTrap)
        steps.mMouseTrap(kMouseTrapSeconds);
    if (steps.mUpdateParticles)
        steps.mUpdateParticles();
    if (steps.mDrawFrame)
        steps.mDrawFrame();
    if (FocusGraceFrames > 0)
        --FocusGraceFrames;
    // Alt and F4 as the keyboard device saw them, for when the window's own key events missed them.
    if (KeyTable[kGameKeyAlt] && KeyTable[kGameKeyF4])
    {
        SaveWindowPosition();
        Platform::PostCloseRequest();
    }
}

void PumpEventsDuringLoad()
{
    Platform::sEvent event;
    int quitCode = 0;
    bool quit = false, close = false;
    while (Platform::PollEvent(event))
    {
        // The load goes on with the window and the device it started with.
        if (event.mKind == Platform::eEventKind::Quit)
        {
            quit = true;
            quitCode = event.mQuitCode;
            break;
        }
        if (event.mKind == Platform::eEventKind::CloseRequested)
        {
            close = true;
            break;
        }
        HandleEvent(event, quitCode);
    }
    if (close)
        Platform::PostCloseRequest();
    if (quit)
        Platform::PostQuit(quitCode);
}

int RunMessageLoop(const sFrameSteps& steps)
{
    int quitCode = 0;
    Platform::sEvent event;
    for (;;)
    {
        if (HasFocus || FocusGraceFrames)
        {
            if (Platform::PollEvent(event))
            {
                if (HandleEvent(event, quitCode))
                    return quitCode;
                continue;
            }
            if (steps.IsEmpty())
            {
                if (Platform::WaitEvent(event, kIdleWaitMs) && HandleEvent(event, quitCode))
                    return quitCode;
            }
            RunFrame(steps);
            // Console lines run between frames, on this thread, so they never race the game.
            TweakVar::PollConsole();
            continue;
        }
        // In the background: sleep until an event or the timer, then keep what must not stop going.
        if (Platform::WaitEvent(event, kBackgroundTimerMs) && HandleEvent(event, quitCode))
            return quitCode;
        if (steps.mBackground)
            steps.mBackground();
        TweakVar::PollConsole();
    }
}
