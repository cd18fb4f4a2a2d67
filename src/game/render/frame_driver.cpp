#include "game/render/frame_driver.h"

#include "game/flow/game_state.h"
#include "game/render/camera_manager.h"
#include "game/render/render_setup.h"
#include "game/render/screenshot.h"
#include "render/bucket/render_item.h"
#include "render/legacy/legacy_device.h"
#include "render/model/model_instance_list.h"
#include "render/scene/scene_manager_directory.h"

#include "core/debug_output.h"
#include "core/thread/frame_sync.h"
#include "core/thread/worker_manager.h"

namespace
{
WorkerHandOverHook gHandOverHook = nullptr;

int ActiveWorkers()
{
    cWorkerManager* workers = cWorkerManager::Get();
    return workers && cFrameSync::Get() ? workers->GetActiveCount() : 0;
}

// The jobs handed over at the end of the last frame are done before this frame draws what they made.
void WaitForWorkers()
{
    if (const int active = ActiveWorkers(); active > 0)
        cFrameSync::Get()->WaitUntilAllReady(active);
}

// With the workers parked: the posted jobs become theirs, the hook takes what they made, and they run on.
void HandOverToWorkers()
{
    const int active = ActiveWorkers();
    if (active == 0)
    {
        if (gHandOverHook)
            gHandOverHook();
        return;
    }
    cWorkerManager::Get()->FlipJobLists();
    if (gHandOverHook)
        gHandOverHook();
    cFrameSync::Get()->ReleaseWorkers(active);
}

void DrawGameFrame()
{
    ClearBackBuffer();
    if (GameDrawFn)
        GameDrawFn();
}

// A request taken in this frame is answered from this frame's picture; without a picture it is dropped.
void TakeScreenshot()
{
    RenderDeviceFlags &= ~uint32_t(kDeviceFlagScreenshotRequest);
    Gfx::IDevice* device = LegacyDevice();
    if (!RenderSetupDrawsPictures() || !device)
    {
        DebugPrintf("Screenshot skipped: nothing is drawn\n");
        return;
    }
    std::string path;
    if (WriteScreenshot(*device, ScreenshotFolder(), &path))
        DebugPrintf("Screenshot written to %s\n", path.c_str());
    else
        DebugPrintf("Screenshot could not be written into %s\n", ScreenshotFolder().c_str());
}
} // namespace

void FlipDrawBuffers()
{
    if (cModelInstanceList* instances = cModelInstanceList::Get())
        instances->ForEachFlip();
    if (Scene::cSceneManagerDirectory* scenes = Scene::cSceneManagerDirectory::Get())
        for (const char* name : {"cutscenes", "cutscenes_shadowcaster", "main", "reflection_other", "reflection_track"})
            scenes->Flip(name);
    if (Pigmo2::cCameraManager* cameras = Pigmo2::cCameraManager::Get())
        cameras->Flip();
}

void SetWorkerHandOverHook(WorkerHandOverHook hook)
{
    gHandOverHook = hook;
}

void DrawFrame()
{
    // The present clears the request bits of a screen dump, so read them first.
    const bool screenshot = (RenderDeviceFlags & kDeviceFlagScreenshotRequest) || gScreenDump;
    // Changing state hands the renderer the state's own draw; the frame wraps it again.
    SetFrameDrawCallback(&DrawGameFrame);
    FollowWindowSize();
    WaitForWorkers();
    StartDrawnMaterialCount();
    const bool drawn = RenderFrame();
    if (drawn)
        EndDrawnMaterialCount();
    HandOverToWorkers();
    FlipDrawBuffers();
    if (!drawn)
        return;
    if (screenshot)
        TakeScreenshot();
}
