#include "net/lib/task.h"

#include <algorithm>

#include "net/lib/net_core.h"

namespace Net
{
namespace
{
cTaskManager* gActive = nullptr;
}

cTaskManager::cTaskManager(int32_t capacity) : mCapacity(capacity)
{
    mTasks.reserve(static_cast<size_t>(capacity));
}

cTaskManager::~cTaskManager()
{
    if (gActive == this)
        gActive = nullptr;
}

void cTaskManager::AddTask(std::unique_ptr<cTask> task)
{
    if (task && TaskCount() < mCapacity)
        mTasks.push_back(std::move(task));
}

void cTaskManager::RemoveTask(cTask* task)
{
    auto it = std::find_if(mTasks.begin(), mTasks.end(), [&](const auto& t) { return t.get() == task; });
    if (it != mTasks.end())
        mTasks.erase(it);
}

void cTaskManager::ResetTasks(uint32_t flags)
{
    for (auto& task : mTasks)
        if (task->EventMask() == 0 || (task->EventMask() & flags) != 0)
            task->Reset();
}

void cTaskManager::Update(int32_t ticks)
{
    if (cNetCore* core = cNetCore::Get())
        core->AdvanceClock(ticks);
    // A task may add or remove none while the list is walked; indexes keep this safe against growth.
    for (size_t i = 0; i < mTasks.size(); ++i)
        mTasks[i]->Update(ticks);
}

cTaskStatus* cTaskManager::FirstError()
{
    for (auto& task : mTasks)
        if (task->Status().Failed())
            return &task->Status();
    return nullptr;
}

cTaskStatus* cTaskManager::FirstBusy()
{
    for (auto& task : mTasks)
        if (task->State() != kTaskIdle)
            return &task->Status();
    return nullptr;
}

void SetActiveTaskManager(cTaskManager* manager)
{
    gActive = manager;
}

cTaskManager* GetActiveTaskManager()
{
    return gActive;
}

void UpdateActiveTaskManager(float seconds)
{
    if (!gActive)
        return;
    cNetCore* core = cNetCore::Get();
    int32_t ticks = 0;
    if (core)
    {
        const int32_t before = core->Clock();
        core->AdvanceClockSeconds(seconds);
        ticks = core->Clock() - before;
    }
    gActive->Update(ticks);
}

void UpdateActiveTaskManagerTicks(int32_t ticks)
{
    if (gActive)
        gActive->Update(ticks);
}
} // namespace Net
