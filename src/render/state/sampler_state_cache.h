#pragma once
// One cache of recorded sampler states for each of the 16 samplers, the same design as the render-state
// stack; and the list of sampler pairs that equal their defaults, which material files leave out.

#include "render/state/state_recorder.h"

#include "platform/gfx/types.h"

#include <array>
#include <memory>

namespace Gfx
{
class IDevice;
}

class cSamplerStateCache
{
public:
    static constexpr size_t kStates = size_t(Gfx::eSamplerState::Count);
    static constexpr uint32_t kSamplers = 16;
    static constexpr uint32_t kDefaultAnisotropy = 8;

    explicit cSamplerStateCache(uint32_t sampler, Gfx::IDevice* device = nullptr);

    void SetState(Gfx::eSamplerState state, uint32_t value) { mRecorder.Record(uint32_t(state), value); }
    void PushMark() { mRecorder.PushMark(); }
    bool PopStates() { return mRecorder.PopToMark(); }
    /// Sends the dirty states of this sampler.
    void Apply();
    void Reset() { mRecorder.Reset(); }
    void SetDefault(Gfx::eSamplerState state, uint32_t value) { mRecorder.SetDefault(uint32_t(state), value); }
    void SetDefaults(uint32_t maxAnisotropy);
    void Free() { mRecorder.Reset(); }
    void ResendRecorded();

    uint32_t Sampler() const { return mSampler; }
    uint32_t Wanted(Gfx::eSamplerState state) const { return mRecorder.Wanted(uint32_t(state)); }
    Gfx::IDevice* Device() const;
    void SetDevice(Gfx::IDevice* device) { mDevice = device; }

private:
    RenderState::cStateRecorder<kStates> mRecorder;
    Gfx::IDevice* mDevice;
    uint32_t mSampler;
};

/// The 16 caches, null before the renderer starts.
cSamplerStateCache* SamplerStateCache(uint32_t sampler);
void CreateSamplerStateCaches(Gfx::IDevice* device);
void DestroySamplerStateCaches();
/// Defaults (anisotropy 8) and apply, on every cache.
void ResetSamplerStateCaches();

/// Pushes a mark on one sampler's cache and pops back to it at the end of the scope.
class cSamplerStateScope
{
public:
    explicit cSamplerStateScope(uint32_t sampler);
    ~cSamplerStateScope();
    cSamplerStateScope(const cSamplerStateScope&) = delete;
    cSamplerStateScope& operator=(const cSamplerStateScope&) = delete;

private:
    uint32_t mSampler;
};

struct sSamplerPair
{
    Gfx::eSamplerState mState;
    uint32_t mValue;
    bool operator==(const sSamplerPair&) const = default;
};

void SetupDefaultSamplerPairs();
bool IsDefaultSamplerPair(const sSamplerPair& pair);
void FreeDefaultSamplerPairs();
