#include "storage/store/async/async_plugin_fs.h"

#include "storage/store/store_errors.h"

namespace Store
{

cAsyncPluginThread::cAsyncPluginThread(cAsyncPluginFS& owner)
    : Thread::cThread("Store:AsyncPluginThread", kStackSize, kPriority), mOwner(owner)
{
}

cAsyncPluginThread::~cAsyncPluginThread()
{
    StopAndJoin();
}

int cAsyncPluginThread::Run()
{
    while (!StopRequested())
    {
        Sleep(-1.0f);
        if (StopRequested())
            break;
        mOwner.ServePending();
    }
    return 0;
}

cAsyncPluginFS::cAsyncPluginFS(cFileSystem& target, uint32_t capacity) : mTarget(target), mCapacity(capacity)
{
    mLock.Init("cAsyncPluginFS");
    mThread = std::make_unique<cAsyncPluginThread>(*this);
    mRunning = mThread->Start();
    if (!mRunning)
        mThread.reset();
}

cAsyncPluginFS::~cAsyncPluginFS()
{
    if (mThread)
    {
        mThread->Terminate(0);
        mThread->Join();
        mThread.reset();
    }
    mLock.Shutdown();
}

bool cAsyncPluginFS::Queue(const sRequest& request)
{
    {
        Thread::cScopedLock lock(mLock);
        if (!mRunning || mOutstanding >= mCapacity)
        {
            mLastError = kTooManyAsyncOps;
            return false;
        }
        mPending.push_back(request);
        ++mOutstanding;
    }
    mThread->Wake();
    return true;
}

bool cAsyncPluginFS::QueueRead(cFile& file, void* buffer, int64_t count)
{
    return Queue({eKind::Read, &file, buffer, nullptr, count, 0});
}

bool cAsyncPluginFS::QueueWrite(cFile& file, const void* data, int64_t count)
{
    return Queue({eKind::Write, &file, nullptr, data, count, 0});
}

void cAsyncPluginFS::ServePending()
{
    for (;;)
    {
        sRequest request;
        {
            Thread::cScopedLock lock(mLock);
            if (mPending.empty())
                return;
            request = mPending.front();
            mPending.pop_front();
            mServing = request.mFile;
        }
        // The transfer runs without the lock, so that callers can queue and collect meanwhile.
        request.mResult = request.mKind == eKind::Read
                              ? mTarget.FileRead(*request.mFile, request.mBuffer, request.mCount)
                              : mTarget.FileWrite(*request.mFile, request.mData, request.mCount);
        Thread::cScopedLock lock(mLock);
        mDone.push_back(request);
        mServing = nullptr;
    }
}

bool cAsyncPluginFS::FindDone(cFile& file, int64_t* result)
{
    Thread::cScopedLock lock(mLock);
    for (auto it = mDone.begin(); it != mDone.end(); ++it)
    {
        if (it->mFile != &file)
            continue;
        if (result)
        {
            *result = it->mResult;
            mDone.erase(it);
            --mOutstanding;
        }
        return true;
    }
    return false;
}

bool cAsyncPluginFS::InFlight(cFile& file)
{
    Thread::cScopedLock lock(mLock);
    if (mServing == &file)
        return true;
    for (const sRequest& request : mPending)
        if (request.mFile == &file)
            return true;
    return false;
}

bool cAsyncPluginFS::Collect(cFile& file, int64_t& result, bool wait)
{
    // Waiting ends when the request is done, or at once for a file that has none.
    if (wait)
        while (!FindDone(file, nullptr) && InFlight(file))
            Thread::SleepCurrent(0.01f);
    return FindDone(file, &result);
}

} // namespace Store
