#include "game/render/render_setup.h"

#include "core/debug_output.h"
#include "core/fatal_error.h"
#include "game/render/camera_manager.h"
#include "game/render/video_settings.h"
#include "platform/gfx/gl/gl_device.h"
#include "platform/gfx/null/null_device.h"
#include "platform/window.h"
#include "render/bucket/bucket_setup.h"
#include "render/bucket/render_env.h"
#include "render/device/render_device.h"
#include "render/draw/buffered_vertex_data.h"
#include "render/geometry/draw_primitive.h"
#include "render/geometry/vertex_data.h"
#include "render/image/debug_lines/debug_lines.h"
#include "render/legacy/legacy_device.h"
#include "render/legacy/legacy_render_states.h"
#include "render/legacy/legacy_shaders.h"
#include "render/legacy/legacy_texture.h"
#include "render/legacy/legacy_transforms.h"
#include "render/lighting/environment_lighting.h"
#include "render/model/model_instance_list.h"
#include "render/postprocess/post_process_chain.h"
#include "render/reflection/track_reflection.h"
#include "render/renderer/renderer.h"
#include "render/scene/scene_manager_directory.h"
#include "render/shader/debug_texture_list.h"
#include "render/shader/legacy/legacy_shader_set.h"
#include "render/shader/shader.h"
#include "render/shader/shader_system.h"
#include "render/shader/uv_animation.h"
#include "render/shadow/shadow_maps.h"
#include "render/skinning/renderable_anim.h"
#include "render/state/render_state_stack.h"
#include "render/state/sampler_state_cache.h"
#include "render/trees/renderable_tree.h"
#include "render/vegetation/renderable_veggie.h"
#include "render/vegetation/veggie_manager.h"

#include <memory>

