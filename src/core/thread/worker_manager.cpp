#include "core/thread/worker_manager.h"

#include "core/debug_output.h"
#include "core/thread/thread.h"

cWorkerManager* cWorkerManager::sInstance = nullptr;

cWorkerManager::cWorkerManager()
{
    mLock.Init("WorkerManger");
    sInstance = this;
}

cWorkerManager::~cWorkerManager()
{
    mLock.Shutdown();
    for (sWorkerRecord& worker : mWorkers)
        worker.mLists[0].mCount = worker.mLists[1].mCount = 0;
    if (sInstance == this)
        sInstance = nullptr;
}

bool cWorkerManager::AddWorker(const sWorkerRecord& record)
{
    Thread::cScopedLock hold(mLock);
    const int count = mWorkerCount.load(std::memory_order_relaxed);
    if (count >= kMaxWorkers || record.mThread == nullptr)
    {
        DebugPrintf("cWorkerManager: the pool holds %d workers; worker refused\n", kMaxWorkers);
        return false;
    }
    sWorkerRecord& worker = mWorkers[count];
    worker.mThread = record.mThread;
    worker.mWait = record.mWait;
    worker.mSide = 0;
    worker.mLists[0].mCount = worker.mLists[1].mCount = 0;
    mWorkerCount.store(count + 1, std::memory_order_release);
    mActiveCount.store(count + 1, std::memory_order_release);
    return true;
}

bool cWorkerManager::AddJob(const sJob& job, int workerIndex)
{
    const int active = GetActiveCount();
    if (active == 0)
        return false;
    if (workerIndex < 0)
    {
        workerIndex = mRoundRobin % active;
        mRoundRobin = (workerIndex + 1) % active;
    }
    if (workerIndex >= active)
        return false;
    sWorkerRecord& worker = mWorkers[workerIndex];
    sJobList& list = worker.mLists[1 - worker.mSide];
    if (list.mCount >= sJobList::kCapacity)
    {
        DebugPrintf("cWorkerManager: worker %d has %d jobs for this frame; job refused\n", workerIndex,
                    sJobList::kCapacity);
        return false;
    }
    list.mJobs[list.mCount++] = job;
    return true;
}

void cWorkerManager::ClearJobs(int workerIndex)
{
    if (workerIndex < 0 || workerIndex >= GetActiveCount())
        return;
    sWorkerRecord& worker = mWorkers[workerIndex];
    worker.mLists[1 - worker.mSide].mCount = 0;
}

void cWorkerManager::FlipJobLists()
{
    const int active = GetActiveCount();
    if (active == 0)
        return;
    Thread::cScopedLock hold(mLock);
    for (int i = 0; i < active; ++i)
    {
        sWorkerRecord& worker = mWorkers[i];
        worker.mSide = 1 - worker.mSide;
        if (mSuspendPending)
        {
            worker.mThread->Suspend();
            worker.mLists[0].mCount = worker.mLists[1].mCount = 0;
        }
    }
    if (mSuspendPending)
    {
        mActiveCount.store(0, std::memory_order_release);
        mSuspendPending = false;
    }
}

void cWorkerManager::RequestSuspend()
{
    Thread::cScopedLock hold(mLock);
    mSuspendPending = true;
}

void cWorkerManager::SuspendAll()
{
    Thread::cScopedLock hold(mLock);
    mActiveCount.store(0, std::memory_order_release);
    const int count = GetWorkerCount();
    for (int i = 0; i < count; ++i)
        mWorkers[i].mThread->Suspend();
}

void cWorkerManager::ResumeAll()
{
    Thread::cScopedLock hold(mLock);
    const int count = GetWorkerCount();
    mActiveCount.store(count, std::memory_order_release);
    for (int i = 0; i < count; ++i)
        mWorkers[i].mThread->Resume();
}

void cWorkerManager::WorkerLoop(sWorkerRecord& record)
{
    Thread::cThread* thread = record.mThread;
    const int index = static_cast<int>(&record - mWorkers);
    while (!thread->StopRequested())
    {
        thread->ParkWhileSuspended();
        if (thread->StopRequested())
            break;
        sJobList& list = record.mLists[record.mSide];
        for (int i = 0; i < list.mCount; ++i)
        {
            const sJob& job = list.mJobs[i];
            if (job.mFunction != nullptr)
                job.mFunction(job.mArg1, job.mArg2, job.mArg3);
        }
        list.mCount = 0;
        if (record.mWait != nullptr)
            record.mWait(index);
    }
}

bool cWorkerManager::IsStopping(int workerIndex) const
{
    if (workerIndex < 0 || workerIndex >= GetWorkerCount())
        return true;
    const Thread::cThread* thread = mWorkers[workerIndex].mThread;
    return !thread || thread->StopRequested();
}

void cWorkerManager::RunWorker(int workerIndex)
{
    if (workerIndex >= 0 && workerIndex < GetWorkerCount())
        WorkerLoop(mWorkers[workerIndex]);
}
