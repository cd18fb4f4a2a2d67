#pragma once
// The menus' pivot points of a bike shape, "frontend/<shape>.pivots": a 32-bit count, then that many records
// of four little-endian floats (x, y, z in the race's bike frame, and a fourth value). The menus turn a
// bike about the middle of its axles and seat their riders by the seat's record.

#include "bikes/bike_models.h"

#include <cstdint>
#include <vector>

namespace Bikes
{

/// The records in order: front axle, rear axle (each with its wheel's radius as the fourth value), steering
/// head, swing-arm pivot, left and right foot pegs, the seat's top, the right bar end (the left one is its
/// mirror) and the tail's end.
std::vector<uint8_t> PivotsFile(const sBikeShape& shape);

} // namespace Bikes
