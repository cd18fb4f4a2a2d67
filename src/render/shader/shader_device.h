#pragma once
// The graphics device that shaders, their registers and the screen quads draw through. The renderer sets it
// when it starts and clears it when it shuts down; while it is null, uploads and binds do nothing.

namespace Gfx
{
class IDevice;
}

Gfx::IDevice* ShaderDevice();
void SetShaderDevice(Gfx::IDevice* device);
