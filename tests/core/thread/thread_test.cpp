#include "core/thread/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/thread/event.h"
#include "core/thread/mutex.h"

namespace
{

using namespace std::chrono_literals;

/// Runs until asked to stop, sleeping until woken; counts its wake-ups.
class cSleeper : public Thread::cThread
{
public:
    explicit cSleeper(float seconds) : cThread("Sleeper"), mSeconds(seconds) {}
    ~cSleeper() override { StopAndJoin(); }

    std::atomic<int> mWakeUps{0};
    std::atomic<bool> mRunning{false};
    std::atomic<Thread::cThread*> mSeenCurrent{nullptr};

protected:
    int Run() override
    {
        mSeenCurrent = Thread::GetCurrent();
        mRunning = true;
        while (!StopRequested())
        {
            Sleep(mSeconds);
            ++mWakeUps;
        }
        return 5;
    }

private:
    float mSeconds;
};

void WaitFor(const std::atomic<int>& value, int atLeast)
{
    while (value.load() < atLeast)
        std::this_thread::yield();
}

TEST(Thread, StartsOnceAndKnowsItself)
{
    cSleeper thread(-1.0f);
    EXPECT_FALSE(thread.IsStarted());
    EXPECT_TRUE(thread.Start());
    EXPECT_FALSE(thread.Start());
    while (!thread.mRunning)
        std::this_thread::yield();
    EXPECT_EQ(thread.mSeenCurrent.load(), &thread);
    EXPECT_STREQ(thread.GetName(), "Sleeper");
    EXPECT_TRUE(thread.Terminate(9));
    EXPECT_EQ(thread.Join(), 9); // the code given to Terminate
    EXPECT_FALSE(thread.IsStarted());
    EXPECT_FALSE(thread.Terminate(0));
}

TEST(Thread, WakeEndsAnUntimedOrLongSleep)
{
    for (const float seconds : {-1.0f, 600.0f})
    {
        cSleeper thread(seconds);
        thread.Start();
        while (!thread.mRunning)
            std::this_thread::yield();
        std::this_thread::sleep_for(20ms);
        EXPECT_EQ(thread.mWakeUps.load(), 0);
        thread.Wake();
        WaitFor(thread.mWakeUps, 1);
        thread.Wake(); // the next sleep waits afresh and is woken again
        WaitFor(thread.mWakeUps, 2);
    }
}

TEST(Thread, TimedSleepEndsWithoutWake)
{
    cSleeper thread(0.01f);
    thread.Start();
    WaitFor(thread.mWakeUps, 3);
}

/// Decides to sleep only after the main thread has woken it: the wake must not be lost.
class cLateSleeper : public Thread::cThread
{
public:
    cLateSleeper() : cThread("LateSleeper") {}
    ~cLateSleeper() override { StopAndJoin(); }
    Thread::cEvent mWoken;
    std::atomic<bool> mSlept{false};

protected:
    int Run() override
    {
        mWoken.Wait();
        Sleep(-1.0f);
        mSlept = true;
        return 0;
    }
};

TEST(Thread, WakeBeforeSleepIsNotLost)
{
    cLateSleeper thread;
    thread.Start();
    thread.Wake();
    thread.mWoken.Set();
    EXPECT_EQ(thread.Join(), 0);
    EXPECT_TRUE(thread.mSlept);
}

TEST(Thread, JoinOnAFinishedThreadGivesItsCodeAtOnce)
{
    Thread::cCallbackThread thread(
        "Quick", [](Thread::cCallbackThread* self) { return static_cast<int>(self->GetUserValue()); }, 0, 0, 0, 42);
    EXPECT_EQ(thread.Join(), 0); // never started: nothing to wait for
    thread.Start();
    EXPECT_EQ(thread.Join(), 42);
    EXPECT_EQ(thread.Join(), 42);
    EXPECT_TRUE(thread.Start()); // a thread that has ended may run again
    EXPECT_EQ(thread.Join(), 42);
}

TEST(Thread, SuspendParksTheThreadAtItsParkPoint)
{
    static std::atomic<int> rounds{0};
    rounds = 0;
    Thread::cCallbackThread thread("Parker", [](Thread::cCallbackThread* self) {
        while (!self->StopRequested())
        {
            self->ParkWhileSuspended();
            ++rounds;
            std::this_thread::yield();
        }
        return 0;
    });
    thread.Suspend();
    thread.Start();
    std::this_thread::sleep_for(20ms);
    EXPECT_LE(rounds.load(), 1); // it may have passed the park point once stop was not asked
    thread.Resume();
    WaitFor(rounds, 10);
    thread.Suspend();
    thread.Terminate(0); // a stop request also frees a parked thread
    EXPECT_EQ(thread.Join(), 0);
}

TEST(Thread, CurrentIsNullOffThreadObjects)
{
    EXPECT_EQ(Thread::GetCurrent(), nullptr);
    EXPECT_EQ(Thread::GetCurrentPriority(), 0);
    Thread::SleepCurrent(-1.0f); // returns: nothing could wake it
    Thread::SleepCurrent(0.001f);
}

TEST(Thread, OrdinalsCountLiveThreadObjects)
{
    const int live = Thread::GetLiveThreadCount();
    {
        cSleeper first(-1.0f);
        cSleeper second(-1.0f);
        EXPECT_EQ(first.GetOrdinal(), live);
        EXPECT_EQ(second.GetOrdinal(), live + 1);
        EXPECT_EQ(Thread::GetLiveThreadCount(), live + 2);
    }
    EXPECT_EQ(Thread::GetLiveThreadCount(), live);
}

TEST(Thread, SettingsAreRecorded)
{
    Thread::cCallbackThread thread(std::string(70, 'x').c_str(), nullptr, 0x3000, 1);
    EXPECT_STREQ(thread.GetName(), ""); // too long to be copied
    EXPECT_EQ(thread.GetStackSize(), 0x3000u);
    EXPECT_EQ(thread.GetPriority(), 1);
    thread.SetAffinity(35);
    EXPECT_EQ(thread.GetProcessor(), 3);
}

TEST(Mutex, LockReportsWhetherTheFirstTrySucceeded)
{
    Thread::cMutex mutex;
    mutex.Init("Test");
    EXPECT_TRUE(mutex.Lock(true));
    EXPECT_TRUE(mutex.Lock(false)); // re-entrant
    std::atomic<int> result{-1};
    std::thread other([&] {
        result = mutex.Lock(false) ? 1 : 0;
        const bool first = mutex.Lock(true); // waits until the main thread lets go
        mutex.Unlock();
        result = result * 10 + (first ? 1 : 0);
    });
    while (result.load() == -1)
        std::this_thread::yield();
    EXPECT_EQ(result.load(), 0);
    mutex.Unlock();
    mutex.Unlock();
    other.join();
    EXPECT_EQ(result.load(), 0); // the wait succeeded, but not at the first try
    mutex.Shutdown();
}

} // namespace
