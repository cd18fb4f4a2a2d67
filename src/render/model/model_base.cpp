#include "render/model/model_base.h"

#include "render/bucket/render_env.h"
#include "render/renderable/renderable.h"

#include "core/debug_output.h"

#include <algorithm>
#include <cstring>

namespace Model
{

Box3 UnboundedBox()
{
    Box3 box;
    box.Set(-kUnbounded, kUnbounded, -kUnbounded, kUnbounded, -kUnbounded, kUnbounded);
    return box;
}

sSphere UnboundedSphere()
{
    return {Vector3(0, 0, 0), kUnbounded};
}

namespace
{
// Buckets carry no creation number: their names order them, and equally named ones stay in the order added.
bool EntryLess(const cModelBucketEntry& entry, int32_t level, const char* bucket)
{
    if (entry.mLevel != level)
        return entry.mLevel < level;
    return std::strcmp(entry.mBucket->Name(), bucket) < 0;
}
} // namespace

cModelBase::cModelBase(std::string_view name) : cResource(name) {}

cModelBase::~cModelBase() = default;

void cModelBase::ReserveRenderItems(uint32_t capacity)
{
    if (capacity == 0)
    {
        mEntries.clear();
        mEntries.shrink_to_fit();
        mHasEntryTable = false;
        mEntryCapacity = 0;
        return;
    }
    if (mHasEntryTable)
        return;
    mHasEntryTable = true;
    mEntryCapacity = capacity;
    mEntries.reserve(capacity);
}

cModelBucketEntry* cModelBase::FindOrAddBucketEntry(Pigmo2::cRenderableBucket* bucket, int32_t level)
{
    if (!mHasEntryTable || !bucket)
        return nullptr;
    if (!mEntries.empty() && mEntries.back()->mBucket == bucket && mEntries.back()->mLevel == level)
        return mEntries.back().get();
    auto at =
        std::lower_bound(mEntries.begin(), mEntries.end(), bucket,
                         [level](const std::unique_ptr<cModelBucketEntry>& entry, const Pigmo2::cRenderableBucket* b) {
                             return EntryLess(*entry, level, b->Name());
                         });
    // Entries of other buckets with the same name sit together; look through them.
    for (auto it = at;
         it != mEntries.end() && (*it)->mLevel == level && !std::strcmp((*it)->mBucket->Name(), bucket->Name()); ++it)
    {
        if ((*it)->mBucket == bucket)
            return it->get();
        at = it + 1;
    }
    if (mEntries.size() >= mEntryCapacity)
    {
        DebugPrintf("Model %s: more than %u bucket entries, \"%s\" level %d dropped\n", Name().c_str(), mEntryCapacity,
                    bucket->Name(), level);
        return nullptr;
    }
    auto entry = std::make_unique<cModelBucketEntry>();
    entry->mBucket = bucket;
    entry->mLevel = level;
    return mEntries.insert(at, std::move(entry))->get();
}

bool cModelBase::AddRenderItem(Pigmo2::cRenderableBucket* bucket, std::unique_ptr<cRenderItem> item, int32_t level)
{
    cModelBucketEntry* entry = FindOrAddBucketEntry(bucket, level);
    if (!entry || !item)
        return false;
    entry->mItems.push_back(std::move(item));
    return true;
}

void cModelBase::RemoveItemsOf(const Pigmo2::cRenderable* renderable)
{
    for (const auto& entry : mEntries)
        std::erase_if(entry->mItems, [renderable](const auto& item) { return item->mRenderable == renderable; });
}

void cModelBase::SubmitEntry(const cModelBucketEntry& entry, Pigmo2::cLocalRenderEnv* env, uint32_t exclusionMask) const
{
    if (!entry.mBucket->mActive)
        return;
    for (const auto& item : entry.mItems)
        if (!item->mRenderable || (item->mRenderable->mFlags & exclusionMask) == 0)
            entry.mBucket->Add(item.get(), env);
}

void cModelBase::Submit(Pigmo2::cLocalRenderEnv* env, uint32_t exclusionMask)
{
    size_t i = 0;
    for (; i < mEntries.size() && mEntries[i]->mLevel == kEveryLevel; ++i)
        SubmitEntry(*mEntries[i], env, exclusionMask);
    int32_t level = env ? env->mLevelOfDetail : 0;
    // A forced level beyond the model's coarsest draws its coarsest, as the meshes do.
    if (const int32_t forced = Pigmo2::DrawnLevelOfDetail(level); forced != level && (!env || !env->mLevelPicksShape))
        level = mEntries.empty() ? forced : std::min(forced, std::max(mEntries.back()->mLevel, 0));
    for (; i < mEntries.size() && mEntries[i]->mLevel < level; ++i)
    {
    }
    for (; i < mEntries.size() && mEntries[i]->mLevel == level; ++i)
        SubmitEntry(*mEntries[i], env, exclusionMask);
}

} // namespace Model
