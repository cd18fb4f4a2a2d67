#pragma once
// Start-up and shut-down of the renderer: the render device, the state caches, the declaration cache, the
// dynamic drawing objects and the renderable factory.

#include "render/device/render_device.h"

#include <memory>

namespace Gfx
{
class IDevice;
}

/// Takes the back end's device. False when the device cannot be used; nothing after it is built then.
bool InitRenderer(const sRenderDeviceSettings& settings, std::unique_ptr<Gfx::IDevice> device);
/// Deletes what InitRenderer built, the device last.
void ShutdownRenderer();
