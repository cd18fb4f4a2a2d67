#include "core/thread/frame_sync.h"

#include <chrono>
#include <thread>

#include "core/debug_output.h"
#include "core/thread/thread.h"

cFrameSync* cFrameSync::sInstance = nullptr;

namespace
{

// A parked worker also wakes this often to look for a stop request that came without a notification.
constexpr auto kStopPollInterval = std::chrono::milliseconds(50);

} // namespace

cFrameSync::cFrameSync()
{
    sInstance = this;
}

cFrameSync::~cFrameSync()
{
    if (sInstance == this)
        sInstance = nullptr;
}

bool cFrameSync::AddThreadHandle(Thread::cThread* thread)
{
    std::lock_guard<std::mutex> hold(mMutex);
    if (thread == nullptr)
        return false;
    if (mThreadCount >= kMaxThreadHandles)
    {
        DebugPrintf("cFrameSync: %d thread handles are held; handle refused\n", kMaxThreadHandles);
        return false;
    }
    mThreads[mThreadCount++] = thread;
    return true;
}

void cFrameSync::WaitForThreads()
{
    Thread::cThread* threads[kMaxThreadHandles] = {};
    int count = 0;
    {
        std::lock_guard<std::mutex> hold(mMutex);
        count = mThreadCount;
        for (int i = 0; i < count; ++i)
            threads[i] = mThreads[i];
    }
    mReleased.notify_all();
    for (int i = 0; i < count; ++i)
        threads[i]->Join();
}

void cFrameSync::ReleaseThreadHandles()
{
    std::lock_guard<std::mutex> hold(mMutex);
    mThreadCount = 0;
}

int cFrameSync::GetThreadHandleCount() const
{
    std::lock_guard<std::mutex> hold(mMutex);
    return mThreadCount;
}

void cFrameSync::SignalThreadInit(int n)
{
    if (n >= 0 && n < kInitEvents)
        mInitEvents[n].Set();
}

void cFrameSync::WaitThreadInit(int n)
{
    if (n >= 0 && n < kInitEvents)
        mInitEvents[n].Wait();
}

bool cFrameSync::AllReady(int n) const
{
    std::lock_guard<std::mutex> hold(mMutex);
    if (mTransition)
        return n - mWaiting < 2;
    const int count = n < kReadyFlags ? n : kReadyFlags;
    for (int i = 0; i < count; ++i)
        if (!mReady[i])
            return false;
    return true;
}

void cFrameSync::WaitUntilAllReady(int n) const
{
    while (!AllReady(n))
        std::this_thread::yield();
}

void cFrameSync::Release(bool clearReady)
{
    {
        std::lock_guard<std::mutex> hold(mMutex);
        if (clearReady)
            for (bool& ready : mReady)
                ready = false;
        ++mGeneration;
    }
    mReleased.notify_all();
}

void cFrameSync::ReleaseWorkers(int)
{
    Release(true);
}

void cFrameSync::PulseRelease(int)
{
    Release(false);
}

void cFrameSync::WaitForFrame(int index)
{
    const Thread::cThread* self = Thread::GetCurrent();
    std::unique_lock<std::mutex> hold(mMutex);
    if (index >= 0 && index < kReadyFlags)
        mReady[index] = true;
    ++mWaiting;
    const uint64_t generation = mGeneration;
    while (mGeneration == generation && (self == nullptr || !self->StopRequested()))
        mReleased.wait_for(hold, kStopPollInterval);
    --mWaiting;
}

void cFrameSync::EnterTransition()
{
    {
        std::lock_guard<std::mutex> hold(mMutex);
        mTransition = true;
    }
    mSyncTransition.Wait();
}

void cFrameSync::AckTransition()
{
    std::lock_guard<std::mutex> hold(mMutex);
    mTransitionAcknowledged = true;
}

void cFrameSync::Transition()
{
    mSyncTransition.Set();
    for (;;)
    {
        {
            std::lock_guard<std::mutex> hold(mMutex);
            if (mTransitionAcknowledged)
                break;
        }
        std::this_thread::yield();
    }
    mSyncTransition.Reset();
    {
        std::lock_guard<std::mutex> hold(mMutex);
        mTransition = false;
        mTransitionAcknowledged = false;
    }
    WaitUntilAllReady(2);
    ReleaseWorkers(2);
}

void cFrameSync::SetHistoryByte(int, uint8_t) {}

void cFrameSync::PrintHistory() {}

int cFrameSync::GetWaitingCount() const
{
    std::lock_guard<std::mutex> hold(mMutex);
    return mWaiting;
}

void WorkerWaitForFrame(int index)
{
    if (cFrameSync* sync = cFrameSync::Get())
        sync->WaitForFrame(index);
}
