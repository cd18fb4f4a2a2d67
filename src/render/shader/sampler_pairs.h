#pragma once
// Sampler-state pairs of sampler register values, and their translation from the codes of material files.

#include "platform/gfx/types.h"

#include <cstdint>
#include <span>

struct sShaderSamplerPair
{
    Gfx::eSamplerState mState = Gfx::eSamplerState::AddressU;
    uint32_t mValue = 0;
    bool operator==(const sShaderSamplerPair&) const = default;
};

/// A pair as material files store it. False for a state or value code without a meaning; such pairs are dropped.
bool SamplerPairFromMaterialCodes(uint32_t stateCode, uint32_t valueCode, sShaderSamplerPair& pair);

/// The renderer's default sampler states, which material files leave out: wrap on all three axes, linear
/// filtering at every level, anisotropy 8 and no level-of-detail bias.
std::span<const sShaderSamplerPair> DefaultSamplerPairs();
bool IsDefaultSamplerPair(const sShaderSamplerPair& pair);
