#pragma once
// The renderer started on the null graphics device for the length of a benchmark: engine time without a
// driver's.

#include "platform/gfx/null/null_device.h"
#include "render/renderer/renderer.h"

namespace BenchSupport
{

class cRendererOnNull
{
public:
    cRendererOnNull()
    {
        Gfx::sDeviceSettings settings;
        sRenderDeviceSettings render;
        render.mWidth = settings.mWidth;
        render.mHeight = settings.mHeight;
        InitRenderer(render, Gfx::CreateNullDevice(settings));
    }
    ~cRendererOnNull() { ShutdownRenderer(); }
    cRendererOnNull(const cRendererOnNull&) = delete;
    cRendererOnNull& operator=(const cRendererOnNull&) = delete;
};

} // namespace BenchSupport
