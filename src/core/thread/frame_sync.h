#pragma once
// The hand-over of each frame between the main thread and the workers.
//
// A worker that has finished its batch marks itself ready and waits in WaitForFrame; the main thread
// spins (yielding) until AllReady, does its end-of-frame work while every worker is parked, and releases
// them all with ReleaseWorkers. Each release is a new generation, so a worker leaves its wait exactly once
// per release and no release can be missed or taken twice.

#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "core/thread/event.h"

namespace Thread
{
class cThread;
}

class cFrameSync
{
public:
    static constexpr int kMaxThreadHandles = 10;
    static constexpr int kReadyFlags = 10;
    static constexpr int kInitEvents = 6; ///< "Thread0Init" to "Thread5Init"

    /// Becomes the singleton.
    cFrameSync();
    ~cFrameSync();
    cFrameSync(const cFrameSync&) = delete;
    cFrameSync& operator=(const cFrameSync&) = delete;

    static cFrameSync* Get() { return sInstance; }

    /// Threads that WaitForThreads joins at shut-down. False, with nothing stored, when the table is full.
    bool AddThreadHandle(Thread::cThread* thread);
    /// Joins every thread of the table; they must have been told to end (Terminate). Workers parked in
    /// WaitForFrame notice a stop request here.
    void WaitForThreads();
    /// Forgets the table.
    void ReleaseThreadHandles();
    int GetThreadHandleCount() const;

    void SignalThreadInit(int n);
    void WaitThreadInit(int n);

    /// Main thread: true when workers 0 to n - 1 have all finished their batch since the last release (during
    /// a transition: when fewer than two of the n are outside the hand-over). The caller spins on it.
    bool AllReady(int n) const;
    /// Spins, yielding the processor, until AllReady(n).
    void WaitUntilAllReady(int n) const;
    /// Main thread: clears the ready flags and lets every waiting worker run its next batch. Only workers that
    /// are waiting can be released, so `n` (the active count) is not needed to count them.
    void ReleaseWorkers(int n);
    /// Like ReleaseWorkers, but leaves the ready flags as they are.
    void PulseRelease(int n);

    /// Worker side, after each batch: marks worker `index` ready and waits for the next release (or for a
    /// stop request of the calling thread).
    void WaitForFrame(int index);

    /// Transition handshake: a worker that must pause enters and, once released, acknowledges; the main
    /// thread's Transition lets it through and waits for two workers to be back in the hand-over.
    void EnterTransition();
    void AckTransition();
    void Transition();

    /// Kept for the debugging history of wake-ups, which this build does not record: both do nothing.
    void SetHistoryByte(int thread, uint8_t value);
    void PrintHistory();

    int GetWaitingCount() const;

private:
    void Release(bool clearReady);

    static cFrameSync* sInstance;

    mutable std::mutex mMutex; ///< Guards every field below except the events
    std::condition_variable mReleased;
    uint64_t mGeneration = 0;
    int mWaiting = 0;
    bool mReady[kReadyFlags] = {};
    bool mTransition = false;
    bool mTransitionAcknowledged = false;
    Thread::cThread* mThreads[kMaxThreadHandles] = {};
    int mThreadCount = 0;

    Thread::cEvent mInitEvents[kInitEvents];
    Thread::cEvent mSyncTransition;
};

/// The wait function of a worker record: WaitForFrame(index) on the frame synchroniser.
void WorkerWaitForFrame(int index);
