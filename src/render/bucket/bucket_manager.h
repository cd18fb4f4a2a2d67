#pragma once
// The bucket manager: every render bucket by name and in registration order, and the render pass that draws
// the active buckets of a pass mask in that order.

#include "render/bucket/render_bucket.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class cRenderableBucketManager
{
public:
    cRenderableBucketManager(uint32_t capacity, uint32_t saveDepth);
    ~cRenderableBucketManager();
    cRenderableBucketManager(const cRenderableBucketManager&) = delete;
    cRenderableBucketManager& operator=(const cRenderableBucketManager&) = delete;

    /// Takes the bucket; false (and the bucket is deleted) when the manager is full. A second bucket of a
    /// name is drawn but not found by name.
    bool Register(std::unique_ptr<Pigmo2::cRenderableBucket> bucket);
    Pigmo2::cRenderableBucket* FindBucket(std::string_view name) const;
    /// PreRender, Render and PostRender of every active bucket whose pass mask shares a bit with mask.
    void RenderPass(uint32_t mask);
    void ClearAll();
    void SetAllActive(bool active);
    /// Exact: buckets whose mask equals mask; otherwise buckets sharing a bit with it. The others keep theirs.
    void SetActiveByMask(bool active, uint32_t mask, bool exact);
    /// Every bucket: exact, active when its mask equals mask; otherwise the bits it shares with mask.
    void ActivateOnly(uint32_t mask, bool exact);
    void SaveActive();
    void RestoreActive();

    size_t Count() const { return mBuckets.size(); }
    Pigmo2::cRenderableBucket& Bucket(size_t i) const { return *mBuckets[i]; }

private:
    struct sNamed
    {
        std::string_view mName;
        Pigmo2::cRenderableBucket* mBucket;
    };
    uint32_t mCapacity;
    uint32_t mSaveDepth;
    std::vector<std::unique_ptr<Pigmo2::cRenderableBucket>> mBuckets; ///< Registration order
    std::vector<sNamed> mByName;                                      ///< By name
    std::vector<uint32_t> mSaved;                                     ///< Active flags, a bucket count per save
};

cRenderableBucketManager* BucketManager();
