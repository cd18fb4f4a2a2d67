#include "game/flow/fixed_step_runner.h"

#include "game/flow/game_state.h"

#include "core/debug_output.h"
#include "core/maths/random.h"
#include "core/thread/thread.h"
#include "game/flow/run_settings.h"
#include "tweak/tweak.h"

#include <algorithm>

int32_t GameStepCount = 0;

namespace
{

// How much of a wait for the next step is polled rather than slept.
constexpr double kSpinSeconds = 0.0015;

// The renderer's frame-grab switches, found by path: each frame then shows exactly one step.
bool IsGrabbingFrames()
{
    static TweakVariable* const grab = FindTweakVariable("renderer/kv_3D_screenshot/grab_frames");
    static TweakVariable* const preview = FindTweakVariable("renderer/kv_3D_screenshot/preview_frames");
    for (TweakVariable* variable : {grab, preview})
        if (auto* on = dynamic_cast<EnumTweakVariableWorker<bool>*>(variable); on && on->Value())
            return true;
    return false;
}

bool IsHalted()
{
    return !gRunSettings.mGo && gRunSettings.mStep == 0 && gRunSettings.mGrab == 0;
}

} // namespace

cFixedStepRunner::cFixedStepRunner(cPerformanceTimer& clock) : mClock(clock) {}

int64_t cFixedStepRunner::StepTicks() const
{
    // "run/speed" is clamped by its variable, but a zero here would stop time for ever.
    const float speed = gRunSettings.mSpeed > 0.01f ? gRunSettings.mSpeed : 0.01f;
    const int64_t ticks = int64_t(mClock.GetTicksPerStep() / speed);
    return ticks > 0 ? ticks : 1;
}

void cFixedStepRunner::ResetGameTime()
{
    mGameTime = mClock.ElapsedTicks();
}

void cFixedStepRunner::RunOneStep(bool& lastStep)
{
    if (gRunSettings.mUpdateInput && mHooks.mUpdateControllers)
        mHooks.mUpdateControllers();
    GameStateFn update = GameUpdateFn;
    if (update)
    {
        if (IsHalted())
        {
            if (IsRaceUpdate(update) && mHooks.mPausedRaceCameras)
                mHooks.mPausedRaceCameras();
        }
        else
        {
            ++GameStepCount;
            ++mLastFrame.mUpdates;
            update();
            if (gRunSettings.mStep != 0)
                gRunSettings.mStep = std::clamp(gRunSettings.mStep - 1, 0, 10000);
            else if (gRunSettings.mGrab != 0)
            {
                gRunSettings.mGrab = std::clamp(gRunSettings.mGrab - 1, 0, 1000);
                if (mHooks.mRequestScreenshot)
                    mHooks.mRequestScreenshot();
                lastStep = true;
            }
        }
    }
    if (GameUpdateFn != update)
        mLastFrame.mStateChanged = true;
}

void cFixedStepRunner::RunFixedSteps()
{
    mLastFrame = {};
    RandomState += uint64_t(int64_t(GameStepCount));
    const int64_t step = StepTicks();
    mLastFrame.mStartTime = mGameTime;

    int64_t now = 0;
    const int throttle = std::clamp(int(gRunSettings.mUpdateThrottle), 0, kMaxBacklogSteps);
    if (throttle > 0)
    {
        now = mClock.ElapsedTicks();
        mGameTime = now - throttle * step;
    }
    else
    {
        // Sleep through most of the wait, which frees the core for the loader threads, and poll only the
        // last stretch: a sleep to the step itself would overshoot it by the scheduler's granularity.
        now = mClock.ElapsedTicks();
        ++mLastFrame.mWaitPolls;
        const double tick = mClock.GetSecondsPerTick();
        const int64_t margin = tick > 0.0 ? int64_t(kSpinSeconds / tick) : 0;
        if (tick > 0.0 && now + margin < mGameTime)
            Thread::SleepCurrent(float(double(mGameTime - now - margin) * tick));
        while (now <= mGameTime)
        {
            now = mClock.ElapsedTicks();
            ++mLastFrame.mWaitPolls;
        }
    }
    if (now > mGameTime + kMaxBacklogSteps * step)
        mGameTime = now - kMaxBacklogSteps * step;

    int64_t target = now;
    if (IsGrabbingFrames())
        target = mGameTime + step;
    mLastFrame.mTarget = target;

    int64_t covered = 0;
    const GameStateFn frameUpdate = GameUpdateFn;
    for (;;)
    {
        bool lastStep = false;
        RunOneStep(lastStep);
        mGameTime += step;
        covered += step;
        if (mHooks.mSyncSound)
            mHooks.mSyncSound();
        ++mLastFrame.mSteps;
        if (mLastFrame.mStateChanged || lastStep || target <= mGameTime)
            break;
    }
    mLastFrame.mEndTime = mGameTime;

    if (IsRaceUpdate(frameUpdate) && !mLastFrame.mStateChanged && mHooks.mPostFrameJobs)
    {
        const bool running = gRunSettings.mGo || gRunSettings.mStep != 0 || gRunSettings.mGrab != 0;
        mHooks.mPostFrameJobs(float(covered) * mClock.GetSecondsPerTick(), running);
    }
    if (gRunSettings.mPrintUpdateDiagnostics)
        DebugPrintf("steps %d, waits %lld, %.4f s, time %lld, target %lld, end %lld, advance %lld\n", mLastFrame.mSteps,
                    (long long)mLastFrame.mWaitPolls, double(float(covered) * mClock.GetSecondsPerTick()),
                    (long long)mLastFrame.mStartTime, (long long)mLastFrame.mTarget, (long long)mLastFrame.mEndTime,
                    (long long)(mLastFrame.mEndTime - mLastFrame.mStartTime));
}

cFixedStepRunner& GameStepRunner()
{
    static cFixedStepRunner runner(GameClock());
    return runner;
}

void RunFixedSteps()
{
    GameStepRunner().RunFixedSteps();
}
