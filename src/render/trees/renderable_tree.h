#pragma once
// Trackside trees: one tree renderable in the track model followed by its parts (branches, fronds and leaf
// cards). The tree enters the scene as one culled object that puts every part's items into their buckets;
// each part writes the tree's wind and facing constants before it is drawn.

#include "render/bucket/render_item.h"
#include "render/renderable/renderable.h"
#include "render/vegetation/veggie_manager.h"

#include <memory>
#include <vector>

namespace Scene
{
class cSceneObjectFixed;
}

namespace Trees
{

/// The common base of a tree's parts: unbounded, since the tree culls them all at once.
class cRenderableTree_Base : public Pigmo2::cRenderable
{
public:
    bool LoadOld(Loader& loader, Pigmo2::cTextureManager*, Pigmo2::cMaterialComboManager*,
                 std::span<Pigmo2::cVertexData* const> vertexData) override;
    void PreDraw() override;
    const sRenderableBox& GetBox() const override;
    const sRenderableSphere& GetSphere() const override;
    uint32_t GetStride() const override { return mDrawCall.mStride; }
    const Pigmo2::sDrawCall* GetDrawCall() const override { return &mDrawCall; }

    Pigmo2::sDrawCall mDrawCall;
    int32_t mTreeType = -1;
    Vector3 mWorldPosition;
};

class cRenderableTree_Branches : public cRenderableTree_Base
{
public:
    void Draw() override;
};

/// Drawn from both sides.
class cRenderableTree_Fronds : public cRenderableTree_Base
{
public:
    void Draw() override;
};

class cRenderableTree_Leafs : public cRenderableTree_Base
{
public:
    void Draw() override;
};

struct sTreePart
{
    std::vector<Pigmo2::cRenderableBucket*> mBuckets; ///< One per item; null where no bucket has the name
    std::vector<std::unique_ptr<cRenderItem>> mItems;
    std::unique_ptr<cRenderableTree_Base> mPart;
};

class cRenderableTree : public Pigmo2::cRenderable
{
public:
    static constexpr uint32_t kSceneRoom = 8; ///< (bucket, item) pairs of the tree's scene objects
    static constexpr uint32_t kShadowFileFlag = 0x02;
    static constexpr uint32_t kShadowFlagsRead = 8;

    cRenderableTree();
    ~cRenderableTree() override;

    /// The tree and then its parts; false, with a debug line, when the records are damaged.
    bool LoadOld(Loader& loader, Pigmo2::cTextureManager* textures, Pigmo2::cMaterialComboManager* materials,
                 std::span<Pigmo2::cVertexData* const> vertexData) override;
    uint32_t GetExtraRecordCount() const override { return uint32_t(mParts.size()); }
    void Draw() override {}
    /// placement: the render environment the tree is drawn with.
    void AddToScene(const void* placement) override;
    const sRenderableBox& GetBox() const override { return mBox; }
    const sRenderableSphere& GetSphere() const override { return mSphere; }
    const Pigmo2::sDrawCall* GetDrawCall() const override { return &mDrawCall; }

    size_t PartCount() const { return mParts.size(); }
    const sTreePart& Part(size_t i) const { return mParts[i]; }
    int32_t TreeType() const { return mTreeType; }
    const Vector3& WorldPosition() const { return mWorldPosition; }
    const Scene::cSceneObjectFixed* MainObject() const { return mMain.get(); }
    const Scene::cSceneObjectFixed* ShadowObject() const { return mShadow.get(); }

    Pigmo2::sDrawCall mDrawCall;

private:
    bool ReadPart(Loader& loader, Pigmo2::cTextureManager* textures, Pigmo2::cMaterialComboManager* materials,
                  std::span<Pigmo2::cVertexData* const> vertexData);

    std::vector<sTreePart> mParts;
    int32_t mTreeType = -1;
    Vector3 mWorldPosition;
    sRenderableBox mBox;
    sRenderableSphere mSphere;
    std::unique_ptr<Scene::cSceneObjectFixed> mMain;
    std::unique_ptr<Scene::cSceneObjectFixed> mShadow;
};

/// Enters "cRenderableTree" and its three part classes into the renderable factory; false when the factory
/// has no room for them.
bool RegisterTreeRenderables(Pigmo2::cRenderableFactory& factory);

} // namespace Trees
