#include "core/thread/worker_manager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "core/thread/frame_sync.h"
#include "core/thread/thread.h"

namespace
{

struct sRun
{
    int mFrame;
    uintptr_t mValue;
    std::thread::id mThread;
};

/// Jobs record what ran, in which frame and on which thread. The frame counter is written by the main
/// thread only while every worker is parked, so the workers read it without a race.
struct sJobLog
{
    std::mutex mMutex;
    std::vector<sRun> mRuns;
    int mFrame = 0;
};

void Record(uintptr_t log, uintptr_t value, uintptr_t)
{
    auto* jobs = reinterpret_cast<sJobLog*>(log);
    std::lock_guard<std::mutex> hold(jobs->mMutex);
    jobs->mRuns.push_back({jobs->mFrame, value, std::this_thread::get_id()});
}

int WorkerBody(Thread::cCallbackThread* thread)
{
    cFrameSync::Get()->SignalThreadInit(3);
    cWorkerManager::Get()->RunWorker(static_cast<int>(thread->GetUserValue()));
    return 0;
}

/// The game's set-up: a frame synchroniser, a worker manager and worker threads, ended as at shut-down.
class WorkerPoolTest : public ::testing::Test
{
protected:
    void AddWorkers(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            mThreads.push_back(std::make_unique<Thread::cCallbackThread>("Worker", WorkerBody, 0, 1, 0, i));
            sWorkerRecord record;
            record.mThread = mThreads.back().get();
            record.mWait = WorkerWaitForFrame;
            ASSERT_TRUE(mWorkers.AddWorker(record));
            ASSERT_TRUE(mSync.AddThreadHandle(record.mThread));
        }
        for (auto& thread : mThreads)
            thread->Start();
    }

    /// The end of one frame of the main loop.
    void EndFrame()
    {
        mSync.WaitUntilAllReady(mWorkers.GetActiveCount());
        ++mLog.mFrame;
        mWorkers.FlipJobLists();
        mSync.ReleaseWorkers(mWorkers.GetActiveCount());
    }

    sJob Job(uintptr_t value) { return sJob{Record, reinterpret_cast<uintptr_t>(&mLog), value, 0}; }

    std::vector<sRun> Runs()
    {
        std::lock_guard<std::mutex> hold(mLog.mMutex);
        return mLog.mRuns;
    }

    void TearDown() override
    {
        for (auto& thread : mThreads)
            thread->Terminate(0);
        mSync.WaitForThreads();
        mSync.ReleaseThreadHandles();
    }

    cFrameSync mSync;
    cWorkerManager mWorkers;
    std::vector<std::unique_ptr<Thread::cCallbackThread>> mThreads;
    sJobLog mLog;
};

TEST_F(WorkerPoolTest, JobsOfOneFrameRunOnTheWorkerDuringTheNextInOrder)
{
    AddWorkers(1);
    mSync.WaitThreadInit(3);
    for (uintptr_t value = 1; value <= 3; ++value)
        EXPECT_TRUE(mWorkers.AddJob(Job(value), -1));
    EndFrame(); // frame 0 ends: its jobs run during frame 1
    EndFrame();
    const std::vector<sRun> runs = Runs();
    ASSERT_EQ(runs.size(), 3u);
    for (size_t i = 0; i < runs.size(); ++i)
    {
        EXPECT_EQ(runs[i].mValue, i + 1);
        EXPECT_EQ(runs[i].mFrame, 1);
        EXPECT_NE(runs[i].mThread, std::this_thread::get_id());
    }
}

TEST_F(WorkerPoolTest, RoundRobinAlternatesBetweenWorkers)
{
    AddWorkers(2);
    for (uintptr_t value = 0; value < 4; ++value)
        EXPECT_TRUE(mWorkers.AddJob(Job(value), -1));
    EndFrame();
    EndFrame();
    std::vector<sRun> runs = Runs();
    ASSERT_EQ(runs.size(), 4u);
    std::thread::id byValue[4];
    for (const sRun& run : runs)
        byValue[run.mValue] = run.mThread;
    EXPECT_EQ(byValue[0], byValue[2]);
    EXPECT_EQ(byValue[1], byValue[3]);
    EXPECT_NE(byValue[0], byValue[1]);
}

