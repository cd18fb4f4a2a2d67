#include "fx/particles/particle_model.h"

#include "render/bucket/bucket_manager.h"
#include "render/bucket/render_item.h"
#include "render/geometry/draw_primitive.h"
#include "render/geometry/vertex_declaration.h"
#include "render/model/model_instance_list.h"
#include "render/scene/scene_manager.h"
#include "render/scene/scene_manager_directory.h"
#include "render/scene/scene_object.h"
#include "render/shader/shader_instance.h"
#include "render/shader/shader_register_data.h"
#include "render/state/render_state_stack.h"
#include "render/state/sampler_state_cache.h"

#include <span>
#include <vector>

namespace
{
// File codes of the vertex declaration records.
constexpr uint32_t kFloat1 = 0, kFloat2 = 1, kFloat3 = 2, kFloat4 = 3;
constexpr uint32_t kPosition = 0, kNormal = 3, kTexCoord = 5, kColour = 10;

const sSamplerPair kLinearClamp[] = {
    {Gfx::eSamplerState::AddressU, uint32_t(Gfx::eAddress::Clamp)},
    {Gfx::eSamplerState::AddressV, uint32_t(Gfx::eAddress::Clamp)},
    {Gfx::eSamplerState::MinFilter, uint32_t(Gfx::eFilter::Linear)},
    {Gfx::eSamplerState::MagFilter, uint32_t(Gfx::eFilter::Linear)},
    {Gfx::eSamplerState::MipFilter, uint32_t(Gfx::eFilter::Linear)},
};

sRenderableBox UnboundedRenderableBox()
{
    sRenderableBox box;
    for (int i = 0; i < 3; ++i)
    {
        box.mMin[i] = -Model::kUnbounded;
        box.mMax[i] = Model::kUnbounded;
    }
    return box;
}

sRenderableSphere UnboundedRenderableSphere()
{
    sRenderableSphere sphere;
    sphere.mRadius = Model::kUnbounded;
    return sphere;
}

std::vector<sVertexElementDesc> Elements(eParticleVertex vertex, uint32_t& stride)
{
    switch (vertex)
    {
    case eParticleVertex::Faceme:
        stride = 60;
        return {{0, 0, kFloat3, kPosition, 0}, {0, 12, kFloat3, kNormal, 0},   {0, 24, kFloat2, kTexCoord, 0},
                {0, 32, kFloat4, kColour, 0},  {0, 48, kFloat2, kTexCoord, 1}, {0, 56, kFloat1, kTexCoord, 2}};
    case eParticleVertex::Skidmark:
        stride = 36;
        return {{0, 0, kFloat3, kPosition, 0},
                {0, 12, kFloat2, kTexCoord, 0},
                {0, 20, kFloat3, kColour, 0},
                {0, 32, kFloat1, kTexCoord, 1}};
    case eParticleVertex::GrassBit:
        stride = 44;
        return {{0, 0, kFloat3, kPosition, 0},
                {0, 12, kFloat2, kTexCoord, 0},
                {0, 20, kFloat3, kColour, 0},
                {0, 32, kFloat2, kTexCoord, 1},
                {0, 40, kFloat1, kTexCoord, 2}};
    case eParticleVertex::Spark:
        stride = 36;
        return {{0, 0, kFloat4, kPosition, 0}, {0, 16, kFloat4, kColour, 0}, {0, 32, kFloat1, kTexCoord, 0}};
    case eParticleVertex::Glow:
        stride = 44;
        return {{0, 0, kFloat3, kPosition, 0},
                {0, 12, kFloat2, kTexCoord, 0},
                {0, 20, kFloat4, kColour, 0},
                {0, 36, kFloat2, kTexCoord, 1}};
    }
    stride = 0;
    return {};
}
} // namespace

cVertexDeclaration* ParticleVertexDeclaration(eParticleVertex vertex)
{
    cVertexDeclarationCache* cache = cVertexDeclarationCache::Get();
    if (!cache)
        return nullptr;
    uint32_t stride = 0;
    const std::vector<sVertexElementDesc> elements = Elements(vertex, stride);
    const uint32_t strides[cVertexDeclaration::kStreams] = {stride};
    return cache->FindOrCreate(elements, strides);
}

