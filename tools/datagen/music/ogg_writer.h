#pragma once
// Ogg streams in memory, the same bytes on every run: fixed serial numbers and no clock.

#include "music/synth.h"

#include <cstdint>
#include <vector>

/// An Ogg Vorbis file of the samples. quality: -0.1 to 1.
std::vector<uint8_t> EncodeVorbis(const sStereo& sound, float quality);
