// Render-target set-ups: viewports from fractions, binding only what changed, and clears that drop the flags
// of missing targets.

#include "../render_test_support.h"

namespace
{
using namespace RenderTest;

TEST(RenderTargetSetup, ViewportComesFromTheFractionsOfTheTarget)
{
    cRendererScope renderer(false, 1024, 768);
    ASSERT_TRUE(renderer.Up());
    cRenderDevice& device = *cRenderDevice::Current();
    sRenderTargetSetup setup(1024, 768);
    setup.mColour = device.BackBufferTarget();
    setup.mViewX = 0.5f;
    setup.mViewWidth = 0.5f;
    device.SetRenderTargetSetup(&setup);
    const Gfx::sViewport& v = device.Device()->Viewport();
    EXPECT_EQ(v.mX, 512u);
    EXPECT_EQ(v.mY, 0u);
    EXPECT_EQ(v.mWidth, 512u);
    EXPECT_EQ(v.mHeight, 768u);
    EXPECT_FLOAT_EQ(setup.mHalfPixelX, -0.5f / 1024);
    EXPECT_FLOAT_EQ(setup.mHalfPixelY, 0.5f / 768);

    // Binding it again sets the viewport again even though no target changes.
    device.Device()->SetViewport(Gfx::sViewport{0, 0, 1, 1});
    device.SetRenderTargetSetup(&setup);
    EXPECT_EQ(device.Device()->Viewport().mWidth, 512u);
}

TEST(RenderTargetSetup, ReleasingTheDepthTargetForgetsTheSetup)
{
    cRendererScope renderer(false);
    ASSERT_TRUE(renderer.Up());
    cRenderDevice& device = *cRenderDevice::Current();
    device.SetRenderTargetSetup(nullptr);
    EXPECT_EQ(device.Device()->DepthTarget(), device.Device()->BackDepth());
    device.ReleaseDepthTarget();
    EXPECT_EQ(device.CurrentSetup(), nullptr);
    EXPECT_EQ(device.Device()->DepthTarget(), nullptr);
}

class RenderTargetClear : public ::testing::Test
{
};

TEST_F(RenderTargetClear, DropsStencilOnADepthFormatWithoutIt)
{
    cRendererScope renderer(true, 16, 16);
    RENDER_REQUIRE_GL(renderer);
    cRenderDevice& device = *cRenderDevice::Current();
    Pigmo2::sRenderTargetDesc colourDesc;
    colourDesc.mWidth = colourDesc.mHeight = 16;
    Pigmo2::cRenderTargetTexture colour(colourDesc);
    Pigmo2::sDepthBufferDesc depthDesc;
    depthDesc.mWidth = depthDesc.mHeight = 16;
    depthDesc.mFormat = Gfx::eFormat::D24X8;
    Pigmo2::cDepthBufferTexture depth(depthDesc);
    sRenderTargetSetup setup(16, 16);
    setup.mColour = &colour;
    setup.mDepth = &depth;
    device.SetRenderTargetSetup(&setup);
    sClearParams clear;
    clear.mFlags = kClearTarget | kClearZBuffer | kClearStencilBuffer;
    clear.mColour[0] = 1.0f;
    clear.mColour[3] = 1.0f;
    device.Clear(clear); // must not ask the device to clear a stencil that does not exist
    device.SetRenderTargetSetup(nullptr);
    ASSERT_TRUE(device.Device()->Copy(colour.Surface(), nullptr, nullptr, nullptr, Gfx::eFilter::Point));
    EXPECT_EQ(ReadBack(*device.Device()).At(3, 3) & 0xFFFFFF, 0xFF0000u);

    // Without a current set-up, clearing does nothing.
    device.ReleaseDepthTarget();
    clear.mColour[0] = 0.0f;
    device.Clear(clear);
    EXPECT_EQ(ReadBack(*device.Device()).At(3, 3) & 0xFFFFFF, 0xFF0000u);
}

} // namespace
