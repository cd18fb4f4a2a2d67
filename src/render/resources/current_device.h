#pragma once
// The graphics device every renderer object draws through. The render device (render/device) sets it when
// it is made and clears it when it goes; objects below that layer reach the device only through here.

namespace Gfx
{
class IDevice;
}

/// Null while no render device exists.
Gfx::IDevice* CurrentGfxDevice();
void SetCurrentGfxDevice(Gfx::IDevice* device);
