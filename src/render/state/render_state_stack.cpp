#include "render/state/render_state_stack.h"

#include "render/resources/current_device.h"

#include "platform/gfx/device.h"

using Gfx::eRenderState;

namespace
{
cRenderStateStack* gCurrentStack = nullptr;
}

cRenderStateStack::cRenderStateStack(Gfx::IDevice* device, uint32_t stage) : mDevice(device), mStage(stage)
{
    Reset();
}

cRenderStateStack::~cRenderStateStack()
{
    if (gCurrentStack == this)
        gCurrentStack = nullptr;
}

cRenderStateStack* cRenderStateStack::Current()
{
    return gCurrentStack;
}

void cRenderStateStack::MakeCurrent(bool makeCurrent)
{
    if (makeCurrent)
        gCurrentStack = this;
}

Gfx::IDevice* cRenderStateStack::Device() const
{
    return mDevice ? mDevice : CurrentGfxDevice();
}

void cRenderStateStack::ApplyBlock(const cRenderStateBlock& block)
{
    for (const sRenderStatePair& pair : block)
        SetState(pair.mState, pair.mValue);
}

void cRenderStateStack::CapturePending(cRenderStateBlock& block) const
{
    block.clear();
    for (uint32_t state : mRecorder.DirtyList())
    {
        if (block.size() >= RenderState::kUndoCapacity)
            break;
        block.push_back({eRenderState(state), mRecorder.Wanted(state)});
    }
}

void cRenderStateStack::Flush()
{
    Gfx::IDevice* device = Device();
    mRecorder.Flush([device](uint32_t state, uint32_t value) {
        if (device)
            device->SetRenderState(eRenderState(state), value);
    });
}

void cRenderStateStack::ResendRecorded()
{
    Gfx::IDevice* device = Device();
    if (!device)
        return;
    mRecorder.ResendRecorded(
        [device](uint32_t state, uint32_t value) { device->SetRenderState(eRenderState(state), value); });
}

void cRenderStateStack::SetDefaults()
{
    using namespace Gfx;
    Reset();
    SetDefault(eRenderState::DepthTest, 1);
    SetDefault(eRenderState::DepthWrite, 1);
    SetDefault(eRenderState::DepthFunc, uint32_t(eCompare::LessEqual));
    SetDefault(eRenderState::AlphaTest, 0);
    SetDefault(eRenderState::AlphaRef, 0);
    SetDefault(eRenderState::AlphaFunc, uint32_t(eCompare::Always));
    SetDefault(eRenderState::Blend, 0);
    SetDefault(eRenderState::SrcBlend, uint32_t(eBlend::One));
    SetDefault(eRenderState::DstBlend, uint32_t(eBlend::Zero));
    SetDefault(eRenderState::BlendOp, uint32_t(eBlendOp::Add));
    SetDefault(eRenderState::SeparateAlphaBlend, 0);
    SetDefault(eRenderState::Cull, uint32_t(eCull::Clockwise));
    SetDefault(eRenderState::ScissorTest, 1);
    SetDefault(eRenderState::SrcBlendAlpha, uint32_t(eBlend::One));
    SetDefault(eRenderState::DstBlendAlpha, uint32_t(eBlend::Zero));
    SetDefault(eRenderState::BlendOpAlpha, uint32_t(eBlendOp::Add));
    SetDefault(eRenderState::Lighting, 0);
    IDevice* device = Device();
    if (device && device->Caps().mColourWriteMask)
        SetDefault(eRenderState::ColourWrite, kWriteRed | kWriteGreen | kWriteBlue);
    Flush();
}

void cRenderStateStack::SetDepthState(bool test, bool write, Gfx::eCompare compare)
{
    SetState(eRenderState::DepthTest, test ? 1 : 0);
    SetState(eRenderState::DepthWrite, test && write ? 1 : 0);
    SetState(eRenderState::DepthFunc, uint32_t(compare));
}

void cRenderStateStack::SetAlphaTest(bool on, Gfx::eCompare compare, uint32_t reference)
{
    SetState(eRenderState::AlphaTest, on ? 1 : 0);
    SetState(eRenderState::AlphaFunc, uint32_t(compare));
    SetState(eRenderState::AlphaRef, reference);
}

void cRenderStateStack::SetAlphaRef(uint32_t reference)
{
    SetState(eRenderState::AlphaRef, reference);
}

void cRenderStateStack::SetBlendState(bool on, Gfx::eBlend source, Gfx::eBlend dest, Gfx::eBlendOp op)
{
    SetState(eRenderState::Blend, on ? 1 : 0);
    SetState(eRenderState::SrcBlend, uint32_t(source));
    SetState(eRenderState::DstBlend, uint32_t(dest));
    SetState(eRenderState::BlendOp, uint32_t(op));
}

void cRenderStateStack::SetSeparateAlphaBlend(bool on, Gfx::eBlend source, Gfx::eBlend dest, Gfx::eBlendOp op)
{
    SetState(eRenderState::SeparateAlphaBlend, on ? 1 : 0);
    SetState(eRenderState::SrcBlendAlpha, uint32_t(source));
    SetState(eRenderState::DstBlendAlpha, uint32_t(dest));
    SetState(eRenderState::BlendOpAlpha, uint32_t(op));
}

void cRenderStateStack::SetCullMode(Gfx::eCull mode)
{
    SetState(eRenderState::Cull, uint32_t(mode));
}

void cRenderStateStack::SetColourWrite(bool rgb, bool alpha, uint32_t target)
{
    // The device has one colour target; targets 1 to 3 would need independent write masks.
    Gfx::IDevice* device = Device();
    if (!device || target > 3)
        return;
    const Gfx::sCaps& caps = device->Caps();
    if (target == 0 ? !caps.mColourWriteMask : !caps.mIndependentWriteMasks)
        return;
    if (target != 0)
        return;
    const uint32_t value = (rgb ? uint32_t(Gfx::kWriteRed | Gfx::kWriteGreen | Gfx::kWriteBlue) : 0u) |
                           (alpha ? uint32_t(Gfx::kWriteAlpha) : 0u);
    SetState(eRenderState::ColourWrite, value);
}

void PopRenderStates()
{
    if (cRenderStateStack* stack = cRenderStateStack::Current())
        stack->Pop();
}

cRenderStateScope::cRenderStateScope(bool flag) : mFlag(flag)
{
    if (cRenderStateStack* stack = cRenderStateStack::Current())
        stack->PushMark();
}

cRenderStateScope::~cRenderStateScope()
{
    PopRenderStates();
}
