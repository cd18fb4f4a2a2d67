#pragma once
// Writes Ogg Vorbis files (music and other streams) for the data builder.

#include <cstdint>
#include <string>
#include <vector>

namespace Sound
{

/// `interleaved` holds frames of `channels` float values in -1..1. Quality runs from -0.1 (smallest) to 1.
/// Empty, with a text in `error`, when the encoder refuses the format.
std::vector<uint8_t> WriteOggVorbis(const std::vector<float>& interleaved, uint32_t channels, uint32_t sampleRate,
                                    float quality, std::string& error);

} // namespace Sound
