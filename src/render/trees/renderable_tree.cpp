#include "render/trees/renderable_tree.h"

#include "render/model/model_file.h"
#include "render/scene/scene_manager.h"
#include "render/scene/scene_manager_directory.h"
#include "render/scene/scene_object.h"
#include "render/state/render_state_stack.h"

#include "core/debug_output.h"

#include "storage/files/handles.h"

namespace Trees
{

namespace
{
constexpr uint32_t kNameCapacity = 256;
constexpr uint32_t kCardParameterBytes = 6 * 4;
/// The smallest part record: a name of 0 bytes, index, item count and a body of markers, flags, draw call
/// and bounds.
constexpr uint32_t kMinPartBytes = 4 + 4 + 4 + (4 + 4 + 9 * 4 + 12 * 4 + 4);
constexpr uint32_t kMinItemBytes = 8 * 4;
constexpr float kUnbounded = 9e30f;

const sRenderableBox& UnboundedBox()
{
    static const sRenderableBox box = {{-kUnbounded, -kUnbounded, -kUnbounded, 0},
                                       {kUnbounded, kUnbounded, kUnbounded, 0}};
    return box;
}

/// The vertices, and the indices when it has any, of a draw call lie inside its vertex data.
bool DrawCallFits(const Pigmo2::sDrawCall& draw)
{
    if (!draw.mActive)
        return true;
    const Pigmo2::cVertexData* data = draw.mVertexData;
    if (!data || draw.mStride == 0)
        return false;
    if (uint64_t(draw.mStreamOffset) + uint64_t(draw.mVertexCount) * draw.mStride > data->VertexBytes())
        return false;
    return draw.mIndexCount == 0 || uint64_t(draw.mFirstIndex) + draw.mIndexCount <= data->IndexCount();
}

void DrawPart(const Pigmo2::sDrawCall& draw, bool bothSides)
{
    cRenderStateStack* stack = cRenderStateStack::Current();
    if (stack)
    {
        stack->PushMark();
        if (bothSides)
            stack->SetCullMode(Gfx::eCull::None);
        stack->Flush();
    }
    draw.Draw();
    if (stack)
        stack->Pop();
}

Scene::cSceneManager* SceneManager(const char* name)
{
    Scene::cSceneManagerDirectory* directory = Scene::cSceneManagerDirectory::Get();
    return directory ? directory->Find(name) : nullptr;
}

Model::sSphere SceneSphere(const sRenderableSphere& s)
{
    Model::sSphere sphere;
    sphere.mCentre = Vector3(s.mCentre[0], s.mCentre[1], s.mCentre[2]);
    sphere.mRadius = s.mRadius;
    return sphere;
}

Box3 SceneBox(const sRenderableBox& b)
{
    Box3 box;
    box.SetCleared(b.mMin[0], b.mMax[0], b.mMin[1], b.mMax[1], b.mMin[2], b.mMax[2]);
    return box;
}
} // namespace

bool cRenderableTree_Base::LoadOld(Loader& loader, Pigmo2::cTextureManager*, Pigmo2::cMaterialComboManager*,
                                   std::span<Pigmo2::cVertexData* const> vertexData)
{
    if (loader.Remaining() < 8)
        return false;
    loader.ReadU32(); // start marker, not checked
    mFlags = loader.ReadU32();
    if (!mDrawCall.Load(loader, vertexData))
        return false;
    if (!DrawCallFits(mDrawCall))
    {
        DebugPrintf("Tree part: %u vertices or %u indices outside their vertex data\n", mDrawCall.mVertexCount,
                    mDrawCall.mIndexCount);
        return false;
    }
    // The tree culls its parts as a whole: their own bounds are read and not kept.
    sRenderableBox box;
    sRenderableSphere sphere;
    if (!ReadRenderableBounds(loader, box, sphere) || loader.Remaining() < 4)
        return false;
    loader.ReadU32(); // end marker, not checked
    return true;
}

void cRenderableTree_Base::PreDraw()
{
    if (Veggie::cVeggieManager* manager = Veggie::cVeggieManager::Get())
        manager->SetTreeConstants(mTreeType, mWorldPosition);
}

const sRenderableBox& cRenderableTree_Base::GetBox() const
{
    return UnboundedBox();
}

const sRenderableSphere& cRenderableTree_Base::GetSphere() const
{
    static const sRenderableSphere sphere = {{0, 0, 0}, kUnbounded};
    return sphere;
}

void cRenderableTree_Branches::Draw()
{
    DrawPart(mDrawCall, false);
}

void cRenderableTree_Fronds::Draw()
{
    DrawPart(mDrawCall, true);
}

void cRenderableTree_Leafs::Draw()
{
    DrawPart(mDrawCall, false);
}

cRenderableTree::cRenderableTree() = default;

cRenderableTree::~cRenderableTree()
{
    // The scene objects point at the parts' items: they leave their managers first.
    mShadow.reset();
    mMain.reset();
}

bool cRenderableTree::LoadOld(Loader& loader, Pigmo2::cTextureManager* textures,
                              Pigmo2::cMaterialComboManager* materials,
                              std::span<Pigmo2::cVertexData* const> vertexData)
{
    if (loader.Remaining() < 8)
        return false;
    loader.ReadU32(); // start marker, not checked
    const uint32_t flags = loader.ReadU32();
    mFlags = (flags & kShadowFileFlag) ? kShadowFlagsRead : flags;
    if (!mDrawCall.Load(loader, vertexData) || loader.Remaining() < 6 * 4)
        return false;
    const uint32_t key = loader.ReadU32();
    const uint32_t cards = loader.ReadU32();
    mWorldPosition.x = loader.ReadFloat();
    mWorldPosition.y = loader.ReadFloat();
    mWorldPosition.z = loader.ReadFloat();
    const uint32_t parts = loader.ReadU32();
    if (cards > Veggie::sTreeType::kMaxCards || loader.Remaining() < cards * kCardParameterBytes ||
        parts > loader.Remaining() / kMinPartBytes)
    {
        DebugPrintf("Tree: %u card parameters or %u parts do not fit\n", cards, parts);
        return false;
    }
    std::vector<Veggie::sTreeCardParameter> parameters(cards);
    for (Veggie::sTreeCardParameter& p : parameters)
        for (float* v : {&p.mSize.x, &p.mSize.y, &p.mSize.z, &p.mPivot.x, &p.mPivot.y, &p.mPivot.z})
            *v = loader.ReadFloat();
    if (Veggie::cVeggieManager* manager = Veggie::cVeggieManager::Get())
        mTreeType = manager->AddTreeType(key, parameters);
    if (!ReadRenderableBounds(loader, mBox, mSphere) || loader.Remaining() < 4)
        return false;
    loader.ReadU32(); // end marker, not checked
    mParts.reserve(parts);
    for (uint32_t p = 0; p < parts; ++p)
        if (!ReadPart(loader, textures, materials, vertexData))
            return false;
    return true;
}

bool cRenderableTree::ReadPart(Loader& loader, Pigmo2::cTextureManager* textures,
                               Pigmo2::cMaterialComboManager* materials,
                               std::span<Pigmo2::cVertexData* const> vertexData)
{
    std::string className;
    if (!ReadSizedStringObject(loader, className, kNameCapacity) || loader.Remaining() < 8)
        return false;
    std::unique_ptr<Pigmo2::cRenderable> made(Pigmo2::cRenderableFactory::Instance().Create(className.c_str()));
    auto* part = dynamic_cast<cRenderableTree_Base*>(made.get());
    if (!part)
    {
        DebugPrintf("Tree: \"%s\" is not a tree part\n", className.c_str());
        return false;
    }
    made.release();
    sTreePart record;
    record.mPart.reset(part);
    part->mIndex = int32_t(loader.ReadU32());
    part->mTreeType = mTreeType;
    part->mWorldPosition = mWorldPosition;
    const uint32_t items = loader.ReadU32();
    if (items > loader.Remaining() / kMinItemBytes)
    {
        DebugPrintf("Tree: a part of %u render items does not fit\n", items);
        return false;
    }
    for (uint32_t i = 0; i < items; ++i)
    {
        Model::sModelRenderItem read;
        if (!Model::ReadModelRenderItem(loader, part, materials, read))
            return false;
        record.mBuckets.push_back(read.mBucket);
        record.mItems.push_back(std::move(read.mItem));
    }
    if (!part->LoadOld(loader, textures, materials, vertexData))
        return false;
    mParts.push_back(std::move(record));
    return true;
}

void cRenderableTree::AddToScene(const void* placement)
{
    auto* env = static_cast<Pigmo2::cRenderEnv*>(const_cast<void*>(placement));
    mShadow.reset();
    mMain.reset();
    const Model::sSphere sphere = SceneSphere(mSphere);
    const Box3 box = SceneBox(mBox);
    if (Scene::cSceneManager* main = SceneManager("main"))
    {
        mMain = std::make_unique<Scene::cSceneObjectFixed>(main, env, kSceneRoom, sphere, box);
        mMain->mFilterable = true;
        mMain->SetOwner(this);
    }
    if (mFlags & kShadowFileFlag)
        if (Scene::cSceneManager* casters = SceneManager("shadowcaster"))
            mShadow = std::make_unique<Scene::cSceneObjectFixedShadow>(casters, env, kSceneRoom, sphere, box);
    for (const sTreePart& part : mParts)
        for (size_t k = 0; k < part.mItems.size(); ++k)
        {
            if (mMain)
                mMain->AddPair(part.mBuckets[k], part.mItems[k].get());
            if (mShadow)
                mShadow->AddPair(part.mBuckets[k], part.mItems[k].get());
        }
    if (mMain)
        mMain->Manager()->Add(mMain.get());
    if (mShadow)
        mShadow->Manager()->Add(mShadow.get());
}

bool RegisterTreeRenderables(Pigmo2::cRenderableFactory& factory)
{
    factory.Register("cRenderableTree", []() -> Pigmo2::cRenderable* { return new cRenderableTree; });
    factory.Register("cRenderableTree_Branches", []() -> Pigmo2::cRenderable* { return new cRenderableTree_Branches; });
    factory.Register("cRenderableTree_Fronds", []() -> Pigmo2::cRenderable* { return new cRenderableTree_Fronds; });
    factory.Register("cRenderableTree_Leafs", []() -> Pigmo2::cRenderable* { return new cRenderableTree_Leafs; });
    for (const char* name :
         {"cRenderableTree", "cRenderableTree_Branches", "cRenderableTree_Fronds", "cRenderableTree_Leafs"})
        if (!factory.Find(name))
            return false;
    return true;
}

} // namespace Trees
