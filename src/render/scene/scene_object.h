#pragma once
// Scene objects: one entry of one scene manager, standing for a model instance, a single render item or a
// fixed group of items. The manager culls them against a view and adds the visible ones to their buckets.

#include "render/model/model_base.h"

#include "core/intrusive_list.h"
#include "core/maths/box3.h"

#include <cstdint>
#include <vector>

class cRenderItem;

namespace Pigmo2
{
class cView;
class cRenderEnv;
class cRenderable;
class cRenderableBucket;
} // namespace Pigmo2

namespace Model
{
class cModelInstanceBase;
}

namespace Scene
{

class cSceneManager;

/// The frustum test of the view: outside once the centre lies at least the radius beyond one plane.
bool SphereInView(Pigmo2::cView& view, const Model::sSphere& sphere);

class cSceneObject : public Core::cIntrusiveListItem<cSceneObject>
{
public:
    /// Does not join the manager: the creator calls its Add.
    explicit cSceneObject(cSceneManager* manager);
    /// Leaves the manager.
    virtual ~cSceneObject();
    cSceneObject(const cSceneObject&) = delete;
    cSceneObject& operator=(const cSceneObject&) = delete;

    virtual Model::sSphere GetBoundingSphere() const = 0;
    virtual Box3 GetBoundingBox() const = 0;
    virtual bool IsVisible(Pigmo2::cView& view) = 0;
    virtual void AddToBuckets(Pigmo2::cView& view, uint32_t pass) = 0;
    virtual void AddUnculled() = 0;
    virtual bool CullAndAdd(Pigmo2::cView& view, uint32_t pass) = 0;
    virtual void UpdateForView(Pigmo2::cView&, uint32_t) {}
    /// The section the object belongs to, -1 for none. Collecting asks only for shadow-receiving sections.
    virtual int32_t GetSection(bool) const { return -1; }

    uint32_t Serial() const { return mSerial; }
    cSceneManager* Manager() const { return mManager; }

    bool mEnabled = true;
    bool mFilterable = false; ///< The draw's section filter applies
    bool mDeferred = false;   ///< See-through: drawn after the others, farthest first
    float mDistance = 0.0f;   ///< Metres from the camera to the sphere centre, when culling sorts
    Box3 mScreenRect;         ///< Pixels, when culling computes it

private:
    uint32_t mSerial;
    cSceneManager* mManager;
};

/// A model instance, drawn through its own environment.
class cSceneObjectModelInstance : public cSceneObject
{
public:
    cSceneObjectModelInstance(cSceneManager* manager, Model::cModelInstanceBase* instance);

    Model::sSphere GetBoundingSphere() const override;
    Box3 GetBoundingBox() const override;
    /// Also records the answer in the instance's visible flag for the view's index (update half).
    bool IsVisible(Pigmo2::cView& view) override;
    void AddToBuckets(Pigmo2::cView& view, uint32_t pass) override;
    void AddUnculled() override {}
    bool CullAndAdd(Pigmo2::cView& view, uint32_t pass) override;

    Model::cModelInstanceBase* Instance() const { return mInstance; }

protected:
    Model::cModelInstanceBase* mInstance;
};

/// A model instance as a shadow caster: level of detail 0, nothing excluded.
class cSceneObjectModelInstanceShadow : public cSceneObjectModelInstance
{
public:
    using cSceneObjectModelInstance::cSceneObjectModelInstance;

    bool IsVisible(Pigmo2::cView& view) override;
    void AddToBuckets(Pigmo2::cView& view, uint32_t pass) override;
    void UpdateForView(Pigmo2::cView& view, uint32_t pass) override;
};

/// One render item of a renderable, bounded by the renderable.
class cSceneObjectBucketEntry : public cSceneObject
{
public:
    cSceneObjectBucketEntry(cSceneManager* manager, Pigmo2::cRenderableBucket* bucket, cRenderItem* item,
                            Pigmo2::cRenderEnv* env);

    Model::sSphere GetBoundingSphere() const override;
    Box3 GetBoundingBox() const override;
    bool IsVisible(Pigmo2::cView& view) override;
    void AddToBuckets(Pigmo2::cView& view, uint32_t pass) override;
    void AddUnculled() override { Add(); }
    bool CullAndAdd(Pigmo2::cView& view, uint32_t pass) override;
    int32_t GetSection(bool collecting) const override;

protected:
    bool BucketActive() const;
    void Add();

    Pigmo2::cRenderableBucket* mBucket;
    cRenderItem* mItem;
    Pigmo2::cRenderEnv* mEnv;
};

/// A vegetation item, also dropped beyond its cull distance.
class cSceneObjectRenderableVeggie : public cSceneObjectBucketEntry
{
public:
    cSceneObjectRenderableVeggie(cSceneManager* manager, Pigmo2::cRenderableBucket* bucket, cRenderItem* item,
                                 Pigmo2::cRenderEnv* env, float cullDistance);

    bool IsVisible(Pigmo2::cView& view) override;
    void AddUnculled() override {}

private:
    float mCullDistance; ///< Metres
};

/// A shadow caster's item: never culled by the manager.
class cSceneObjectBucketEntryShadow : public cSceneObjectBucketEntry
{
public:
    using cSceneObjectBucketEntry::cSceneObjectBucketEntry;

    bool IsVisible(Pigmo2::cView&) override { return true; }
    void AddUnculled() override {}
    bool CullAndAdd(Pigmo2::cView& view, uint32_t pass) override;
    int32_t GetSection(bool) const override { return -1; }
};

/// A fixed group of (bucket, item) pairs with bounds of its own, drawn with one environment.
class cSceneObjectFixed : public cSceneObject
{
public:
    cSceneObjectFixed(cSceneManager* manager, Pigmo2::cRenderEnv* env, uint32_t capacity, const Model::sSphere& sphere,
                      const Box3& box);

    /// False, with a debug line, once the capacity is used up.
    bool AddPair(Pigmo2::cRenderableBucket* bucket, cRenderItem* item);
    void SetOwner(Pigmo2::cRenderable* owner) { mOwner = owner; }

    Model::sSphere GetBoundingSphere() const override { return mSphere; }
    Box3 GetBoundingBox() const override { return mBox; }
    bool IsVisible(Pigmo2::cView& view) override;
    void AddToBuckets(Pigmo2::cView& view, uint32_t pass) override;
    void AddUnculled() override {}
    bool CullAndAdd(Pigmo2::cView& view, uint32_t pass) override;
    int32_t GetSection(bool collecting) const override;

    size_t PairCount() const { return mPairs.size(); }

private:
    struct sPair
    {
        Pigmo2::cRenderableBucket* mBucket;
        cRenderItem* mItem;
    };
    Pigmo2::cRenderEnv* mEnv;
    uint32_t mCapacity;
    std::vector<sPair> mPairs;
    Model::sSphere mSphere;
    Box3 mBox;
    Pigmo2::cRenderable* mOwner = nullptr;
};

class cSceneObjectFixedShadow : public cSceneObjectFixed
{
public:
    using cSceneObjectFixed::cSceneObjectFixed;

    bool IsVisible(Pigmo2::cView&) override { return true; }
    bool CullAndAdd(Pigmo2::cView& view, uint32_t pass) override
    {
        AddToBuckets(view, pass);
        return true;
    }
    int32_t GetSection(bool) const override { return -1; }
};

} // namespace Scene