const sRenderableBox& cParticleFaceRenderable::GetBox() const
{
    static const sRenderableBox box = UnboundedRenderableBox();
    return box;
}

const sRenderableSphere& cParticleFaceRenderable::GetSphere() const
{
    static const sRenderableSphere sphere = UnboundedRenderableSphere();
    return sphere;
}

void cParticleFaceRenderable::ClearCounts()
{
    mHalves[0] = {};
    mHalves[1] = {};
}

void cParticleFaceRenderable::Draw()
{
    const sParticleDrawDesc& d = mHalves[mCurrent];
    Pigmo2::cDrawPrimitive* draw = Pigmo2::cDrawPrimitive::Get();
    if (d.mDrawCount == 0 || !d.mVertices || !draw)
        return;
    // The buckets the pools share leave the culling as whatever was drawn before them; particles are seen
    // from both sides, so their quads are drawn whichever way they wind on the screen.
    cRenderStateStack* stack = cRenderStateStack::Current();
    if (stack)
    {
        stack->PushMark();
        stack->SetCullMode(Gfx::eCull::None);
        stack->Flush();
    }
    if (d.mLines)
        draw->DrawStatic(ePrimitiveType::LineList, d.mVertices, d.mVertexCount, d.mStride, 0);
    else if (d.mIndices)
        draw->DrawIndexedStatic(ePrimitiveType::TriangleList, d.mVertices, d.mVertexCount, d.mStride, 0, d.mIndices,
                                d.mIndexCount, 0);
    if (stack)
        stack->Pop();
}

cParticleModel::cParticleModel(const std::string& name, const std::string& bucketAndShader,
                               const Pigmo2::cTexture* texture, eParticleVertex vertex)
    : Model::cModelBase(name)
{
    mMaterial = std::make_unique<cShaderInstance>(bucketAndShader);
    if (cShaderRegisterBinding* binding = mMaterial->FindBinding(bucketAndShader + "_texture"))
        if (Pigmo2::cShaderRegisterDataSampler* sampler = binding->Value() ? binding->Value()->AsSampler() : nullptr)
        {
            sampler->SetArray(kLinearClamp);
            if (texture)
                sampler->SetTexture(texture);
            else
                sampler->SetDefaultTexture();
        }
    cRenderableBucketManager* buckets = BucketManager();
    Pigmo2::cRenderableBucket* bucket = buckets ? buckets->FindBucket(bucketAndShader) : nullptr;
    cVertexDeclaration* declaration = ParticleVertexDeclaration(vertex);
    if (!bucket || !declaration || !mMaterial->Shader())
        return;
    auto item = std::make_unique<cRenderItem>(&mRenderable);
    item->SetVertexDeclaration(declaration);
    item->SetShaderInstance(mMaterial.get());
    ReserveRenderItems(1);
    mDrawable = AddRenderItem(bucket, std::move(item), kEveryLevel);
}

cParticleModel::~cParticleModel() = default;

cParticleInstance::cParticleInstance(cParticleModel& model, const char* debugName)
    : mDebugName(debugName), mInstance(std::make_unique<Model::cModelInstance>(&model))
{
    mInstance->SetWorldMatrix(Matrix43::Identity);
    // Both halves of the environment get the identity frame; the list keeps them flipping with the rest.
    mInstance->SetTransform(0.0f);
    mInstance->FlipBuffers();
    mInstance->SetTransform(0.0f);
    if (cModelInstanceList* list = cModelInstanceList::Get())
        list->Add(mInstance.get());
    Scene::cSceneManagerDirectory* scenes = Scene::cSceneManagerDirectory::Get();
    Scene::cSceneManager* main = scenes ? scenes->Find("main") : nullptr;
    if (!main)
        return;
    mObject = std::make_unique<Scene::cSceneObjectModelInstance>(main, mInstance.get());
    main->Add(mObject.get());
}

cParticleInstance::~cParticleInstance()
{
    mObject.reset();
    if (cModelInstanceList* list = cModelInstanceList::Get())
        list->Remove(mInstance.get());
    mInstance.reset();
}
