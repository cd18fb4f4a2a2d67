#pragma once

/// What one idle-time frame runs, in this order; an entry left null is skipped.
struct sFrameSteps
{
    void (*mRunFixedSteps)() = nullptr;
    void (*mMouseTrap)(float seconds) = nullptr;
    void (*mUpdateParticles)() = nullptr;
    void (*mDrawFrame)() = nullptr;
    /// Run each time the loop wakes in the background, where no frame runs: what must go on regardless.
    void (*mBackground)() = nullptr;

    bool IsEmpty() const { return !mRunFixedSteps && !mMouseTrap && !mUpdateParticles && !mDrawFrame; }
};

/// Runs the window's events and, whenever none is waiting while the game has the focus, one frame.
/// Returns the code of the Quit that ended it.
int RunMessageLoop(const sFrameSteps& steps);

/// One frame, as the loop runs it.
void RunFrame(const sFrameSteps& steps);

/// The window's events for a frame drawn inside a load: input and focus are taken at once; closing the
/// window and quitting wait in the queue until the load is over.
void PumpEventsDuringLoad();
