#pragma once

// Tasks: small objects with a state that their manager updates once per network update with the ticks
// (1/60 s) that passed. The game reads a task's outcome from its status.

#include <cstdint>
#include <memory>
#include <vector>

namespace Net
{
class cSession;

/// Task states: 0 idle, 1 busy, anything else a failure code.
enum eTaskState : int32_t
{
    kTaskIdle = 0,
    kTaskBusy = 1,
    kTaskLostHost = 4,      ///< The host went silent, or a join ran out of time or was cancelled
    kTaskLostBeforeIn = 5,  ///< The host went silent before this machine had joined
    kTaskSessionClosed = 6, ///< The host closed the session, or this machine's peer is dying
    kTaskBanned = 7,
    kTaskFull = 8,
    kTaskSocketError = 9, ///< The game socket could not be opened (its address and port are in use)
};

struct cTaskStatus
{
    int32_t mLead = 0; ///< Never written by the library
    int32_t mState = kTaskIdle;
    int32_t mDetail = -1;

    void SetIdle()
    {
        mState = kTaskIdle;
        mDetail = -1;
    }
    void Set(int32_t state)
    {
        mState = state;
        mDetail = -1;
    }
    bool Failed() const { return mState != kTaskIdle && mState != kTaskBusy; }
};

class cTask
{
public:
    cTask() = default;
    virtual ~cTask() = default;
    cTask(const cTask&) = delete;
    cTask& operator=(const cTask&) = delete;

    virtual void Reset() { mStatus.SetIdle(); }
    virtual void Update(int32_t ticks) = 0;

    cTaskStatus& Status() { return mStatus; }
    const cTaskStatus& Status() const { return mStatus; }
    int32_t State() const { return mStatus.mState; }
    cSession* Owner() const { return mOwner; }
    void SetOwner(cSession* owner) { mOwner = owner; }
    uint32_t EventMask() const { return mEventMask; }
    void SetEventMask(uint32_t mask) { mEventMask = mask; }

protected:
    cTaskStatus mStatus;
    cSession* mOwner = nullptr;
    uint32_t mEventMask = 0;
};

class cTaskManager
{
public:
    explicit cTaskManager(int32_t capacity);
    virtual ~cTaskManager();
    cTaskManager(const cTaskManager&) = delete;
    cTaskManager& operator=(const cTaskManager&) = delete;

    /// Takes ownership; a task beyond the capacity is not kept (and is deleted).
    virtual void AddTask(std::unique_ptr<cTask> task);
    virtual void RemoveTask(cTask* task);
    virtual void ResetTasks(uint32_t flags);
    virtual void Update(int32_t ticks);
    virtual cTaskStatus* FirstError();
    virtual cTaskStatus* FirstBusy();

    int32_t TaskCount() const { return static_cast<int32_t>(mTasks.size()); }
    cTask* TaskAt(int32_t i) const { return mTasks[static_cast<size_t>(i)].get(); }

protected:
    int32_t mCapacity;
    std::vector<std::unique_ptr<cTask>> mTasks;
};

void SetActiveTaskManager(cTaskManager* manager);
cTaskManager* GetActiveTaskManager();
/// The network update: the clock gains the rounded ticks of the seconds once here and once more in the
/// manager's update (120 a second), and the tasks get the real ticks.
void UpdateActiveTaskManager(float seconds);
void UpdateActiveTaskManagerTicks(int32_t ticks);
} // namespace Net
