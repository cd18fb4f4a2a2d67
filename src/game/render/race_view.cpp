#include "game/render/race_view.h"

#include "game/render/camera_manager.h"
#include "game/render/render_setup.h"
#include "render/bucket/bucket_manager.h"
#include "render/bucket/bucket_setup.h"
#include "render/bucket/render_bucket.h"
#include "render/bucket/view.h"
#include "render/device/render_device.h"
#include "render/legacy/legacy_render_states.h"
#include "render/legacy/legacy_shaders.h"
#include "render/lighting/environment_lighting.h"
#include "render/postprocess/post_process_chain.h"
#include "render/reflection/track_reflection.h"
#include "render/scene/scene_manager.h"
#include "render/scene/scene_manager_directory.h"
#include "render/shader/global_shader_registers.h"
#include "render/shader/shader.h"
#include "render/shadow/shadow_maps.h"
#include "render/state/render_state_stack.h"
#include "render/state/sampler_state_cache.h"
#include "render/vegetation/veggie_manager.h"

#include <array>
#include <memory>

namespace
{
constexpr uint32_t kViews = 4;
constexpr uint32_t kMainCullFlags = Scene::kCullSortSecond | Scene::kCullDeferApart;
// Scene objects submit for the main view as pass 0 (pass 1 is the shadow casters').
constexpr uint32_t kMainPassNumber = 0;
// Receivers read a little in front of the map's depth, so that a caster does not shadow itself.
constexpr float kShadowZBias = -0.0001f;
constexpr float kVegetationFrameSeconds = 1.0f / 60.0f;

struct sRaceViews
{
    std::array<Pigmo2::cView, kViews> mViews;
    /// The cameras the scene tables are culled with (see CullView).
    std::array<Pigmo2::cView, kViews> mCullViews;
    std::array<sRenderTargetSetup, kViews> mSetups;
    /// What the views draw into: the post-processing chain's scene target, or the back buffer.
    sRenderTargetSetup* mTarget = nullptr;
    bool mPostProcess = false;
    std::array<DualResShadowMap::cShadowMapPair*, kViews> mShadows{};
    float mReflectionHeight = 0.0f;
    bool mVegetation = true;
    sRaceViewHooks mHooks;
};
// The views' registers are bound to the renderer's global register table as they are made, and a table
// goes with its renderer, as do the shadow pairs: the views are made again for every new table. What the
// race set (its hooks, the reflection's height, the vegetation) holds across.
sRaceViews& RaceViews()
{
    static std::unique_ptr<sRaceViews> views;
    static uint64_t boundTo = 0;
    const cGlobalShaderRegisters* globals = GlobalShaderRegisters();
    const uint64_t serial = globals ? globals->Serial() : 0;
    if (!views || serial != boundTo)
    {
        auto made = std::make_unique<sRaceViews>();
        if (views)
        {
            made->mHooks = views->mHooks;
            made->mReflectionHeight = views->mReflectionHeight;
            made->mVegetation = views->mVegetation;
        }
        views = std::move(made);
        boundTo = serial;
    }
    return *views;
}

void ClearViewDepth()
{
    cRenderDevice* device = cRenderDevice::Current();
    if (!device)
        return;
    sClearParams clear;
    clear.mFlags = kClearZBuffer | kClearStencilBuffer;
    device->Clear(clear);
}

// The view's shadow maps are drawn from the sun before its scene, and its receivers read them.
void DrawViewShadows(uint32_t viewIndex, Pigmo2::cView& view)
{
    DualResShadowMap::cShadowMapManager* shadows = DualResShadowMap::cShadowMapManager::Get();
    DualResShadowMap::cShadowMapPair* pair = RaceViews().mShadows[viewIndex];
    if (!shadows || !pair || !shadows->IsPrepared())
        return;
    view.Update();
    pair->Render(view);
    shadows->SetActivePair(pair);
    shadows->UploadForFrame(false, kShadowZBias);
}

// In rain the track's materials read the reflection seen by the view's mirrored camera. Its passes draw what
// the frame before culled, as the main view does, and cull for the next frame with the camera of the cull.
void DrawViewReflection(uint32_t viewIndex, const cCameraView& camera, const cCameraView& cull)
{
    if (RaceViews().mHooks.mReflection)
    {
        RaceViews().mHooks.mReflection(viewIndex, camera, cull);
        return;
    }
    Pigmo2::cTrackReflectionManager* reflection = Pigmo2::cTrackReflectionManager::Get();
    if (!reflection || !reflection->IsEnabled() || viewIndex >= reflection->Players())
        return;
    const float height = RaceViews().mReflectionHeight;
    reflection->Update();
    reflection->Cull(cull, Pigmo2::MirrorCameraInPlane(cull, height), viewIndex);
    reflection->ClearTargets(viewIndex);
    reflection->RenderTrack(Pigmo2::MirrorCameraInPlane(camera, height), viewIndex);
    reflection->RenderBikes(camera, viewIndex);
    reflection->VerticalBlur(viewIndex);
    reflection->BindReflection(viewIndex);
}

// Where no sky is drawn the picture shows the haze at the horizon.
void ClearToHaze()
{
    cRenderDevice* device = cRenderDevice::Current();
    if (!device)
        return;
    sClearParams clear;
    clear.mFlags = kClearTarget | kClearZBuffer | kClearStencilBuffer;
    Vector4 ambient(0.32f, 0.36f, 0.42f, 1.0f), diffuse(1.0f, 1.0f, 1.0f, 1.0f);
    if (const cEnvironmentLighting* lighting = cEnvironmentLighting::Get())
    {
        ambient = lighting->Cached(cEnvironmentLighting::kAmbient);
        diffuse = lighting->Cached(cEnvironmentLighting::kDiffuse);
    }
    clear.mColour[0] = ambient.x * 0.9f + diffuse.x * 0.25f;
    clear.mColour[1] = ambient.y * 0.9f + diffuse.y * 0.25f;
    clear.mColour[2] = ambient.z * 0.9f + diffuse.z * 0.25f;
    clear.mColour[3] = 1.0f;
    device->Clear(clear);
}
// A view's cull fills the scene table that the next frame draws, with the transforms and the spheres the
// bikes were given this frame and the cameras the camera manager wrote beside them. Culled with the camera
// drawn now, a frame older than the spheres, a bike that comes fast at a camera in front of it was left
// behind that camera (at a few frames a second and 100 mph, several metres) and not drawn. Without a camera
// written this frame the drawn one culls.
Pigmo2::cView& CullView(uint32_t viewIndex, Pigmo2::cView& drawn)
{
    Pigmo2::cCameraManager* cameras = Pigmo2::cCameraManager::Get();
    const Pigmo2::cView* next = cameras && cameras->UpdateSetWritten() ? cameras->GetUpdateView(viewIndex) : nullptr;
    if (!next)
        return drawn;
    Pigmo2::cView& cull = RaceViews().mCullViews[viewIndex];
    cull.mCamera = next->mCamera;
    cull.mCamera.mViewIndex = int32_t(viewIndex);
    cull.mCamera.mDirty = true;
    cull.mSetup = drawn.mSetup;
    cull.Update();
    return cull;
}
} // namespace

