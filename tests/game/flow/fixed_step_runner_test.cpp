#include "game/flow/fixed_step_runner.h"
#include "game/flow/game_state.h"

#include "game/flow/run_settings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

namespace
{

// A clock of 60000 counts a second, so one step is 1000 counts; every read moves it on by mPerRead.
struct sFakeClock
{
    static inline int64_t mNow = 0;
    static inline int64_t mPerRead = 0;
    static int64_t Read()
    {
        mNow += mPerRead;
        return mNow;
    }
};

int gUpdates = 0;
int gControllerUpdates = 0;
int gSoundSyncs = 0;
int gPausedCameras = 0;
int gScreenshots = 0;
int gFrameJobs = 0;
float gFrameSeconds = 0.0f;
bool gFrameRunning = false;

void CountingUpdate()
{
    ++gUpdates;
}
void RaceUpdateStub()
{
    ++gUpdates;
}
void OtherUpdate() {}
void ChangingUpdate()
{
    ++gUpdates;
    GameUpdateFn = &OtherUpdate;
}

class FixedStepRunnerTest : public testing::Test
{
protected:
    FixedStepRunnerTest() : mTimer(sCounterSource{&sFakeClock::Read, 60000}), mRunner(mTimer) {}

    void SetUp() override
    {
        mSavedRun = gRunSettings;
        mSavedUpdate = GameUpdateFn;
        mSavedStates = GameStates();
        gRunSettings = sRunSettings{};
        gUpdates = gControllerUpdates = gSoundSyncs = gPausedCameras = gScreenshots = gFrameJobs = 0;
        sFakeClock::mPerRead = 0;
        sFakeClock::mNow = 0;
        mTimer.Restart();
        mRunner.ResetGameTime();
        sStepHooks hooks;
        hooks.mUpdateControllers = [] { ++gControllerUpdates; };
        hooks.mSyncSound = [] { ++gSoundSyncs; };
        hooks.mPausedRaceCameras = [] { ++gPausedCameras; };
        hooks.mRequestScreenshot = [] { ++gScreenshots; };
        hooks.mPostFrameJobs = [](float seconds, bool running) {
            ++gFrameJobs;
            gFrameSeconds = seconds;
            gFrameRunning = running;
        };
        mRunner.SetHooks(hooks);
        sGameStates states;
        states.mRaceUpdate = &RaceUpdateStub;
        SetGameStates(states);
        GameUpdateFn = &CountingUpdate;
    }
    void TearDown() override
    {
        gRunSettings = mSavedRun;
        GameUpdateFn = mSavedUpdate;
        SetGameStates(mSavedStates);
    }

    // One frame after `ticks` counts of real time.
    int Frame(int64_t ticks)
    {
        sFakeClock::mNow += ticks;
        mRunner.RunFixedSteps();
        return mRunner.LastFrame().mSteps;
    }

