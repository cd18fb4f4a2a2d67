#pragma once
// Stands in for the legacy shader set in pixel tests: one vertex program that applies the legacy
// world-view-projection, and no pixel program.

#include "render/legacy/legacy_render_states.h"
#include "render/legacy/legacy_shaders.h"
#include "render/legacy/legacy_transforms.h"
#include "render/legacy/primitive_batch.h"

#include "platform/gfx/device.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace RenderTest
{
class cTransformShaders : public ILegacyShaders
{
public:
    explicit cTransformShaders(Gfx::IDevice& device) : mDevice(device)
    {
        std::string log;
        mProgram = device.CreateVertexProgram(R"(
void main()
{
    gl_Position = vec4(kvInPosition.xyz, 1.0) * kvRows(0);
    kvColour0 = kvInColour0;
    kvTex0 = kvInTexCoord0;
}
)",
                                              &log);
        EXPECT_NE(mProgram, nullptr) << log;
    }
    void SelectVertexShader(uint32_t) override
    {
        Matrix44 transposed;
        LegacyTransforms().mWorldViewProjection.Transpose(transposed);
        mDevice.SetVertexProgram(mProgram.get());
        mDevice.SetVertexFloats(0, &transposed[0].x, 4);
    }
    void SelectPixelShader(uint32_t) override {}
    void ResetFrameCaches() override {}

private:
    Gfx::IDevice& mDevice;
    std::unique_ptr<Gfx::cVertexProgram> mProgram;
};

/// Starts a frame from the legacy layer's default states, cleared to `colour` (0xAARRGGBB), in the flags the
/// 2D layer draws with: no culling, depth mode 1, alpha blending.
inline bool BeginLegacy2DFrame(Gfx::IDevice& device, uint32_t colour)
{
    if (!device.BeginScene())
        return false;
    ResetLegacyRenderStates();
    ResetLegacySamplerStates();
    ResetPrimitiveBatch();
    device.Clear(Gfx::kClearColour | Gfx::kClearDepth, colour, 1.0f, 0);
    SetRenderStateFlags(LegacyFlags::kNoCull | (1u << LegacyFlags::kDepthShift) | (1u << LegacyFlags::kBlendShift),
                        ~0u);
    return true;
}
} // namespace RenderTest
