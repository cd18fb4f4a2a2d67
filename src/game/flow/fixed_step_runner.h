#pragma once
// The fixed-step runner: game time advances in steps of 1/60 s (divided by "run/speed") whatever the
// frame rate. Once per frame it works out how many steps are due, calls the current state's update once
// per step and hands the audio a snapshot after each; it never runs more than 6 steps of backlog.

#include "core/thread/performance_timer.h"

#include <cstdint>

/// What a step calls besides the state's update; an entry left null is skipped.
struct sStepHooks
{
    void (*mUpdateControllers)() = nullptr;                        ///< Before each step, while "run/update_input" is on
    void (*mSyncSound)() = nullptr;                                ///< After each step, also when halted
    void (*mPausedRaceCameras)() = nullptr;                        ///< A halted race's cameras, per step
    void (*mPostFrameJobs)(float seconds, bool running) = nullptr; ///< After a race frame's steps
    void (*mRequestScreenshot)() = nullptr;                        ///< Each "run/grab" step
};

/// One frame's figures, for the diagnostics line and for tests.
struct sFrameReport
{
    int mSteps = 0;         ///< Passes of the step loop
    int mUpdates = 0;       ///< Update calls among them
    int64_t mWaitPolls = 0; ///< Clock polls while waiting for a step to be due
    bool mStateChanged = false;
    int64_t mStartTime = 0; ///< Game time when the frame began, in counter ticks
    int64_t mTarget = 0;
    int64_t mEndTime = 0;
};

class cFixedStepRunner
{
public:
    static constexpr int kMaxBacklogSteps = 6;

    explicit cFixedStepRunner(cPerformanceTimer& clock);

    void SetHooks(const sStepHooks& hooks) { mHooks = hooks; }
    const sStepHooks& Hooks() const { return mHooks; }

    /// Runs the steps due this frame.
    void RunFixedSteps();
    /// Game time becomes now, so that the time spent until here is not caught up.
    void ResetGameTime();

    int64_t GameTime() const { return mGameTime; }
    /// The step length in counter ticks at the current speed.
    int64_t StepTicks() const;
    const sFrameReport& LastFrame() const { return mLastFrame; }

private:
    void RunOneStep(bool& lastStep);

    cPerformanceTimer& mClock;
    sStepHooks mHooks;
    int64_t mGameTime = 0;
    sFrameReport mLastFrame;
};

/// The game's runner, on the game clock.
cFixedStepRunner& GameStepRunner();

/// Update calls since the start; many parts use it as a clock in steps.
extern int32_t GameStepCount;

/// The update half of an idle-time frame, as the message loop calls it.
void RunFixedSteps();
