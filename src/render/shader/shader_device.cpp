#include "render/shader/shader_device.h"

namespace
{
Gfx::IDevice* gShaderDevice = nullptr;
}

Gfx::IDevice* ShaderDevice()
{
    return gShaderDevice;
}

void SetShaderDevice(Gfx::IDevice* device)
{
    gShaderDevice = device;
}
