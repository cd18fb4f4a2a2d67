#pragma once
// A fixture for tests that draw through the legacy 2D path on Mesa's software renderer and read the pixels
// back: the renderer at the given size, the stand-in shaders, the primitive batch and a cleared scene.

#include "../render_test_support.h"
#include "transform_shaders.h"

#include "render/legacy/legacy_device.h"
#include "render/legacy/legacy_render_states.h"
#include "render/legacy/legacy_settings.h"
#include "render/legacy/legacy_shaders.h"
#include "render/legacy/legacy_texture.h"
#include "render/legacy/legacy_texture_stages.h"
#include "render/legacy/primitive_batch.h"

namespace RenderTest
{
template <uint32_t Width = 64, uint32_t Height = 64>
class tLegacyPixelTest : public ::testing::Test
{
protected:
    static constexpr uint32_t kWidth = Width, kHeight = Height;

    void SetUp() override
    {
        RENDER_REQUIRE_GL(mRenderer);
        mDevice = &mRenderer.Gfx();
        mShaders = std::make_unique<cTransformShaders>(*mDevice);
        SetLegacyShaders(mShaders.get());
        LegacyDeviceSettings().mPixelShader.Set(false);
        CheckTextureLoadFormats();
        InitPrimitiveBatch();
        ASSERT_TRUE(mDevice->BeginScene());
        ResetLegacyRenderStates();
        ResetLegacySamplerStates();
        ResetPrimitiveBatch();
        mDevice->Clear(Gfx::kClearColour | Gfx::kClearDepth, mClearColour, 1.0f, 0);
    }
    void TearDown() override
    {
        if (mDevice)
            mDevice->EndScene();
        SetLegacyShaders(nullptr);
        LegacyDeviceSettings().mPixelShader.Set(true);
    }

    uint32_t mClearColour = 0xFF000000; ///< Set before SetUp runs
    cRendererScope mRenderer{true, Width, Height};
    Gfx::IDevice* mDevice = nullptr;
    std::unique_ptr<cTransformShaders> mShaders;
};
} // namespace RenderTest
