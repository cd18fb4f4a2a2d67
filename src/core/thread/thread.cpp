#include "core/thread/thread.h"

#include <chrono>
#include <cstring>

namespace Thread
{

namespace
{

std::atomic<int> gLiveThreads{0};
thread_local cThread* tCurrentThread = nullptr;

} // namespace

cThread::cThread(const char* name, uint32_t stackSize, int priority, uint32_t, uintptr_t userValue)
    : mStackSize(stackSize), mPriority(priority), mUserValue(userValue),
      mOrdinal(gLiveThreads.fetch_add(1, std::memory_order_acq_rel))
{
    if (name != nullptr)
    {
        const size_t length = std::strlen(name);
        if (length < sizeof(mName))
            std::memcpy(mName, name, length + 1);
    }
}

cThread::~cThread()
{
    StopAndJoin();
    gLiveThreads.fetch_sub(1, std::memory_order_acq_rel);
}

void cThread::StopAndJoin()
{
    Terminate(0);
    Join();
}

bool cThread::Start()
{
    std::lock_guard<std::mutex> joinHold(mJoinMutex);
    if (mStarted.exchange(true, std::memory_order_acq_rel))
        return false;
    // A thread that has ended on its own is joined before it runs again.
    if (mSystemThread.joinable())
        mSystemThread.join();
    {
        std::lock_guard<std::mutex> hold(mStateMutex);
        mStopRequested.store(false, std::memory_order_release);
        mTerminated = false;
        mWakePending = false;
    }
    mSystemThread = std::thread(StartRoutine, this);
    return true;
}

void cThread::StartRoutine(cThread* thread)
{
    tCurrentThread = thread;
    int code = thread->Run();
    {
        std::lock_guard<std::mutex> hold(thread->mStateMutex);
        if (thread->mTerminated)
            code = thread->mTerminateCode;
    }
    thread->mExitCode.store(code, std::memory_order_release);
    tCurrentThread = nullptr;
    thread->mStarted.store(false, std::memory_order_release);
}

bool cThread::Terminate(int exitCode)
{
    {
        std::lock_guard<std::mutex> hold(mStateMutex);
        if (!mStarted.load(std::memory_order_acquire))
            return false;
        mTerminated = true;
        mTerminateCode = exitCode;
        mStopRequested.store(true, std::memory_order_release);
    }
    mStateChanged.notify_all();
    return true;
}

void cThread::Wake()
{
    {
        std::lock_guard<std::mutex> hold(mStateMutex);
        mWakePending = true;
    }
    mStateChanged.notify_all();
}

void cThread::WakeFromTimer()
{
    Wake();
}

int cThread::Join()
{
    if (tCurrentThread == this)
        return kStillActive;
    std::lock_guard<std::mutex> joinHold(mJoinMutex);
    if (mSystemThread.joinable())
        mSystemThread.join();
    return mExitCode.load(std::memory_order_acquire);
}

bool cThread::Suspend()
{
    std::lock_guard<std::mutex> hold(mStateMutex);
    mParkRequested = true;
    return true;
}

bool cThread::Resume()
{
    {
        std::lock_guard<std::mutex> hold(mStateMutex);
        mParkRequested = false;
    }
    mStateChanged.notify_all();
    return true;
}

bool cThread::SuspendRequested() const
{
    std::lock_guard<std::mutex> hold(mStateMutex);
    return mParkRequested;
}

void cThread::ParkWhileSuspended()
{
    std::unique_lock<std::mutex> hold(mStateMutex);
    mStateChanged.wait(hold, [this] { return !mParkRequested || StopRequested(); });
}

void cThread::Sleep(float seconds)
{
    std::unique_lock<std::mutex> hold(mStateMutex);
    const auto woken = [this] { return mWakePending || StopRequested(); };
    if (seconds == -1.0f)
    {
        mStateChanged.wait(hold, woken);
    }
    else
    {
        const auto limit = std::chrono::duration<float>(seconds > 0.0f ? seconds : 0.0f);
        if (!mStateChanged.wait_for(hold, limit, woken))
        {
            hold.unlock();
            WakeFromTimer();
            hold.lock();
        }
    }
    mWakePending = false;
}

void cThread::SetAffinity(int processorIndex)
{
    mProcessor = ((processorIndex % 32) + 32) % 32;
}

cCallbackThread::cCallbackThread(const char* name, Function function, uint32_t stackSize, int priority,
                                 uint32_t reserved, uintptr_t userValue)
    : cThread(name, stackSize, priority, reserved, userValue), mFunction(function)
{
}

cCallbackThread::~cCallbackThread()
{
    StopAndJoin();
}

int cCallbackThread::Run()
{
    return mFunction != nullptr ? mFunction(this) : 0;
}

cThread* GetCurrent()
{
    return tCurrentThread;
}

int GetCurrentPriority()
{
    return tCurrentThread != nullptr ? tCurrentThread->GetPriority() : 0;
}

void SleepCurrent(float seconds)
{
    if (tCurrentThread != nullptr)
    {
        tCurrentThread->Sleep(seconds);
        return;
    }
    if (seconds > 0.0f)
        std::this_thread::sleep_for(std::chrono::duration<float>(seconds));
    else
        std::this_thread::yield();
}

int GetLiveThreadCount()
{
    return gLiveThreads.load(std::memory_order_acquire);
}

} // namespace Thread
