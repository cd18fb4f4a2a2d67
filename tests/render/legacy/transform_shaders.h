#pragma once
// Stands in for the legacy shader set in pixel tests: one vertex program that applies the legacy
// world-view-projection, and no pixel program.

#include "render/legacy/legacy_shaders.h"
#include "render/legacy/legacy_transforms.h"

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
} // namespace RenderTest
