#include "frontend/carousel/bike_loader.h"

#include <algorithm>
#include <chrono>

namespace
{

constexpr std::chrono::milliseconds kStepPause{10};

} // namespace

cBikeLoader::cBikeLoader(sBikeLoaderOps ops) : mOps(std::move(ops)) {}

cBikeLoader::~cBikeLoader()
{
    Stop();
    ReleaseAll();
}

void cBikeLoader::Start()
{
    std::lock_guard<std::mutex> lock(mLock);
    if (mThread.joinable())
        return;
    mStop = false;
    mThread = std::thread(&cBikeLoader::Run, this);
}

void cBikeLoader::Stop()
{
    {
        std::lock_guard<std::mutex> lock(mLock);
        mStop = true;
    }
    if (mThread.joinable())
        mThread.join();
}

void cBikeLoader::Run()
{
    for (;;)
    {
        {
            std::lock_guard<std::mutex> lock(mLock);
            if (mStop)
                return;
        }
        Step();
        std::this_thread::sleep_for(kStepPause);
    }
}

bool cBikeLoader::Queued(int32_t item) const
{
    return std::find(mLoadQueue.begin(), mLoadQueue.end(), item) != mLoadQueue.end();
}

void cBikeLoader::SetItems(int32_t count)
{
    {
        // With the queue empty the thread starts no read; one already running is waited for.
        std::unique_lock<std::mutex> lock(mLock);
        mLoadQueue.clear();
        mReadDone.wait(lock,
                       [this] { return std::find(mSlots.begin(), mSlots.end(), eBikeSlot::Reading) == mSlots.end(); });
    }
    ReleaseAll();
    std::lock_guard<std::mutex> lock(mLock);
    mSlots.assign(size_t(std::max(count, 0)), eBikeSlot::Empty);
}

void cBikeLoader::Request(const std::vector<int32_t>& load, const std::vector<int32_t>& unload)
{
    std::lock_guard<std::mutex> lock(mLock);
    const auto inside = [this](int32_t item) { return item >= 0 && item < int32_t(mSlots.size()); };
    mLoadQueue.clear();
    for (int32_t item : load)
        if (inside(item) && !Queued(item))
            mLoadQueue.push_back(item);
    for (int32_t item : unload)
        if (inside(item) && std::find(mUnloadQueue.begin(), mUnloadQueue.end(), item) == mUnloadQueue.end())
            mUnloadQueue.push_back(item);
}

void cBikeLoader::Step()
{
    int32_t item = -1;
    {
        std::lock_guard<std::mutex> lock(mLock);
        // One read at a time: the next waits until the main thread has built the last.
        if (std::find(mSlots.begin(), mSlots.end(), eBikeSlot::Read) != mSlots.end())
            return;
        for (int32_t queued : mLoadQueue)
            if (mSlots[size_t(queued)] == eBikeSlot::Empty)
            {
                item = queued;
                break;
            }
        if (item < 0)
            return;
        mSlots[size_t(item)] = eBikeSlot::Reading;
    }
    const bool ok = mOps.mRead ? mOps.mRead(item) : false;
    {
        std::lock_guard<std::mutex> lock(mLock);
        mSlots[size_t(item)] = ok ? eBikeSlot::Read : eBikeSlot::Failed;
    }
    mReadDone.notify_all();
}

void cBikeLoader::ProcessMain()
{
    int32_t read = -1;
    bool wanted = false;
    {
        std::lock_guard<std::mutex> lock(mLock);
        const auto found = std::find(mSlots.begin(), mSlots.end(), eBikeSlot::Read);
        if (found != mSlots.end())
        {
            read = int32_t(found - mSlots.begin());
            wanted = Queued(read);
        }
    }
    // The slot stays "read" while it builds, so the thread starts no other read meanwhile.
    if (read >= 0)
    {
        const bool built = mOps.mBuild ? mOps.mBuild(read, wanted) : false;
        std::lock_guard<std::mutex> lock(mLock);
        mSlots[size_t(read)] = !wanted ? eBikeSlot::Empty : built ? eBikeSlot::Loaded : eBikeSlot::Failed;
    }
    std::vector<int32_t> release;
    {
        std::lock_guard<std::mutex> lock(mLock);
        for (int32_t item : mUnloadQueue)
            if (mSlots[size_t(item)] == eBikeSlot::Loaded && !Queued(item))
            {
                mSlots[size_t(item)] = eBikeSlot::Empty;
                release.push_back(item);
            }
        mUnloadQueue.clear();
    }
    for (int32_t item : release)
        if (mOps.mRelease)
            mOps.mRelease(item);
}

void cBikeLoader::ReleaseAll()
{
    std::vector<int32_t> release;
    int32_t read = -1;
    {
        std::lock_guard<std::mutex> lock(mLock);
        for (size_t i = 0; i < mSlots.size(); ++i)
        {
            if (mSlots[i] == eBikeSlot::Loaded)
                release.push_back(int32_t(i));
            if (mSlots[i] == eBikeSlot::Read)
                read = int32_t(i);
            if (mSlots[i] != eBikeSlot::Reading)
                mSlots[i] = eBikeSlot::Empty;
        }
        mLoadQueue.clear();
        mUnloadQueue.clear();
    }
    if (read >= 0 && mOps.mBuild)
        mOps.mBuild(read, false);
    for (int32_t item : release)
        if (mOps.mRelease)
            mOps.mRelease(item);
}

eBikeSlot cBikeLoader::State(int32_t item) const
{
    std::lock_guard<std::mutex> lock(mLock);
    return item >= 0 && item < int32_t(mSlots.size()) ? mSlots[size_t(item)] : eBikeSlot::Empty;
}

bool cBikeLoader::HasPendingLoads() const
{
    std::lock_guard<std::mutex> lock(mLock);
    for (int32_t item : mLoadQueue)
        if (mSlots[size_t(item)] != eBikeSlot::Loaded && mSlots[size_t(item)] != eBikeSlot::Failed)
            return true;
    return false;
}

int32_t cBikeLoader::Count() const
{
    std::lock_guard<std::mutex> lock(mLock);
    return int32_t(mSlots.size());
}
