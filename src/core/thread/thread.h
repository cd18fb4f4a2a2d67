#pragma once
// Named threads that run one virtual operation, sleep with a time-out and are woken by other threads.
//
// Threads here cannot be suspended or killed from outside: Suspend and Terminate only ask. A thread parks
// at its next ParkWhileSuspended, and its Run is expected to poll StopRequested and return. Priorities,
// affinity and stack sizes are recorded and otherwise ignored.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace Thread
{

class cThread
{
public:
    static constexpr int kNameBytes = 64;
    static constexpr int kStillActive = 259; ///< What Join gives while it cannot wait (called by the thread itself)

    /// `reserved` is not used; `userValue` is stored for the owner. A name of kNameBytes bytes or more is not
    /// copied (the thread has an empty name).
    cThread(const char* name, uint32_t stackSize = 0, int priority = 0, uint32_t reserved = 0, uintptr_t userValue = 0);
    virtual ~cThread();
    cThread(const cThread&) = delete;
    cThread& operator=(const cThread&) = delete;

    /// Starts the thread when it is not running yet; false when it already was.
    virtual bool Start();
    /// Asks a started thread to stop (Run should poll StopRequested) and wakes it from a sleep or a park.
    /// Join then gives `exitCode`. False when the thread was not started.
    virtual bool Terminate(int exitCode);
    /// Ends the thread's current or next Sleep. A Wake is never lost: one that arrives while the thread is
    /// awake ends its next Sleep at once.
    virtual void Wake();
    /// Called on the sleeping thread when a timed Sleep runs out; wakes it.
    virtual void WakeFromTimer();
    /// Waits until the thread has ended and gives its exit code (at once when it has already ended or never
    /// started).
    virtual int Join();

    /// Asks the thread to park at its next ParkWhileSuspended; Resume lets it go on. Both return true.
    bool Suspend();
    bool Resume();
    /// Called by the thread itself: blocks while a Suspend is pending and no stop was asked for.
    void ParkWhileSuspended();

    /// Sleeps the calling thread, which must be this one, until Wake or for `seconds` (-1: until Wake). A
    /// Terminate also ends it, and every Sleep after a Terminate returns at once.
    void Sleep(float seconds);

    /// Records the processor; the index is a processor number (taken modulo 32), not a mask.
    void SetAffinity(int processorIndex);

    bool StopRequested() const { return mStopRequested.load(std::memory_order_acquire); }
    bool SuspendRequested() const;
    bool IsStarted() const { return mStarted.load(std::memory_order_acquire); }

    const char* GetName() const { return mName; }
    uint32_t GetStackSize() const { return mStackSize; }
    int GetPriority() const { return mPriority; }
    uintptr_t GetUserValue() const { return mUserValue; }
    /// The number of live thread objects when this one was made; the first thread object has ordinal 0.
    int GetOrdinal() const { return mOrdinal; }
    int GetProcessor() const { return mProcessor; }

protected:
    /// The thread body; its result is the exit code.
    virtual int Run() = 0;
    /// Stops and joins the thread. Classes that override Run call it in their destructor, since the thread
    /// must not run their Run once their part of the object is gone.
    void StopAndJoin();

private:
    static void StartRoutine(cThread* thread);

    char mName[kNameBytes] = {};
    uint32_t mStackSize;
    int mPriority;
    uintptr_t mUserValue;
    int mOrdinal;
    int mProcessor = -1;

    std::atomic<bool> mStarted{false};
    std::atomic<bool> mStopRequested{false};
    std::atomic<int> mExitCode{0};
    bool mTerminated = false; ///< Under mStateMutex; the exit code then comes from Terminate
    int mTerminateCode = 0;

    mutable std::mutex mStateMutex; ///< Guards the wake, park and terminate state below
    std::condition_variable mStateChanged;
    bool mWakePending = false;
    bool mParkRequested = false;

    std::mutex mJoinMutex; ///< Serialises Start and Join on the system thread
    std::thread mSystemThread;
};

/// A thread that runs a stored function, called with the thread object.
class cCallbackThread : public cThread
{
public:
    using Function = int (*)(cCallbackThread* thread);

    cCallbackThread(const char* name, Function function, uint32_t stackSize = 0, int priority = 0,
                    uint32_t reserved = 0, uintptr_t userValue = 0);
    ~cCallbackThread() override;

protected:
    int Run() override;

private:
    Function mFunction;
};

/// The thread object of the calling thread; null on a thread that has none (such as the main thread).
cThread* GetCurrent();
/// The calling thread object's priority; 0 on a thread without one.
int GetCurrentPriority();
/// Sleep on the caller's own thread object. On a thread without one it is a plain sleep of the given time,
/// and -1 (which only a Wake could end) returns at once.
void SleepCurrent(float seconds);
/// The number of thread objects alive now.
int GetLiveThreadCount();

} // namespace Thread
