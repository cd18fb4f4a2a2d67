#include "game/render/render_setup.h"

#include "core/debug_output.h"
#include "core/fatal_error.h"
#include "platform/gfx/gl/gl_device.h"
#include "platform/gfx/null/null_device.h"
#include "render/device/render_device.h"
#include "render/legacy/legacy_device.h"
#include "render/legacy/legacy_texture.h"
#include "render/renderer/renderer.h"
#include "render/state/render_state_stack.h"

#include <memory>

namespace
{
struct sSetup
{
    bool mStarted = false;
    bool mDrawsPictures = false;
    std::string mScreenshotFolder;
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
} // namespace

void AfterDeviceReset()
{
    if (cRenderStateStack* stack = cRenderStateStack::Current())
    {
        stack->SetCullMode(Gfx::eCull::CounterClockwise);
        stack->Flush();
    }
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
    gSetup.mDrawsPictures = options.mWindow != nullptr;
    gSetup.mScreenshotFolder = options.mScreenshotFolder;
    cRenderDevice::Current()->SetAfterResetCallback(&AfterDeviceReset);
    AfterDeviceReset();
    CheckTextureLoadFormats();
    InitLegacyRenderer();
    StartLegacyDevice();
}

void ShutdownRenderSetup()
{
    if (!gSetup.mStarted)
        return;
    RenderDeviceFlags = 0;
    ShutdownLegacyDevice();
    ShutdownRenderer();
    gSetup = {};
}

bool RenderSetupDrawsPictures()
{
    return gSetup.mDrawsPictures;
}

const std::string& ScreenshotFolder()
{
    return gSetup.mScreenshotFolder;
}
