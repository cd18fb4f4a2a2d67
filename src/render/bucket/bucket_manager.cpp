#include "render/bucket/bucket_manager.h"

#include "core/debug_output.h"

#include <algorithm>

namespace
{
cRenderableBucketManager* gManager = nullptr;
}

cRenderableBucketManager* BucketManager()
{
    return gManager;
}

cRenderableBucketManager::cRenderableBucketManager(uint32_t capacity, uint32_t saveDepth)
    : mCapacity(capacity), mSaveDepth(saveDepth)
{
    gManager = this;
    mBuckets.reserve(capacity);
    mByName.reserve(capacity);
    mSaved.reserve(size_t(capacity) * saveDepth);
}

cRenderableBucketManager::~cRenderableBucketManager()
{
    mByName.clear();
    mBuckets.clear();
    if (gManager == this)
        gManager = nullptr;
}

bool cRenderableBucketManager::Register(std::unique_ptr<Pigmo2::cRenderableBucket> bucket)
{
    if (mBuckets.size() >= mCapacity)
    {
        DebugPrintf("bucket manager full (%u buckets); '%s' not registered\n", mCapacity, bucket->Name());
        return false;
    }
    const std::string_view name = bucket->Name();
    auto it = std::lower_bound(mByName.begin(), mByName.end(), name,
                               [](const sNamed& e, std::string_view n) { return e.mName < n; });
    if (it == mByName.end() || it->mName != name)
        mByName.insert(it, {name, bucket.get()});
    mBuckets.push_back(std::move(bucket));
    return true;
}

Pigmo2::cRenderableBucket* cRenderableBucketManager::FindBucket(std::string_view name) const
{
    auto it = std::lower_bound(mByName.begin(), mByName.end(), name,
                               [](const sNamed& e, std::string_view n) { return e.mName < n; });
    return it != mByName.end() && it->mName == name ? it->mBucket : nullptr;
}

void cRenderableBucketManager::RenderPass(uint32_t mask)
{
    for (const auto& bucket : mBuckets)
        if (bucket->mActive && (bucket->mPassMask & mask))
        {
            bucket->PreRender();
            bucket->Render();
            bucket->PostRender();
        }
}

void cRenderableBucketManager::ClearAll()
{
    for (const auto& bucket : mBuckets)
        bucket->Clear();
}

void cRenderableBucketManager::SetAllActive(bool active)
{
    for (const auto& bucket : mBuckets)
        bucket->mActive = active;
}

void cRenderableBucketManager::SetActiveByMask(bool active, uint32_t mask, bool exact)
{
    for (const auto& bucket : mBuckets)
        if (exact ? bucket->mPassMask == mask : (bucket->mPassMask & mask) != 0)
            bucket->mActive = active;
}

void cRenderableBucketManager::ActivateOnly(uint32_t mask, bool exact)
{
    for (const auto& bucket : mBuckets)
        bucket->mActive = exact ? uint32_t(bucket->mPassMask == mask) : bucket->mPassMask & mask;
}

void cRenderableBucketManager::SaveActive()
{
    if (mSaved.size() + mBuckets.size() > size_t(mCapacity) * mSaveDepth)
    {
        DebugPrintf("bucket active flags saved %u times already; not saved\n", mSaveDepth);
        return;
    }
    for (const auto& bucket : mBuckets)
        mSaved.push_back(bucket->mActive);
}

void cRenderableBucketManager::RestoreActive()
{
    if (mSaved.size() < mBuckets.size() || mBuckets.empty())
    {
        DebugPrintf("no saved bucket active flags to restore\n");
        return;
    }
    const size_t first = mSaved.size() - mBuckets.size();
    for (size_t i = 0; i < mBuckets.size(); ++i)
        mBuckets[i]->mActive = mSaved[first + i];
    mSaved.resize(first);
}
