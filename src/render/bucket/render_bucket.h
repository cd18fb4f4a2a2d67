#pragma once
// Render buckets: named lists of render items, each drawn under its own block of render states. Scene
// objects fill them while a view is prepared; the render pass draws and empties them.

#include "render/bucket/render_item.h"
#include "render/state/render_state_stack.h"

#include "core/signals.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace Pigmo2
{

class cRenderEnv;

/// The bool node "renderer/bucket_<name>/<flag>" in the tweak tree, and its removal.
void RegisterBucketNode(const char* bucket, const char* flag, bool* value);
void UnregisterBucketNode(const char* bucket, const char* flag);

struct sBucketEntry
{
    cRenderItem* mItem;
    cRenderEnv* mEnv; ///< Null leaves the current environment in force
};

class cRenderableBucket
{
public:
    static constexpr size_t kMaxBlockStates = 128;

    cRenderableBucket(const char* name, uint32_t passMask);
    virtual ~cRenderableBucket() = default;
    cRenderableBucket(const cRenderableBucket&) = delete;
    cRenderableBucket& operator=(const cRenderableBucket&) = delete;

    /// The entry count after adding, or 0 when nothing was added.
    virtual uint32_t Add(cRenderItem* item, cRenderEnv* env) = 0;
    virtual void PreRender();
    virtual void Render() = 0;
    virtual void PostRender();
    virtual void Clear() = 0;

    /// Records the states that set() leaves pending on the current render-state stack as the bucket's block.
    template <typename F>
    void RecordStates(F&& set)
    {
        cRenderStateStack* stack = cRenderStateStack::Current();
        if (!stack)
            return;
        stack->PushMark();
        set(*stack);
        TakeBlock(*stack);
        stack->Pop();
    }

    const char* Name() const { return mName; }
    const cRenderStateBlock& StateBlock() const { return mBlock; }
    bool IsEnabled() const { return mEnabled; }
    void SetEnabled(bool enabled) { mEnabled = enabled; }

    Signals::cSignal0<Signals::cNoLock> mPreRenderSignal;
    Signals::cSignal0<Signals::cNoLock> mPostRenderSignal;
    uint32_t mActive = 1;
    uint32_t mPassMask;

protected:
    const char* mName; ///< Not copied: constant texts
    cRenderStateBlock mBlock;
    bool mEnabled = true;

private:
    void TakeBlock(const cRenderStateStack& stack);
};

/// Entries in insertion order, up to a capacity fixed at construction.
class cNonSortedRenderableBucket : public cRenderableBucket
{
public:
    cNonSortedRenderableBucket(const char* name, uint32_t passMask, uint32_t capacity);
    ~cNonSortedRenderableBucket() override;

    uint32_t Add(cRenderItem* item, cRenderEnv* env) override;
    void Render() override;
    void PostRender() override;
    void Clear() override;

    size_t Count() const { return mEntries.size(); }
    const sBucketEntry& Entry(size_t i) const { return mEntries[i]; }
    /// With the bucket's alpha test on, entries whose drawn alpha can never fall under it are drawn without
    /// it: the test's discard makes every pixel of the material's program dearer on a software renderer.
    void SetSolidSkipsAlphaTest(bool skip) { mSolidSkipsAlphaTest = skip; }

protected:
    std::vector<sBucketEntry> mEntries;
    bool mSolidSkipsAlphaTest = false;
    uint32_t mCapacity;
    bool mOverflowReported = false;
};

/// The game's ordering: by environment, then shader, then material, each by creation number, so that
/// entries sharing them are drawn together.
struct cLocalRenderEnvLess
{
    bool operator()(const sBucketEntry& a, const sBucketEntry& b) const;
};

template <typename Less>
class cQuickSortedRenderBucket : public cNonSortedRenderableBucket
{
public:
    cQuickSortedRenderBucket(const char* name, uint32_t passMask, uint32_t capacity, bool sort)
        : cNonSortedRenderableBucket(name, passMask, capacity), mSort(sort)
    {
        RegisterBucketNode(mName, "sort", &mSort);
    }
    ~cQuickSortedRenderBucket() override { UnregisterBucketNode(mName, "sort"); }

    void PreRender() override
    {
        if (mSort && mEntries.size() >= 2)
            std::sort(mEntries.begin(), mEntries.end(), Less());
        cNonSortedRenderableBucket::PreRender();
    }
    void SetSort(bool sort) { mSort = sort; }

private:
    bool mSort;
};

using cSortedRenderBucket = cQuickSortedRenderBucket<cLocalRenderEnvLess>;

} // namespace Pigmo2
