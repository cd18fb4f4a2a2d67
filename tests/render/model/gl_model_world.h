#pragma once
// The model tests' world on the OpenGL test device, with the renderer's draw object through which model
// renderables draw their indexed groups: the set-up of the tests that read back drawn pixels.

#include "../shader/gl_test_device.h"
#include "model_test_support.h"

#include "render/geometry/draw_primitive.h"

#include <memory>

namespace ModelTest
{

struct sGlModelWorld
{
    explicit sGlModelWorld(std::unique_ptr<Gfx::IDevice> device) : mWorld(std::move(device)) {}

    cModelWorld mWorld;
    Pigmo2::cDrawPrimitive mDraw;
};

/// Null when there is no device: the test has then been skipped or failed, and returns.
inline std::unique_ptr<sGlModelWorld> MakeGlModelWorld(uint32_t width, uint32_t height)
{
    std::unique_ptr<Gfx::IDevice> device;
    MakeTestGlDevice(width, height, device);
    return device ? std::make_unique<sGlModelWorld>(std::move(device)) : nullptr;
}

} // namespace ModelTest
