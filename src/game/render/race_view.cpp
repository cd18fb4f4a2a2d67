#include "game/render/race_view.h"

#include "render/bucket/bucket_manager.h"
#include "render/bucket/bucket_setup.h"
#include "render/bucket/view.h"
#include "render/device/render_device.h"
#include "render/scene/scene_manager.h"
#include "render/scene/scene_manager_directory.h"
#include "render/shader/global_shader_registers.h"
#include "render/state/render_state_stack.h"

#include <array>

namespace
{
constexpr uint32_t kViews = 4;
constexpr uint32_t kMainCullFlags = Scene::kCullSortSecond | Scene::kCullDeferApart;
// Scene objects submit for the main view as pass 0 (pass 1 is the shadow casters').
constexpr uint32_t kMainPassNumber = 0;

struct sRaceViews
{
    std::array<Pigmo2::cView, kViews> mViews;
    std::array<sRenderTargetSetup, kViews> mSetups;
};
sRaceViews& RaceViews()
{
    static sRaceViews views;
    return views;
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
} // namespace

void BeginRaceViews()
{
    if (cGlobalShaderRegisters* globals = GlobalShaderRegisters())
        globals->Update();
}

void DrawRaceSceneView(uint32_t viewIndex, const cCameraView& camera, const sViewRect& rect)
{
    cRenderDevice* device = cRenderDevice::Current();
    Scene::cSceneManagerDirectory* scenes = Scene::cSceneManagerDirectory::Get();
    if (viewIndex >= kViews || !device || !device->DefaultSetup())
        return;
    sRaceViews& views = RaceViews();
    sRenderTargetSetup& setup = views.mSetups[viewIndex];
    setup = *device->DefaultSetup();
    setup.mViewX = rect.mLeft;
    setup.mViewY = rect.mTop;
    setup.mViewWidth = rect.mWidth;
    setup.mViewHeight = rect.mHeight;
    Pigmo2::cView& view = views.mViews[viewIndex];
    view.mCamera = camera;
    view.mCamera.mViewIndex = int32_t(viewIndex);
    view.mCamera.mDirty = true;
    view.mSetup = &setup;

    PushView(&view);
    ClearViewDepth();
    if (scenes)
    {
        scenes->Cull("main", viewIndex, view, kMainCullFlags);
        scenes->AddVisible("main", viewIndex, view, kMainPassNumber, nullptr);
    }
    if (cRenderableBucketManager* buckets = BucketManager())
        buckets->RenderPass(kPassMain);
    PopView();
    device->SetRenderTargetSetup(nullptr);
}

void EndRaceViews()
{
    if (cRenderStateStack* stack = cRenderStateStack::Current())
        stack->Flush();
}
