#pragma once
// Sampler-state pairs as material files store them.

#include "render/state/sampler_state_cache.h"

#include <cstdint>

/// A pair in the codes of material files (states 0 to 9; addressing and filters numbered from 0). False for a
/// state or value code without a meaning; such pairs are dropped.
bool SamplerPairFromMaterialCodes(uint32_t stateCode, uint32_t valueCode, sSamplerPair& pair);