    cPerformanceTimer mTimer;
    cFixedStepRunner mRunner;
    sRunSettings mSavedRun;
    GameStateFn mSavedUpdate = nullptr;
    sGameStates mSavedStates;
};

TEST_F(FixedStepRunnerTest, StepsFollowRealTimeAndTheSpeed)
{
    ASSERT_EQ(mRunner.StepTicks(), 1000);
    EXPECT_EQ(Frame(3000), 3);
    EXPECT_EQ(Frame(1500), 2) << "a part of a step is run ahead";
    EXPECT_EQ(Frame(1000), 1);
    EXPECT_EQ(gUpdates, 6);
    EXPECT_EQ(gControllerUpdates, 6) << "controllers are read once per step";
    EXPECT_EQ(gSoundSyncs, 6);

    gRunSettings.mSpeed = 0.5f;
    EXPECT_EQ(mRunner.StepTicks(), 2000);
    EXPECT_EQ(Frame(6000), 3);
    gRunSettings.mSpeed = 2.0f;
    EXPECT_EQ(Frame(2000), 3);

    gRunSettings.mUpdateInput = false;
    Frame(1000);
    EXPECT_EQ(gControllerUpdates, 12);
}

TEST_F(FixedStepRunnerTest, BacklogIsCappedAtSixSteps)
{
    EXPECT_EQ(Frame(600000), 6) << "ten seconds in the background";
    EXPECT_EQ(mRunner.GameTime(), sFakeClock::mNow);
    EXPECT_EQ(Frame(1000), 1);
}

TEST_F(FixedStepRunnerTest, ThrottleRunsExactlyThatManyStepsWithoutWaiting)
{
    gRunSettings.mUpdateThrottle = 2;
    EXPECT_EQ(Frame(0), 2);
    EXPECT_EQ(Frame(50000), 2);
    EXPECT_EQ(Frame(1), 2);
    EXPECT_EQ(gUpdates, 6);
    EXPECT_EQ(mRunner.LastFrame().mWaitPolls, 0);
}

TEST_F(FixedStepRunnerTest, WithoutThrottleAFrameWaitsForItsStep)
{
    EXPECT_EQ(Frame(500), 1);
    sFakeClock::mPerRead = 100;
    EXPECT_EQ(Frame(0), 1);
    EXPECT_EQ(mRunner.LastFrame().mWaitPolls, 6) << "polls until the clock passes game time";
}

TEST_F(FixedStepRunnerTest, OnTheSystemClockTheWaitSleepsInsteadOfPolling)
{
    cPerformanceTimer clock;
    cFixedStepRunner runner(clock);
    runner.ResetGameTime();
    runner.RunFixedSteps(); // game time is now up to a step ahead of the clock
    const double tick = clock.GetSecondsPerTick();
    // What the frames owe: how far game time stands ahead of the clock as each one starts. A loaded machine
    // may hold the test up so long that a frame owes nothing and catches up instead, so frames run until
    // about three steps of waiting are owed.
    double owed = 0.0;
    const auto wallStart = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    for (int frame = 0; frame < 200 && owed < 0.05; ++frame)
    {
        const int64_t ahead = runner.LastFrame().mEndTime - clock.ElapsedTicks();
        runner.RunFixedSteps();
        EXPECT_GE(runner.LastFrame().mSteps, 1) << "each frame runs at least its step";
        if (ahead > 0)
            owed += double(ahead) * tick;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double cpu = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    ASSERT_GE(owed, 0.05);
    EXPECT_GE(wall, owed * 0.99) << "each frame waits until the clock passes its game time";
    EXPECT_LT(cpu, owed / 2) << "a polled wait would take the whole wall time of the core";
}

TEST_F(FixedStepRunnerTest, HaltedGameKeepsTimeSoundAndRaceCamerasGoing)
{
    gRunSettings.mGo = false;
    EXPECT_EQ(Frame(2000), 2);
    EXPECT_EQ(gUpdates, 0);
    EXPECT_EQ(gSoundSyncs, 2);
    EXPECT_EQ(gPausedCameras, 0) << "only the race's cameras";

    GameUpdateFn = &RaceUpdateStub;
    Frame(1000);
    EXPECT_EQ(gPausedCameras, 1);
    EXPECT_EQ(gFrameJobs, 1);
    EXPECT_FALSE(gFrameRunning);

    gRunSettings.mStep = 3;
    Frame(5000);
    EXPECT_EQ(gUpdates, 3) << "run/step lets exactly three updates through";
    EXPECT_EQ(gRunSettings.mStep, 0);
}

TEST_F(FixedStepRunnerTest, GrabRunsOneStepPerFrameAndRequestsAPictureOfEach)
{
    gRunSettings.mGrab = 5;
    for (int frame = 0; frame < 5; ++frame)
        EXPECT_EQ(Frame(4000), 1);
    EXPECT_EQ(gScreenshots, 5);
    EXPECT_EQ(gRunSettings.mGrab, 0);
    Frame(1000);
    EXPECT_EQ(gScreenshots, 5);
}

TEST_F(FixedStepRunnerTest, StateChangeEndsTheFrameWithoutFrameJobs)
{
    GameUpdateFn = &RaceUpdateStub;
    EXPECT_EQ(Frame(3000), 3);
    EXPECT_EQ(gFrameJobs, 1);
    EXPECT_NEAR(gFrameSeconds, 3.0f / 60.0f, 1e-5f);

    sGameStates states;
    states.mRaceUpdate = &ChangingUpdate;
    SetGameStates(states);
    GameUpdateFn = &ChangingUpdate;
    EXPECT_EQ(Frame(3000), 1);
    EXPECT_TRUE(mRunner.LastFrame().mStateChanged);
    EXPECT_EQ(gFrameJobs, 1);
}

TEST_F(FixedStepRunnerTest, NoUpdateFunctionStillAdvancesTime)
{
    GameUpdateFn = nullptr;
    const int32_t before = GameStepCount;
    EXPECT_EQ(Frame(2000), 2);
    EXPECT_EQ(GameStepCount, before);
    EXPECT_EQ(gSoundSyncs, 2);
}

} // namespace