namespace
{
// What the game's drawing keeps for the whole run, made after the device and the shader sets.
struct sDrawingObjects
{
    std::unique_ptr<Pigmo2::cRenderEnvState> mEnvState;
    std::unique_ptr<cModelInstanceList> mInstances;
    std::unique_ptr<cEnvironmentLighting> mLighting;
    std::unique_ptr<Pigmo2::cUVAnimation> mUVAnimation;
    std::unique_ptr<cDebugTextureList> mDebugTextures;
    std::unique_ptr<cDebugLines> mDebugLines;
    std::unique_ptr<Legacy::cLegacyShaderSet> mLegacyShaders;
    std::unique_ptr<Veggie::cVeggieManager> mVegetation;
    std::unique_ptr<cBucketSetup> mBuckets;
    std::unique_ptr<Scene::cSceneManagerDirectory> mScenes;
    std::unique_ptr<Pigmo2::cCameraManager> mCameras;
    std::unique_ptr<cPostProcessChain> mPostProcess;
    std::unique_ptr<DualResShadowMap::cShadowMapManager> mShadows;
    std::unique_ptr<Pigmo2::cTrackReflectionManager> mReflection;
};

struct sSetup
{
    const Platform::cWindow* mWindow = nullptr;
    bool mStarted = false;
    bool mDrawsPictures = false;
    std::string mScreenshotFolder;
    sDrawingObjects mDrawing;
};
sSetup gSetup;

constexpr const char* kVideoModeFailed = "Failed to set a video mode";

Gfx::sDeviceSettings DeviceSettings(const sRenderSetupOptions& options)
{
    Gfx::sDeviceSettings settings;
    settings.mWidth = options.mWidth;
    settings.mHeight = options.mHeight;
    settings.mVerticalSync = options.mVerticalSync;
    settings.mWindowed = options.mWindowed;
    return settings;
}

sRenderDeviceSettings RendererSettings(const sRenderSetupOptions& options)
{
    sRenderDeviceSettings settings;
    settings.mWidth = options.mWidth;
    settings.mHeight = options.mHeight;
    settings.mBackBufferFormat = Gfx::eFormat::X8R8G8B8;
    settings.mDepthFormat = Gfx::eFormat::D24S8;
    settings.mVerticalSync = options.mVerticalSync;
    settings.mWindowed = options.mWindowed;
    // The game always lets the shader manager choose simple shaders on shader-model-2 hardware.
    settings.mAllowSimpleShaders = true;
    settings.mForceSimpleShaders = VideoModeRecord().mSimpleShaders;
    return settings;
}

std::unique_ptr<Gfx::IDevice> CreateDevice(const sRenderSetupOptions& options)
{
    const Gfx::sDeviceSettings settings = DeviceSettings(options);
    if (!options.mWindow)
        return Gfx::CreateNullDevice(settings);
    std::string reason;
    std::unique_ptr<Gfx::IDevice> device = Gfx::CreateGlDeviceForWindow(settings, *options.mWindow, &reason);
    if (!device)
        DebugPrintf("No usable OpenGL device: %s\n", reason.c_str());
    return device;
}
// Debug line queues: 3D lines, 2D lines, rectangles.
constexpr int32_t kDebugLineCapacity = 200;
// The shared vertex batch: vertices, bytes a vertex at most, indices.
constexpr uint32_t kBatchVertices = 2048;
constexpr uint32_t kBatchStride = 64;
constexpr uint32_t kBatchIndices = 4096;
// A full batch is one dynamic draw, which the draw ring must hold several times over.
static_assert(kBatchVertices * kBatchStride * 4 <= Pigmo2::cDrawPrimitive::kVertexRingBytes);
static_assert(kBatchIndices * 2 * 4 <= Pigmo2::cDrawPrimitive::kIndexRingBytes);

void RegisterSceneManagers(Scene::cSceneManagerDirectory& scenes)
{
    for (const char* name : {"main", "reflection_track", "reflection_other", "cutscenes"})
        scenes.Register(std::make_unique<Scene::cSceneManagerBasic>(name));
    for (const char* name : {"shadowcaster", "cutscenes_shadowcaster"})
        scenes.Register(std::make_unique<Scene::cSceneManagerShadowCaster>(name));
}

// The vegetation's buckets are drawn right after the sky.
void AddVegetationBuckets(cRenderableBucketManager& manager)
{
    if (Veggie::cVeggieManager* vegetation = Veggie::cVeggieManager::Get())
        vegetation->CreateBuckets(manager);
}

void StartDrawing(sDrawingObjects& d)
{
    LoadGameShaderSets();
    if (Pigmo2::cRenderableFactory* factory = Pigmo2::cRenderableFactory::Get())
    {
        SkinnedModel::RegisterRenderableAnim(*factory);
        Veggie::RegisterRenderableVeggie(*factory);
        Trees::RegisterTreeRenderables(*factory);
    }
    d.mEnvState = std::make_unique<Pigmo2::cRenderEnvState>();
    d.mInstances = std::make_unique<cModelInstanceList>();
    d.mLighting = std::make_unique<cEnvironmentLighting>();
    d.mUVAnimation = std::make_unique<Pigmo2::cUVAnimation>();
    d.mDebugTextures = std::make_unique<cDebugTextureList>();
    d.mDebugTextures->Init();
    d.mDebugLines = std::make_unique<cDebugLines>(kDebugLineCapacity, kDebugLineCapacity, kDebugLineCapacity);
    InitVertexBatch(kBatchVertices, kBatchStride, kBatchIndices);
    Pigmo2::gQuadIndexBuffer.Create(Pigmo2::cQuadIndexBuffer::kMaxQuads);
    d.mLegacyShaders = std::make_unique<Legacy::cLegacyShaderSet>();
    d.mLegacyShaders->Load(true);
    SetLegacyShaders(d.mLegacyShaders.get());
    d.mVegetation = std::make_unique<Veggie::cVeggieManager>();
    d.mBuckets = std::make_unique<cBucketSetup>(&AddVegetationBuckets);
    d.mScenes = std::make_unique<Scene::cSceneManagerDirectory>();
    RegisterSceneManagers(*d.mScenes);
    d.mCameras = std::make_unique<Pigmo2::cCameraManager>();
    d.mShadows = std::make_unique<DualResShadowMap::cShadowMapManager>();
    d.mReflection = std::make_unique<Pigmo2::cTrackReflectionManager>();
    if (VideoModeRecord().mPostProcessing)
        d.mPostProcess = std::make_unique<cPostProcessChain>();
}

void StopDrawing(sDrawingObjects& d)
{
    d.mPostProcess.reset();
    d.mShadows.reset();
    d.mReflection.reset();
    d.mCameras.reset();
    d.mScenes.reset();
    d.mBuckets.reset();
    if (d.mVegetation)
        d.mVegetation->Release();
    d.mVegetation.reset();
    if (d.mLegacyShaders)
        SetLegacyShaders(nullptr);
    d.mLegacyShaders.reset();
    Pigmo2::gQuadIndexBuffer.Release();
    FreeVertexBatch();
    if (d.mDebugLines)
        d.mDebugLines->Shutdown();
    d.mDebugLines.reset();
    d.mDebugTextures.reset();
    d.mUVAnimation.reset();
    d.mLighting.reset();
    d.mInstances.reset();
    d.mEnvState.reset();
}
} // namespace

