// The render-state stack and the sampler caches send a state only when its value really changed, undo to
// marks, and refuse what would overrun their tables.

#include "render/state/render_state_stack.h"
#include "render/state/sampler_state_cache.h"

#include "platform/gfx/null/null_device.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
using Gfx::eRenderState;

/// Counts what reaches the device.
class cCountingDevice
{
public:
    cCountingDevice() : mDevice(Gfx::CreateNullDevice(Gfx::sDeviceSettings{})) {}
    std::unique_ptr<Gfx::IDevice> mDevice;
};

class StateStack : public ::testing::Test
{
protected:
    StateStack() : mStack(mGfx.mDevice.get()) { mStack.SetDefaults(); }
    uint32_t Device(eRenderState s) const { return mGfx.mDevice->RenderState(s); }

    cCountingDevice mGfx;
    cRenderStateStack mStack;
};

TEST_F(StateStack, SendsOnlyWhatChanged)
{
    mStack.SetState(eRenderState::AlphaRef, 5);
    mStack.Flush();
    EXPECT_EQ(Device(eRenderState::AlphaRef), 5u);
    // The device is told again only if the stack believes it differs: poke the device behind its back.
    mGfx.mDevice->SetRenderState(eRenderState::AlphaRef, 9);
    mStack.SetState(eRenderState::AlphaRef, 5);
    mStack.Flush();
    EXPECT_EQ(Device(eRenderState::AlphaRef), 9u);
    // A change undone before the flush sends nothing either.
    mStack.SetState(eRenderState::AlphaRef, 7);
    mStack.SetState(eRenderState::AlphaRef, 5);
    mStack.Flush();
    EXPECT_EQ(Device(eRenderState::AlphaRef), 9u);
}

TEST_F(StateStack, PopRestoresTheValueBeforeTheMark)
{
    mStack.PushMark();
    mStack.SetCullMode(Gfx::eCull::None);
    mStack.Flush();
    EXPECT_EQ(Device(eRenderState::Cull), uint32_t(Gfx::eCull::None));
    EXPECT_FALSE(mStack.Pop());
    mStack.Flush();
    EXPECT_EQ(Device(eRenderState::Cull), uint32_t(Gfx::eCull::Clockwise));

    mStack.PushMark();
    EXPECT_TRUE(mStack.Pop()) << "nothing recorded since the mark";
    EXPECT_FALSE(mStack.Pop()) << "a pop without a mark is refused";
}

TEST_F(StateStack, DefaultsAreSentEvenWhenTheDeviceHasThem)
{
    mGfx.mDevice->SetRenderState(eRenderState::ScissorTest, 0);
    mStack.SetDefaults();
    EXPECT_EQ(Device(eRenderState::ScissorTest), 1u);
    EXPECT_EQ(Device(eRenderState::ColourWrite), uint32_t(Gfx::kWriteRed | Gfx::kWriteGreen | Gfx::kWriteBlue));
    EXPECT_EQ(Device(eRenderState::DepthFunc), uint32_t(Gfx::eCompare::LessEqual));
}

TEST_F(StateStack, GroupsRecordTheirStates)
{
    mStack.SetDepthState(false, true, Gfx::eCompare::LessEqual);
    EXPECT_EQ(mStack.Wanted(eRenderState::DepthTest), 0u);
    EXPECT_EQ(mStack.Wanted(eRenderState::DepthWrite), 0u) << "no writing without testing";
    mStack.SetColourWrite(true, false, 2);
    EXPECT_EQ(mStack.Wanted(eRenderState::ColourWrite), 7u) << "a second target needs independent masks";
    mStack.SetColourWrite(true, true, 0);
    EXPECT_EQ(mStack.Wanted(eRenderState::ColourWrite), 15u);
}

TEST_F(StateStack, CaptureTakesThePendingStatesAndChangesNothing)
{
    mStack.SetBlendState(true, Gfx::eBlend::SrcAlpha, Gfx::eBlend::InvSrcAlpha, Gfx::eBlendOp::Add);
    cRenderStateBlock block;
    mStack.CapturePending(block);
    ASSERT_EQ(block.size(), 4u);
    EXPECT_EQ(block[0].mState, eRenderState::Blend);
    EXPECT_EQ(block[1].mValue, uint32_t(Gfx::eBlend::SrcAlpha));
    EXPECT_EQ(Device(eRenderState::Blend), 0u);

    cRenderStateStack other(mGfx.mDevice.get());
    other.ApplyBlock(block);
    other.Flush();
    EXPECT_EQ(Device(eRenderState::Blend), 1u);
}

TEST_F(StateStack, FullUndoStackRefusesFurtherChanges)
{
    mStack.PushMark();
    for (uint32_t i = 0; i < RenderState::kUndoCapacity + 10; ++i)
        mStack.SetState(eRenderState::AlphaRef, i);
    EXPECT_EQ(mStack.Wanted(eRenderState::AlphaRef), RenderState::kUndoCapacity - 1);
    mStack.Pop();
    EXPECT_EQ(mStack.Wanted(eRenderState::AlphaRef), 0u);
    for (size_t i = 0; i < RenderState::kMarkCapacity + 4; ++i)
        mStack.PushMark();
    for (size_t i = 0; i < RenderState::kMarkCapacity + 4; ++i)
        mStack.Pop();
}

TEST(SamplerStateCache, AppliesItsOwnSamplerAndUndoesToTheMark)
{
    auto device = Gfx::CreateNullDevice(Gfx::sDeviceSettings{});
    cSamplerStateCache cache(3, device.get());
    cache.SetDefaults(8);
    EXPECT_EQ(device->SamplerState(3, Gfx::eSamplerState::MinFilter), uint32_t(Gfx::eFilter::Anisotropic));
    EXPECT_EQ(device->SamplerState(3, Gfx::eSamplerState::MaxAnisotropy), 8u);
    cache.PushMark();
    cache.SetState(Gfx::eSamplerState::AddressU, uint32_t(Gfx::eAddress::Clamp));
    cache.Apply();
    EXPECT_EQ(device->SamplerState(3, Gfx::eSamplerState::AddressU), uint32_t(Gfx::eAddress::Clamp));
    EXPECT_NE(device->SamplerState(0, Gfx::eSamplerState::AddressU), uint32_t(Gfx::eAddress::Clamp));
    cache.PopStates();
    cache.Apply();
    EXPECT_EQ(device->SamplerState(3, Gfx::eSamplerState::AddressU), uint32_t(Gfx::eAddress::Wrap));
}

} // namespace

namespace
{
TEST(SamplerPairs, DefaultsMatchExactly)
{
    SetupDefaultSamplerPairs();
    EXPECT_TRUE(IsDefaultSamplerPair({Gfx::eSamplerState::MinFilter, uint32_t(Gfx::eFilter::Linear)}));
    EXPECT_FALSE(IsDefaultSamplerPair({Gfx::eSamplerState::MinFilter, uint32_t(Gfx::eFilter::Anisotropic)}));
    EXPECT_TRUE(IsDefaultSamplerPair({Gfx::eSamplerState::MaxAnisotropy, 8}));
    FreeDefaultSamplerPairs();
    EXPECT_FALSE(IsDefaultSamplerPair({Gfx::eSamplerState::MaxAnisotropy, 8}));
}
} // namespace
