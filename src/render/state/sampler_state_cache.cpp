#include "render/state/sampler_state_cache.h"

#include "render/resources/current_device.h"

#include "platform/gfx/device.h"

#include <vector>

using Gfx::eSamplerState;

namespace
{
std::array<std::unique_ptr<cSamplerStateCache>, cSamplerStateCache::kSamplers> gCaches;
std::vector<sSamplerPair> gDefaultPairs;
} // namespace

cSamplerStateCache::cSamplerStateCache(uint32_t sampler, Gfx::IDevice* device) : mDevice(device), mSampler(sampler)
{
    Reset();
}

Gfx::IDevice* cSamplerStateCache::Device() const
{
    return mDevice ? mDevice : CurrentGfxDevice();
}

void cSamplerStateCache::Apply()
{
    Gfx::IDevice* device = Device();
    const uint32_t sampler = mSampler;
    mRecorder.Flush([device, sampler](uint32_t state, uint32_t value) {
        if (device)
            device->SetSamplerState(sampler, eSamplerState(state), value);
    });
}

void cSamplerStateCache::ResendRecorded()
{
    Gfx::IDevice* device = Device();
    if (!device)
        return;
    const uint32_t sampler = mSampler;
    mRecorder.ResendRecorded([device, sampler](uint32_t state, uint32_t value) {
        device->SetSamplerState(sampler, eSamplerState(state), value);
    });
}

void cSamplerStateCache::SetDefaults(uint32_t maxAnisotropy)
{
    using namespace Gfx;
    Reset();
    SetDefault(eSamplerState::AddressU, uint32_t(eAddress::Wrap));
    SetDefault(eSamplerState::AddressV, uint32_t(eAddress::Wrap));
    SetDefault(eSamplerState::AddressW, uint32_t(eAddress::Wrap));
    SetDefault(eSamplerState::BorderColour, 0);
    SetDefault(eSamplerState::MagFilter, uint32_t(eFilter::Linear));
    SetDefault(eSamplerState::MinFilter, uint32_t(eFilter::Anisotropic));
    SetDefault(eSamplerState::MipFilter, uint32_t(eFilter::Linear));
    SetDefault(eSamplerState::MipLodBias, 0);
    SetDefault(eSamplerState::MaxMipLevel, 0);
    SetDefault(eSamplerState::MaxAnisotropy, maxAnisotropy);
    SetDefault(eSamplerState::Srgb, 0);
    Apply();
}

cSamplerStateCache* SamplerStateCache(uint32_t sampler)
{
    return sampler < cSamplerStateCache::kSamplers ? gCaches[sampler].get() : nullptr;
}

void CreateSamplerStateCaches(Gfx::IDevice* device)
{
    for (uint32_t i = 0; i < cSamplerStateCache::kSamplers; ++i)
    {
        gCaches[i] = std::make_unique<cSamplerStateCache>(i, device);
        gCaches[i]->SetDefaults(cSamplerStateCache::kDefaultAnisotropy);
    }
}

void DestroySamplerStateCaches()
{
    for (auto& cache : gCaches)
        cache.reset();
}

void ResetSamplerStateCaches()
{
    for (auto& cache : gCaches)
        if (cache)
            cache->SetDefaults(cSamplerStateCache::kDefaultAnisotropy);
}

cSamplerStateScope::cSamplerStateScope(uint32_t sampler) : mSampler(sampler)
{
    if (cSamplerStateCache* cache = SamplerStateCache(sampler))
        cache->PushMark();
}

cSamplerStateScope::~cSamplerStateScope()
{
    if (cSamplerStateCache* cache = SamplerStateCache(mSampler))
        cache->PopStates();
}

void SetupDefaultSamplerPairs()
{
    using namespace Gfx;
    gDefaultPairs = {
        {eSamplerState::AddressU, uint32_t(eAddress::Wrap)},
        {eSamplerState::AddressV, uint32_t(eAddress::Wrap)},
        {eSamplerState::AddressW, uint32_t(eAddress::Wrap)},
        {eSamplerState::MagFilter, uint32_t(eFilter::Linear)},
        {eSamplerState::MinFilter, uint32_t(eFilter::Linear)},
        {eSamplerState::MipFilter, uint32_t(eFilter::Linear)},
        {eSamplerState::MaxAnisotropy, 8},
        {eSamplerState::MipLodBias, 0},
    };
}

bool IsDefaultSamplerPair(const sSamplerPair& pair)
{
    for (const sSamplerPair& p : gDefaultPairs)
        if (p == pair)
            return true;
    return false;
}

void FreeDefaultSamplerPairs()
{
    gDefaultPairs.clear();
    gDefaultPairs.shrink_to_fit();
}