TEST_F(WorkerPoolTest, FullListsAndBadIndicesRefuseJobs)
{
    AddWorkers(1);
    for (int i = 0; i < sJobList::kCapacity; ++i)
        EXPECT_TRUE(mWorkers.AddJob(Job(0), 0));
    EXPECT_FALSE(mWorkers.AddJob(Job(0), 0));
    EXPECT_FALSE(mWorkers.AddJob(Job(0), 1));
    mWorkers.ClearJobs(0);
    EXPECT_TRUE(mWorkers.AddJob(Job(0), 0));
    EndFrame();
    EndFrame();
    EXPECT_EQ(Runs().size(), 1u);
}

TEST_F(WorkerPoolTest, SuspendAtTheFlipDiscardsJobsUntilResumed)
{
    AddWorkers(1);
    EXPECT_TRUE(mWorkers.AddJob(Job(1), -1));
    mWorkers.RequestSuspend();
    EndFrame(); // the flip suspends the pool and drops the job
    EXPECT_EQ(mWorkers.GetActiveCount(), 0);
    EXPECT_FALSE(mWorkers.AddJob(Job(2), -1));
    EndFrame();
    EndFrame();
    EXPECT_TRUE(Runs().empty());

    mWorkers.ResumeAll();
    EXPECT_EQ(mWorkers.GetActiveCount(), 1);
    EXPECT_TRUE(mWorkers.AddJob(Job(3), -1));
    EndFrame();
    EndFrame();
    const std::vector<sRun> runs = Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].mValue, 3u);
}

TEST_F(WorkerPoolTest, ReleaseClearsTheReadyFlagsUntilTheNextBatchEnds)
{
    static std::atomic<bool> gate{false};
    gate = false;
    AddWorkers(1);
    mWorkers.AddJob(sJob{[](uintptr_t, uintptr_t, uintptr_t) {
                        while (!gate)
                            std::this_thread::yield();
                    }},
                    0);
    EndFrame();
    EXPECT_FALSE(mSync.AllReady(1)); // the worker is held inside its job
    gate = true;
    mSync.WaitUntilAllReady(1);
    EXPECT_TRUE(mSync.AllReady(1));
}

TEST(FrameSync, TransitionLetsAPausedWorkerThroughAndReleasesBoth)
{
    cFrameSync sync;
    std::atomic<bool> acknowledged{false};
    std::thread paused([&] {
        sync.EnterTransition();
        acknowledged = true;
        sync.AckTransition();
        sync.WaitForFrame(0);
    });
    std::thread other([&] { sync.WaitForFrame(1); });
    while (!sync.AllReady(2)) // during the transition: both threads are inside the hand-over
        std::this_thread::yield();
    sync.Transition();
    paused.join();
    other.join();
    EXPECT_TRUE(acknowledged);
    EXPECT_FALSE(sync.AllReady(2)); // the release cleared the ready flags
    EXPECT_EQ(sync.GetWaitingCount(), 0);
}

TEST(FrameSync, TableOfThreadHandlesRefusesTheEleventh)
{
    cFrameSync sync;
    std::vector<std::unique_ptr<Thread::cCallbackThread>> threads;
    for (int i = 0; i < cFrameSync::kMaxThreadHandles; ++i)
    {
        threads.push_back(std::make_unique<Thread::cCallbackThread>("Idle", nullptr));
        EXPECT_TRUE(sync.AddThreadHandle(threads.back().get()));
    }
    Thread::cCallbackThread extra("Extra", nullptr);
    EXPECT_FALSE(sync.AddThreadHandle(&extra));
    EXPECT_EQ(sync.GetThreadHandleCount(), cFrameSync::kMaxThreadHandles);
    EXPECT_EQ(cFrameSync::Get(), &sync);
}

TEST(WorkerManager, ThePoolHoldsFourWorkers)
{
    cWorkerManager workers;
    Thread::cCallbackThread thread("Idle", nullptr);
    sWorkerRecord record;
    record.mThread = &thread;
    for (int i = 0; i < cWorkerManager::kMaxWorkers; ++i)
        EXPECT_TRUE(workers.AddWorker(record));
    EXPECT_FALSE(workers.AddWorker(record));
    EXPECT_EQ(workers.GetWorkerCount(), cWorkerManager::kMaxWorkers);
    EXPECT_FALSE(cWorkerManager().AddJob(sJob{}, -1)); // no worker: nothing is taken
}

} // namespace
