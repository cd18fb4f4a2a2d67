// A lost device: every registered resource is released before the reset and restored after it, in the order
// of registration, and drawing works again with the restored objects.

#include "../render_test_support.h"
#include "../video_environment.h"

#include "render/draw/quad_render_manager.h"
#include "render/geometry/draw_primitive.h"
#include "render/geometry/vertex_data.h"
#include "render/legacy/legacy_device.h"
#include "render/state/render_state_stack.h"

#include <vector>

namespace
{
using namespace RenderTest;

std::vector<int>* gOrder = nullptr;

/// A game-side owner of dynamic buffers, as the crowd imposters are.
class cDynamicOwner : public Pigmo::cDeviceResourceManager
{
public:
    explicit cDynamicOwner(int id) : mId(id)
    {
        mData.CreateBuffers(256, 64, Gfx::kUsageDynamic | Gfx::kUsageWriteOnly);
    }
    void Release() override
    {
        mData.ReleaseBuffers();
        if (gOrder)
            gOrder->push_back(-mId);
    }
    void Restore(Gfx::IDevice&) override
    {
        mData.CreateBuffers(256, 64, Gfx::kUsageDynamic | Gfx::kUsageWriteOnly);
        if (gOrder)
            gOrder->push_back(mId);
    }
    Pigmo2::cVertexData mData;
    int mId;
};

class cCountingLosable : public LosableResource
{
public:
    void Release() override { ++mReleased; }
    void Restore() override { ++mRestored; }
    int mReleased = 0, mRestored = 0;
};

int gAfterReset = 0;
void AfterReset()
{
    ++gAfterReset;
    cRenderStateStack::Current()->SetCullMode(Gfx::eCull::CounterClockwise);
    cRenderStateStack::Current()->Flush();
}

class DeviceLoss : public ::testing::TestWithParam<bool>
{
};

TEST_P(DeviceLoss, RestoresEveryRegisteredResource)
{
    cRendererScope renderer(GetParam());
    if (GetParam())
        RENDER_REQUIRE_GL(renderer);
    ASSERT_TRUE(renderer.Up());
    cRenderDevice& device = *cRenderDevice::Current();
    InitLegacyDevice();
    StartLegacyDevice();

    Pigmo2::sRenderTargetDesc desc;
    desc.mWidth = 32;
    desc.mHeight = 16;
    Pigmo2::cRenderTargetTexture target(desc);
    Pigmo2::sDepthBufferDesc depthDesc;
    depthDesc.mWidth = 32;
    depthDesc.mHeight = 16;
    Pigmo2::cDepthBufferTexture depth(depthDesc);
    cDynamicOwner first(1), second(2);
    cCountingLosable losable;
    RegisterLosableResource(&losable);
    ASSERT_NE(target.Surface(), nullptr);
    ASSERT_NE(depth.Surface(), nullptr);
    ASSERT_NE(first.mData.VertexBuffer(), nullptr);
    gAfterReset = 0;
    device.SetAfterResetCallback(AfterReset);

    std::vector<int> order;
    gOrder = &order;
    device.Device()->SimulateLoss();
    // The first present finds the device lost and resets it as soon as it can be reset.
    EXPECT_TRUE(device.Present());
    gOrder = nullptr;

    EXPECT_EQ(device.State(), cRenderDevice::kDeviceReady);
    EXPECT_EQ((std::vector<int>{-1, -2, 1, 2}), order) << "construction order, releases before restores";
    EXPECT_NE(target.Surface(), nullptr);
    EXPECT_EQ(target.Width(), 32u);
    EXPECT_NE(depth.Surface(), nullptr);
    EXPECT_NE(first.mData.VertexBuffer(), nullptr);
    EXPECT_NE(second.mData.IndexBuffer(), nullptr);
    EXPECT_EQ(losable.mReleased, 1);
    EXPECT_EQ(losable.mRestored, 1);
    EXPECT_EQ(RenderDeviceFlags, uint32_t(kDeviceFlagReady));
    EXPECT_EQ(device.BackBufferTarget()->Surface(), device.Device()->BackBuffer());
    EXPECT_EQ(gAfterReset, 1);
    // Defaults come back first, then the after-reset callback applies the game's base cull mode.
    EXPECT_EQ(device.Device()->RenderState(Gfx::eRenderState::Cull), uint32_t(Gfx::eCull::CounterClockwise));
    EXPECT_EQ(device.Device()->RenderState(Gfx::eRenderState::ScissorTest), 1u);
    EXPECT_EQ(Pigmo::cQuadRenderManager::Get()->WriteOffset(), 10000u * Pigmo::cQuadRenderManager::kBytesPerQuad)
        << "the first batch after a reset discards";

    if (GetParam())
    {
        // The restored target draws: clear it and copy it to the screen.
        sRenderTargetSetup setup(32, 16);
        setup.mColour = &target;
        setup.mDepth = &depth;
        device.SetRenderTargetSetup(&setup);
        sClearParams clear;
        clear.mFlags = kClearTarget | kClearZBuffer;
        clear.mColour[1] = 1.0f;
        clear.mColour[3] = 1.0f;
        device.Clear(clear);
        device.SetRenderTargetSetup(nullptr);
        ASSERT_TRUE(device.Device()->Copy(target.Surface(), nullptr, nullptr, nullptr, Gfx::eFilter::Point));
        const sPixels pixels = ReadBack(*device.Device());
        EXPECT_EQ(pixels.At(10, 10) & 0xFFFFFF, 0x00FF00u);
    }
    UnregisterLosableResource(&losable);
    ShutdownLegacyDevice();
}

TEST_P(DeviceLoss, LegacyFramesStopWhileLostAndResumeAfterRestore)
{
    cRendererScope renderer(GetParam());
    if (GetParam())
        RENDER_REQUIRE_GL(renderer);
    ASSERT_TRUE(renderer.Up());
    InitLegacyDevice();
    StartLegacyDevice();
    static int frames = 0;
    frames = 0;
    SetFrameDrawCallback([] { ++frames; });
    EXPECT_TRUE(RenderFrame());
    EXPECT_EQ(frames, 1);

    RenderDeviceFlags |= kDeviceFlagLost;
    cRenderDevice::Current()->Device()->SimulateLoss();
    // While the lost bit is set nothing is drawn; the present inside resets the device, whose restore clears it.
    EXPECT_FALSE(RenderFrame());
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(RenderDeviceFlags, uint32_t(kDeviceFlagReady));
    EXPECT_TRUE(RenderFrame());
    EXPECT_EQ(frames, 2);

    SetFrameDrawCallback(nullptr);
    EXPECT_FALSE(RenderFrame()) << "nothing can be drawn without a callback";
    ShutdownLegacyDevice();
}

TEST_P(DeviceLoss, NewBackBufferSizeRestoresTargetsAtTheNewSize)
{
    cRendererScope renderer(GetParam(), 64, 48);
    if (GetParam())
        RENDER_REQUIRE_GL(renderer);
    ASSERT_TRUE(renderer.Up());
    cRenderDevice& device = *cRenderDevice::Current();
    Pigmo2::sRenderTargetDesc desc;
    desc.mWidth = desc.mHeight = 8;
    Pigmo2::cRenderTargetTexture target(desc);
    sRenderDeviceSettings settings = device.Settings();
    settings.mWidth = 80;
    settings.mHeight = 40;
    ASSERT_TRUE(device.ChangeSettings(settings));
    EXPECT_EQ(device.Width(), 80u);
    EXPECT_FLOAT_EQ(device.Aspect(), 2.0f);
    EXPECT_EQ(device.BackBufferTarget()->Width(), 80u);
    EXPECT_EQ(device.DefaultSetup()->mWidth, 80u);
    EXPECT_NE(target.Surface(), nullptr);
    device.SetRenderTargetSetup(nullptr);
    EXPECT_EQ(device.Device()->Viewport().mWidth, 80u);
    EXPECT_EQ(device.Device()->Viewport().mHeight, 40u);
}

INSTANTIATE_TEST_SUITE_P(BackEnds, DeviceLoss, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "OpenGL" : "Null"; });

} // namespace
