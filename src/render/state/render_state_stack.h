#pragma once
// Every render state that drawing code changes goes through the one render-state stack: mark, set, flush,
// draw, pop. The device is told only what really changed since it was last told.

#include "render/state/state_recorder.h"

#include "platform/gfx/types.h"

#include <vector>

namespace Gfx
{
class IDevice;
}

struct sRenderStatePair
{
    Gfx::eRenderState mState;
    uint32_t mValue;
};

/// A recorded group of render states (a bucket's or a material's); at most kUndoCapacity pairs.
using cRenderStateBlock = std::vector<sRenderStatePair>;

class cRenderStateStack
{
public:
    static constexpr size_t kStates = size_t(Gfx::eRenderState::Count);

    /// The stack flushes to the given device, or to the current one when null.
    explicit cRenderStateStack(Gfx::IDevice* device = nullptr, uint32_t stage = 0);
    ~cRenderStateStack();
    cRenderStateStack(const cRenderStateStack&) = delete;
    cRenderStateStack& operator=(const cRenderStateStack&) = delete;

    /// The stack that drawing code uses; set only when makeCurrent is true.
    static cRenderStateStack* Current();
    void MakeCurrent(bool makeCurrent);

    void SetState(Gfx::eRenderState state, uint32_t value) { mRecorder.Record(uint32_t(state), value); }
    void ApplyBlock(const cRenderStateBlock& block);
    /// Replaces the block's contents with the pending states and their wanted values; changes nothing here.
    void CapturePending(cRenderStateBlock& block) const;

    void PushMark() { mRecorder.PushMark(); }
    bool Pop() { return mRecorder.PopToMark(); }
    void PopCount(uint32_t n) { mRecorder.PopCount(n); }
    void Flush();

    void Reset() { mRecorder.Reset(); }
    void SetDefault(Gfx::eRenderState state, uint32_t value) { mRecorder.SetDefault(uint32_t(state), value); }
    /// Reset, the defaults of the renderer, flush: every default reaches the device.
    void SetDefaults();
    void Free() { mRecorder.Reset(); }

    void SetDepthState(bool test, bool write, Gfx::eCompare compare);
    void SetAlphaTest(bool on, Gfx::eCompare compare, uint32_t reference);
    void SetAlphaRef(uint32_t reference);
    void SetBlendState(bool on, Gfx::eBlend source, Gfx::eBlend dest, Gfx::eBlendOp op);
    void SetSeparateAlphaBlend(bool on, Gfx::eBlend source, Gfx::eBlend dest, Gfx::eBlendOp op);
    void SetCullMode(Gfx::eCull mode);
    /// Targets 1 to 3 exist only with independent write masks; without the capability nothing is recorded.
    void SetColourWrite(bool rgb, bool alpha, uint32_t target = 0);

    /// Sends the last applied value of every state in the undo stack again (after others used the device).
    void ResendRecorded();

    uint32_t Wanted(Gfx::eRenderState state) const { return mRecorder.Wanted(uint32_t(state)); }
    uint32_t Applied(Gfx::eRenderState state) const { return mRecorder.Applied(uint32_t(state)); }
    Gfx::IDevice* Device() const;
    void SetDevice(Gfx::IDevice* device) { mDevice = device; }

private:
    RenderState::cStateRecorder<kStates> mRecorder;
    Gfx::IDevice* mDevice;
    uint32_t mStage;
};

/// Pop on the current render-state stack.
void PopRenderStates();

/// Pushes a mark on the current render-state stack and pops back to it at the end of the scope.
class cRenderStateScope
{
public:
    explicit cRenderStateScope(bool flag = false);
    ~cRenderStateScope();
    cRenderStateScope(const cRenderStateScope&) = delete;
    cRenderStateScope& operator=(const cRenderStateScope&) = delete;
    bool Flag() const { return mFlag; }

private:
    bool mFlag;
};