void AfterDeviceReset()
{
    // The 2D layer follows the mode the device opened, and every later one.
    if (const cRenderDevice* device = cRenderDevice::Current())
        FollowDisplayMode(device->Width(), device->Height());
    if (cRenderStateStack* stack = cRenderStateStack::Current())
    {
        stack->SetCullMode(Gfx::eCull::CounterClockwise);
        stack->Flush();
    }
}

void BeginSceneAfter2D()
{
    if (cRenderStateStack* stack = cRenderStateStack::Current())
    {
        stack->SetDefaults();
        AfterDeviceReset();
    }
    ResetSamplerStateCaches();
    ForgetBoundShader();
}

void EndSceneBefore2D()
{
    if (cRenderDevice* device = cRenderDevice::Current())
        device->SetRenderTargetSetup(nullptr);
    if (cRenderStateStack* stack = cRenderStateStack::Current())
        stack->Flush();
    InvalidateLegacyStateCaches();
    if (ILegacyShaders* legacy = LegacyShaders())
        legacy->ResetFrameCaches();
    ForgetBoundShader();
}

void RenderSetup(const sRenderSetupOptions& options)
{
    std::unique_ptr<Gfx::IDevice> device = CreateDevice(options);
    if (!device || !InitRenderer(RendererSettings(options), std::move(device)))
    {
        ShutdownRenderer();
        FatalError(kVideoModeFailed);
    }
    gSetup.mStarted = true;
    gSetup.mWindow = options.mWindow;
    gSetup.mDrawsPictures = options.mWindow != nullptr;
    gSetup.mScreenshotFolder = options.mScreenshotFolder;
    cRenderDevice::Current()->SetAfterResetCallback(&AfterDeviceReset);
    AfterDeviceReset();
    CheckTextureLoadFormats();
    InitLegacyRenderer();
    StartLegacyDevice();
    StartDrawing(gSetup.mDrawing);
}

void ShutdownRenderSetup()
{
    if (!gSetup.mStarted)
        return;
    RenderDeviceFlags = 0;
    StopDrawing(gSetup.mDrawing);
    ShutdownLegacyDevice();
    ShutdownRenderer();
    gSetup = {};
}

void FollowWindowSize()
{
    cRenderDevice* device = cRenderDevice::Current();
    if (!gSetup.mStarted || !gSetup.mWindow || !gSetup.mWindow->IsOpen() || !device)
        return;
    int width = 0, height = 0;
    gSetup.mWindow->GetClientSize(width, height);
    // A minimised window has no area; the picture keeps its size until it comes back.
    if (width <= 0 || height <= 0 || (uint32_t(width) == device->Width() && uint32_t(height) == device->Height()))
        return;
    sRenderDeviceSettings settings = device->Settings();
    settings.mWidth = uint32_t(width);
    settings.mHeight = uint32_t(height);
    if (device->ChangeSettings(settings))
        DebugPrintf("The picture follows the window to %dx%d\n", width, height);
    else
        DebugPrintf("The picture could not follow the window to %dx%d\n", width, height);
}

bool RenderSetupDrawsPictures()
{
    return gSetup.mDrawsPictures;
}

const std::string& ScreenshotFolder()
{
    return gSetup.mScreenshotFolder;
}
