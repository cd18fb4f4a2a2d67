#pragma once
// Models: named resources that put their render items into the buckets of a pass. The items are grouped by
// (level of detail, bucket); level -1 is drawn at every level.

#include "render/bucket/render_bucket.h"
#include "render/bucket/render_item.h"
#include "render/resources/named_resource.h"

#include "core/maths/box3.h"
#include "core/maths/vector3.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Pigmo2
{
class cLocalRenderEnv;
class cRenderable;
} // namespace Pigmo2

namespace Model
{

constexpr float kUnbounded = 9e30f;

struct sSphere
{
    Vector3 mCentre;
    float mRadius = 0.0f;
};

/// The box and sphere that pass every culling test.
Box3 UnboundedBox();
sSphere UnboundedSphere();

struct cModelBucketEntry
{
    Pigmo2::cRenderableBucket* mBucket = nullptr;
    int32_t mLevel = -1;
    std::vector<std::unique_ptr<cRenderItem>> mItems; ///< In the order they were added
};

class cModelBase : public Pigmo2::cResource
{
public:
    static constexpr int32_t kEveryLevel = -1;

    explicit cModelBase(std::string_view name);
    ~cModelBase() override;

    /// Adds the items of level -1 and of the environment's level of detail to their active buckets, skipping
    /// items whose renderable's flags share a bit with the exclusion mask.
    virtual void Submit(Pigmo2::cLocalRenderEnv* env, uint32_t exclusionMask);
    virtual Box3 GetBoundingBox() const { return UnboundedBox(); }
    virtual sSphere GetBoundingSphere() const { return UnboundedSphere(); }

    /// Creates an empty entry table of that capacity when there is none; 0 releases the table.
    void ReserveRenderItems(uint32_t capacity);
    /// Takes the item; without room for its (bucket, level) the item is dropped and false returned.
    bool AddRenderItem(Pigmo2::cRenderableBucket* bucket, std::unique_ptr<cRenderItem> item, int32_t level);
    /// Drops the items of a renderable that is being discarded.
    void RemoveItemsOf(const Pigmo2::cRenderable* renderable);
    /// Null when the table is missing or full.
    cModelBucketEntry* FindOrAddBucketEntry(Pigmo2::cRenderableBucket* bucket, int32_t level);

    size_t EntryCount() const { return mEntries.size(); }
    const cModelBucketEntry& Entry(size_t i) const { return *mEntries[i]; }

private:
    void SubmitEntry(const cModelBucketEntry& entry, Pigmo2::cLocalRenderEnv* env, uint32_t exclusionMask) const;

    std::vector<std::unique_ptr<cModelBucketEntry>> mEntries; ///< By level, then bucket
    uint32_t mEntryCapacity = 0;
    bool mHasEntryTable = false;
};

} // namespace Model