void BeginRaceViews(bool paused)
{
    BeginSceneAfter2D();
    sRaceViews& views = RaceViews();
    cRenderDevice* device = cRenderDevice::Current();
    cPostProcessChain* chain = cPostProcessChain::Get();
    views.mPostProcess = chain && chain->Prepare();
    views.mTarget = views.mPostProcess ? chain->SceneSetup() : (device ? device->DefaultSetup() : nullptr);
    if (device && views.mTarget)
    {
        device->SetRenderTargetSetup(views.mTarget);
        ClearToHaze();
    }
    // The grass and trees sway by the frames drawn (the race's state never reads them), and hold still in a pause.
    if (Veggie::cVeggieManager* vegetation = Veggie::cVeggieManager::Get())
        vegetation->FrameUpdate(kVegetationFrameSeconds, paused);
    if (cGlobalShaderRegisters* globals = GlobalShaderRegisters())
        globals->Update();
}

void DrawRaceSceneView(uint32_t viewIndex, const cCameraView& camera, const sViewRect& rect,
                       const Scene::cVisibilityFilter* filter)
{
    cRenderDevice* device = cRenderDevice::Current();
    Scene::cSceneManagerDirectory* scenes = Scene::cSceneManagerDirectory::Get();
    sRaceViews& views = RaceViews();
    if (!views.mTarget)
        BeginRaceViews(false);
    if (viewIndex >= kViews || !device || !views.mTarget)
        return;
    sRenderTargetSetup& setup = views.mSetups[viewIndex];
    setup = *views.mTarget;
    setup.mViewX = rect.mLeft;
    setup.mViewY = rect.mTop;
    setup.mViewWidth = rect.mWidth;
    setup.mViewHeight = rect.mHeight;
    Pigmo2::cView& view = views.mViews[viewIndex];
    view.mCamera = camera;
    view.mCamera.mViewIndex = int32_t(viewIndex);
    view.mCamera.mDirty = true;
    view.mSetup = &setup;

    Pigmo2::cView& cull = CullView(viewIndex, view);
    DrawViewShadows(viewIndex, view);
    DrawViewReflection(viewIndex, view.mCamera, cull.mCamera);
    if (Veggie::cVeggieManager* vegetation = Veggie::cVeggieManager::Get())
        vegetation->BeginView(view.mCamera.mPosition, view.mCamera.mOrientation[2]);
    PushView(&view);
    ClearViewDepth();
    // The main view fills only the main pass's buckets: a model's items for the reflections and shadows
    // wait for their own passes.
    cRenderableBucketManager* buckets = BucketManager();
    if (buckets)
    {
        buckets->SaveActive();
        buckets->ActivateOnly(kPassMain, false);
        if (!views.mVegetation)
            for (const char* name : {"veggie_alphatomask", "veggie_opaque", "faceme_veggies"})
                if (Pigmo2::cRenderableBucket* bucket = buckets->FindBucket(name))
                    bucket->mActive = 0;
    }
    if (scenes)
    {
        // The cut scenes' people and props are hidden while no scene plays.
        // An area test needs the objects' screen rectangles, which only a cull that measures them has.
        const uint32_t mainFlags =
            kMainCullFlags | (filter && filter->mMinimumArea >= 0 ? uint32_t(Scene::kCullScreenRects) : 0u);
        scenes->Cull("main", viewIndex, cull, mainFlags);
        scenes->AddVisible("main", viewIndex, view, kMainPassNumber, filter);
        scenes->Cull("cutscenes", viewIndex, cull, kMainCullFlags);
        scenes->AddVisible("cutscenes", viewIndex, view, kMainPassNumber, nullptr);
    }
    if (buckets)
    {
        buckets->RenderPass(kPassMain);
        buckets->RestoreActive();
    }
    if (views.mHooks.mOverScene)
        views.mHooks.mOverScene(viewIndex);
    PopView();
    if (DualResShadowMap::cShadowMapManager* shadows = DualResShadowMap::cShadowMapManager::Get())
        if (views.mShadows[viewIndex])
        {
            shadows->SetActivePair(nullptr);
            shadows->ResetRegisters();
        }
    device->SetRenderTargetSetup(nullptr);
}

void SetRaceVegetationShown(bool shown)
{
    RaceViews().mVegetation = shown;
}

void SetRaceReflectionHeight(float height)
{
    RaceViews().mReflectionHeight = height;
}

void SetRaceViewHooks(const sRaceViewHooks& hooks)
{
    RaceViews().mHooks = hooks;
}

void SetRaceViewShadows(uint32_t viewIndex, DualResShadowMap::cShadowMapPair* pair)
{
    if (viewIndex < kViews)
        RaceViews().mShadows[viewIndex] = pair;
}

void EndRaceViews()
{
    sRaceViews& views = RaceViews();
    if (views.mPostProcess)
        if (cPostProcessChain* chain = cPostProcessChain::Get())
            chain->Render(nullptr);
    views.mTarget = nullptr;
    views.mPostProcess = false;
    EndSceneBefore2D();
}
