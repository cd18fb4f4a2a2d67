#include "render/resources/current_device.h"

namespace
{
Gfx::IDevice* gCurrentGfx = nullptr;
}

Gfx::IDevice* CurrentGfxDevice()
{
    return gCurrentGfx;
}

void SetCurrentGfxDevice(Gfx::IDevice* device)
{
    gCurrentGfx = device;
}
