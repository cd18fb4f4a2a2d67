#include "render/reflection/track_reflection.h"

#include "render/bucket/bucket_manager.h"
#include "render/resources/current_device.h"
#include "render/scene/scene_manager_directory.h"
#include "render/shader/global_shader_registers.h"
#include "render/shader/shader.h"
#include "render/shader/shader_instance.h"
#include "render/shader/shader_key.h"
#include "render/shader/shader_library.h"
#include "render/shader/shader_register_data.h"
#include "render/shader/shader_set.h"
#include "render/state/render_state_stack.h"
#include "render/state/sampler_state_cache.h"
#include "render/texture/render_target.h"
#include "render/texture/texture.h"

#include "core/debug_output.h"
#include "tweak/numeric_tweak_variable.h"

#include <algorithm>
#include <cmath>

namespace Pigmo2
{
namespace
{
cTrackReflectionManager* gManager = nullptr;

struct sReflectionSettings
{
    TypedTweakVariable<float> mReflectivity{1.0f, "track/reflection/reflectivity", 0.0f, 1.0f};
    TypedTweakVariable<float> mBlur{0.04f, "track/reflection/BlurPixelVel", 0.0f, 1.0f};
};
sReflectionSettings& Settings()
{
    static sReflectionSettings settings;
    return settings;
}

constexpr uint32_t kAllBuckets = 0xFFFFFFFFu;
constexpr uint32_t kOtherPass = 2;
constexpr uint32_t kTrackPass = 0;
// 30 degrees from the bottom of the picture to its top.
constexpr float kVerticalFieldOfView = 0.5235988f;

const sSamplerPair kClampBorder[] = {
    {Gfx::eSamplerState::AddressU, uint32_t(Gfx::eAddress::Clamp)},
    {Gfx::eSamplerState::AddressV, uint32_t(Gfx::eAddress::Clamp)},
    {Gfx::eSamplerState::BorderColour, 0},
};
const sSamplerPair kLinearClamp[] = {
    {Gfx::eSamplerState::AddressU, uint32_t(Gfx::eAddress::Clamp)},
    {Gfx::eSamplerState::AddressV, uint32_t(Gfx::eAddress::Clamp)},
    {Gfx::eSamplerState::MinFilter, uint32_t(Gfx::eFilter::Linear)},
    {Gfx::eSamplerState::MagFilter, uint32_t(Gfx::eFilter::Linear)},
    {Gfx::eSamplerState::MipFilter, uint32_t(Gfx::eFilter::None)},
};

struct sQuadVertex
{
    float mX, mY, mZ, mU, mV, mU1, mV1;
};
static_assert(sizeof(sQuadVertex) == 28);

void PushQuadStates()
{
    cRenderStateStack* stack = cRenderStateStack::Current();
    if (!stack)
        return;
    stack->PushMark();
    stack->SetDepthState(false, false, Gfx::eCompare::Always);
    stack->SetCullMode(Gfx::eCull::None);
    stack->SetBlendState(false, Gfx::eBlend::One, Gfx::eBlend::Zero, Gfx::eBlendOp::Add);
    stack->SetColourWrite(true, true);
    stack->Flush();
}

void PopStates()
{
    if (cRenderStateStack* stack = cRenderStateStack::Current())
    {
        stack->Pop();
        stack->Flush();
    }
}

void UnbindDepth()
{
    if (Gfx::IDevice* device = CurrentGfxDevice())
        device->SetDepthTarget(nullptr);
}

cShaderRegisterDataSampler* SamplerOf(cShaderInstance* instance, const char* name)
{
    cShaderRegisterBinding* binding = instance ? instance->FindBinding(name) : nullptr;
    return binding && binding->Value() ? binding->Value()->AsSampler() : nullptr;
}

cShaderRegisterDataFloat* FloatOf(cShaderInstance* instance, const char* name)
{
    cShaderRegisterBinding* binding = instance ? instance->FindBinding(name) : nullptr;
    return binding && binding->Value() ? binding->Value()->AsFloat() : nullptr;
}
} // namespace

cCameraView MirrorCameraInPlane(const cCameraView& camera, float height)
{
    cCameraView mirrored = camera;
    mirrored.mPosition.y = 2.0f * height - camera.mPosition.y;
    for (int r = 0; r < 3; ++r)
        mirrored.mOrientation.Row(r).y = -camera.mOrientation.Row(r).y;
    mirrored.mOrientation.Row(1) = -mirrored.mOrientation.Row(1);
    mirrored.mUseExplicitView = false;
    mirrored.mDirty = true;
    return mirrored;
}

cTrackReflectionManager::cTrackReflectionManager()
{
    gManager = this;
    Settings();
    mClear.mFlags = kClearTarget | kClearZBuffer | kClearStencilBuffer;
    BindRegisters();
    if (Gfx::IDevice* device = CurrentGfxDevice())
    {
        const Gfx::sVertexElement elements[] = {
            {0, 0, Gfx::eElementType::Float3, Gfx::eElementUsage::Position, 0},
            {0, 12, Gfx::eElementType::Float2, Gfx::eElementUsage::TexCoord, 0},
            {0, 20, Gfx::eElementType::Float2, Gfx::eElementUsage::TexCoord, 1},
        };
        mLayout = device->CreateVertexLayout(elements);
    }
}

cTrackReflectionManager::~cTrackReflectionManager()
{
    Release();
    if (gManager == this)
        gManager = nullptr;
}

cTrackReflectionManager* cTrackReflectionManager::Get()
{
    return gManager;
}

void cTrackReflectionManager::BindRegisters()
{
    cGlobalShaderRegisters* globals = GlobalShaderRegisters();
    if (!globals)
        return;
    mReflectTexture = globals->FindSampler("track_reflection_reflecttexture");
    if (mReflectTexture)
        mReflectTexture->SetArray(kClampBorder);
    mFade = globals->FindConstant("track_reflection_Fade");
    mCopySource = globals->FindSampler("SpriteShader_texture");
}

void cTrackReflectionManager::Setup(uint32_t players)
{
    if (!mEnabled || !players)
        return;
    Release();
    cRenderableBucketManager* buckets = BucketManager();
    if (buckets)
    {
        mSky = buckets->FindBucket("KV_ReflectionCaster_O_Sky");
        mBikesOpaque = buckets->FindBucket("KV_ReflectionCaster_O_BikeRider");
        mBikesAlpha = buckets->FindBucket("KV_ReflectionCaster_A_BikeRider");
        mTrackOpaque = buckets->FindBucket("KV_ReflectionCaster_O_Track");
        mTrackAlpha = buckets->FindBucket("KV_ReflectionCaster_A_Track");
    }
    cRenderDevice* device = cRenderDevice::Current();
    const uint32_t divisor = players == 1 ? 2 : 4;
    const uint32_t width = std::max(1u, (device ? device->Width() : 2) / divisor);
    const uint32_t height = std::max(1u, (device ? device->Height() : 2) / divisor);
    for (uint32_t k = 0; k < kStages; ++k)
    {
        sDepthBufferDesc depth;
        depth.mWidth = width;
        depth.mHeight = height;
        mDepth[k] = std::make_unique<cDepthBufferTexture>(depth);
    }
    if (cShaderLibrary* library = ShaderLibrary())
    {
        mCopy = library->FindShader("SpriteShader_ReflectionCopier");
        mBlur = library->FindShader("verticalblur");
    }
    const float extent = 2.0f * std::tan(kVerticalFieldOfView * 0.5f);
    for (uint32_t p = 0; p < players; ++p)
    {
        auto player = std::make_unique<sPlayer>();
        for (uint32_t k = 0; k < kStages; ++k)
        {
            sRenderTargetDesc desc;
            desc.mWidth = width;
            desc.mHeight = height;
            desc.mFormat = Gfx::eFormat::X8R8G8B8;
            player->mTargets[k] = std::make_unique<cRenderTargetTexture>(desc);
            player->mSetups[k] = sRenderTargetSetup(width, height);
            player->mSetups[k].mColour = player->mTargets[k].get();
            player->mSetups[k].mDepth = mDepth[k].get();
            cView& view = player->mViews[k];
            view.mSetup = &player->mSetups[k];
            view.mCamera.mHeight = extent;
            view.mCamera.mWidth = extent * player->mSetups[k].GetAspect();
        }
        mPlayers.push_back(std::move(player));
    }
}

void cTrackReflectionManager::Update()
{
    if (mEnabled)
        mReflectivity = Settings().mReflectivity;
}

cRenderTargetTexture* cTrackReflectionManager::Target(uint32_t player, eStage stage) const
{
    return player < mPlayers.size() && stage < kStages ? mPlayers[player]->mTargets[stage].get() : nullptr;
}

void cTrackReflectionManager::ClearTargets(uint32_t player)
{
    if (player >= mPlayers.size())
        return;
    cRenderDevice* device = cRenderDevice::Current();
    for (uint32_t k : {kReflection, kComposite})
    {
        sPlayer& p = *mPlayers[player];
        p.mSetups[k].mViewX = p.mSetups[k].mViewY = 0.0f;
        p.mSetups[k].mViewWidth = p.mSetups[k].mViewHeight = 1.0f;
        PushView(&p.mViews[k]);
        if (device)
            device->Clear(mClear);
        PopView();
    }
}

namespace
{
// Each player's two passes keep their culled objects in tables of their own: the track's pass in the
// player's, the bikes' pass (drawn with one player only) in the next.
uint32_t TrackTable(uint32_t player)
{
    return player;
}

uint32_t BikesTable(uint32_t player)
{
    return player + 1;
}
} // namespace

void cTrackReflectionManager::Cull(const cCameraView& camera, const cCameraView& mirrored, uint32_t player)
{
    Scene::cSceneManagerDirectory* scenes = Scene::cSceneManagerDirectory::Get();
    if (player >= mPlayers.size() || !scenes)
        return;
    sPlayer& p = *mPlayers[player];
    const auto cull = [](cView& view, const cCameraView& from, sRenderTargetSetup& setup) -> cView& {
        view.mCamera = from;
        view.mCamera.mDirty = true;
        view.mSetup = &setup;
        view.Update();
        return view;
    };
    cView& track = cull(p.mCullViews[0], mirrored, p.mSetups[kReflection]);
    scenes->Cull("reflection_other", TrackTable(player), track, 0);
    scenes->Cull("reflection_track", TrackTable(player), track, 0);
    if (mPlayers.size() == 1)
        scenes->Cull("reflection_other", BikesTable(player), cull(p.mCullViews[1], camera, p.mSetups[kComposite]), 0);
}

void cTrackReflectionManager::DrawBuckets(cView& view, std::initializer_list<cRenderableBucket*> active, uint32_t table,
                                          bool track)
{
    cRenderableBucketManager* buckets = BucketManager();
    if (!buckets)
        return;
    buckets->SaveActive();
    buckets->SetAllActive(false);
    for (cRenderableBucket* bucket : active)
        if (bucket)
            bucket->mActive = 1;
    PushView(&view);
    // What the frame before culled, drawn with its transforms and camera.
    if (Scene::cSceneManagerDirectory* scenes = Scene::cSceneManagerDirectory::Get())
    {
        scenes->AddVisible("reflection_other", table, view, kOtherPass, nullptr);
        if (track)
            scenes->AddVisible("reflection_track", table, view, kTrackPass, nullptr);
    }
    buckets->RenderPass(kAllBuckets);
    PopView();
    UnbindDepth();
    buckets->RestoreActive();
}

void cTrackReflectionManager::RenderTrack(const cCameraView& mirrored, uint32_t player)
{
    if (player >= mPlayers.size())
        return;
    sPlayer& p = *mPlayers[player];
    p.mViews[kReflection].mCamera = mirrored;
    // With several players only the sky is reflected.
    if (mPlayers.size() == 1)
        DrawBuckets(p.mViews[kReflection], {mSky, mTrackOpaque, mTrackAlpha}, TrackTable(player), true);
    else
        DrawBuckets(p.mViews[kReflection], {mSky}, TrackTable(player), true);
    Composite(p);
    if (mFade)
        mFade->SetVector4({mReflectivity, 0.0f, 0.0f, 0.0f});
}

void cTrackReflectionManager::Composite(sPlayer& p)
{
    PushView(&p.mViews[kComposite]);
    PushQuadStates();
    cShaderManager* shaders = ShaderManager();
    cShader* copy = shaders ? shaders->FindShader(ShaderKey("PosUVPassThru")) : nullptr;
    if (copy && mCopySource)
    {
        mCopySource->SetArray(kLinearClamp);
        mCopySource->SetTexture(p.mTargets[kReflection].get());
        copy->Bind();
        DrawQuad(true);
    }
    else if (cShaderRegisterDataSampler* source = SamplerOf(mCopy, "SpriteShader_ReflectionCopier_texture"))
    {
        source->SetTexture(p.mTargets[kReflection].get());
        if (mCopy->Apply())
            DrawQuad(true);
    }
    PopStates();
    PopView();
    UnbindDepth();
}

void cTrackReflectionManager::RenderBikes(const cCameraView& camera, uint32_t player)
{
    if (player >= mPlayers.size() || mPlayers.size() != 1)
        return;
    sPlayer& p = *mPlayers[player];
    p.mViews[kComposite].mCamera = camera;
    DrawBuckets(p.mViews[kComposite], {mBikesOpaque, mBikesAlpha}, BikesTable(player), false);
}

void cTrackReflectionManager::VerticalBlur(uint32_t player)
{
    if (player >= mPlayers.size())
        return;
    sPlayer& p = *mPlayers[player];
    PushView(&p.mViews[kBlur]);
    PushQuadStates();
    cShaderRegisterDataSampler* source = SamplerOf(mBlur, "verticalblur_texture");
    if (source)
    {
        source->SetArray(kLinearClamp);
        source->SetTexture(p.mTargets[kComposite].get());
        if (cShaderRegisterDataFloat* offsets = FloatOf(mBlur, "verticalblur_offsets"))
            offsets->SetVector4({0.0f, Settings().mBlur / 8.0f, 0.0f, 0.0f});
        if (mBlur->Apply())
            DrawQuad(false);
    }
    PopStates();
    PopView();
    UnbindDepth();
}

void cTrackReflectionManager::BindReflection(uint32_t player)
{
    if (mReflectTexture && player < mPlayers.size())
        mReflectTexture->SetTexture(mPlayers[player]->mTargets[kBlur].get());
}

void cTrackReflectionManager::DrawQuad(bool flip)
{
    Gfx::IDevice* device = CurrentGfxDevice();
    if (!device || !mLayout)
        return;
    // Top of the target first; flipped, the top shows the bottom of the source.
    const float top = flip ? 1.0f : 0.0f, bottom = 1.0f - top;
    const sQuadVertex quad[4] = {{-1, 1, 1, 0, top, 0, top},
                                 {1, 1, 1, 1, top, 1, top},
                                 {-1, -1, 1, 0, bottom, 0, bottom},
                                 {1, -1, 1, 1, bottom, 1, bottom}};
    device->SetVertexLayout(mLayout.get());
    device->DrawFromMemory(Gfx::ePrimitive::TriangleStrip, 2, quad, sizeof(sQuadVertex));
    ForgetBoundShader();
}

void cTrackReflectionManager::Release()
{
    if (mReflectTexture)
        mReflectTexture->SetTexture(DefaultTexture());
    if (mCopySource)
        mCopySource->SetTexture(nullptr);
    for (auto it = mPlayers.rbegin(); it != mPlayers.rend(); ++it)
        it->reset();
    mPlayers.clear();
    for (auto& depth : mDepth)
        depth.reset();
}

} // namespace Pigmo2
