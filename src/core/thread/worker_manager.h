#pragma once
// The pool of worker threads that run in lock-step with the frames. During frame k the main thread posts
// jobs into each worker's filling list; at the end of the frame, with every worker parked in the frame
// hand-over, it flips the lists, and the workers run frame k's jobs during frame k + 1.

#include <atomic>
#include <cstdint>

#include "core/thread/mutex.h"

namespace Thread
{
class cCallbackThread;
}

/// One piece of work: function(a1, a2, a3). The arguments are pointer-sized, so they may carry pointers.
struct sJob
{
    using Function = void (*)(uintptr_t a1, uintptr_t a2, uintptr_t a3);
    Function mFunction = nullptr;
    uintptr_t mArg1 = 0;
    uintptr_t mArg2 = 0;
    uintptr_t mArg3 = 0;
};

struct sJobList
{
    static constexpr int kCapacity = 10; ///< Jobs per worker per frame
    int mCount = 0;
    sJob mJobs[kCapacity];
};

struct sWorkerRecord
{
    using WaitFunction = void (*)(int workerIndex);
    Thread::cCallbackThread* mThread = nullptr;
    WaitFunction mWait = nullptr; ///< Called after each batch with the worker's index (WorkerWaitForFrame)
    int mSide = 0;                ///< The worker runs mLists[mSide]; the main thread fills the other one
    sJobList mLists[2];
};

class cWorkerManager
{
public:
    static constexpr int kMaxWorkers = 4;

    /// Becomes the singleton, with no workers.
    cWorkerManager();
    ~cWorkerManager();
    cWorkerManager(const cWorkerManager&) = delete;
    cWorkerManager& operator=(const cWorkerManager&) = delete;

    static cWorkerManager* Get() { return sInstance; }

    /// Appends a worker (its lists are emptied) and makes every worker active. False when the pool is full.
    bool AddWorker(const sWorkerRecord& record);
    /// Posts a job to a worker's filling list; a negative index picks the worker by round robin. False, with
    /// nothing stored, while the pool is suspended, for an index that names no active worker, and when that
    /// worker's list is full.
    bool AddJob(const sJob& job, int workerIndex);
    /// Empties a worker's filling list.
    void ClearJobs(int workerIndex);
    /// Main thread, while every worker is parked in the hand-over: swaps each worker's lists. A pending
    /// suspend request parks the workers and discards all their jobs instead.
    void FlipJobLists();
    /// The next FlipJobLists suspends the pool.
    void RequestSuspend();
    void SuspendAll();
    void ResumeAll();

    /// The body of a worker thread: runs its list, then waits, until the thread is asked to stop.
    void WorkerLoop(sWorkerRecord& record);
    void RunWorker(int workerIndex);
    void RunWorker0() { RunWorker(0); }

    /// Whether the worker's thread has been told to end (it then runs no further batch).
    bool IsStopping(int workerIndex) const;

    int GetActiveCount() const { return mActiveCount.load(std::memory_order_acquire); }
    int GetWorkerCount() const { return mWorkerCount.load(std::memory_order_acquire); }

private:
    static cWorkerManager* sInstance;

    std::atomic<int> mActiveCount{0};
    int mRoundRobin = 0;
    std::atomic<int> mWorkerCount{0};
    sWorkerRecord mWorkers[kMaxWorkers];
    Thread::cMutex mLock;
    bool mSuspendPending = false; ///< Under mLock
};
