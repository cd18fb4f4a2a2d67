#pragma once
// What a bike's paint mirrors on a track: a small cube of the track's own sky with its clouds, the land's
// skyline (hills and a tree line on a circuit, a row of buildings on the streets) and the lit ground, the
// road beneath. The cube covers everything but the sun: round the sun, where the skyline does not hide it,
// its alpha falls to nothing, so that the paint's own sun glint, brighter than a texel can hold, shows there.

#include "render_files/texture_file.h"
#include "trackart/theme.h"

#include <cstdint>
#include <string>
#include <vector>

namespace TrackArt
{

/// The name the race finds the cube by in the track's texture set.
extern const char* const kSurroundingsCubeName;

/// Texels a side. The paint is curved everywhere, so a pixel of it mirrors a cone of several degrees: at
/// 2.8 degrees a texel the skyline still reads, and the whole chain is 32 KB a track.
constexpr uint32_t kSurroundingsCubeEdge = 32;

/// Red, green, blue and the cube's share (alpha), each 0 to 1, seen along a unit world direction (y up).
void SurroundingsColour(const sTheme& theme, bool street, const float dir[3], float rgba[4]);

/// The cube's texture record.
std::vector<uint8_t> SurroundingsCubeRecord(const sTheme& theme, bool street, uint32_t edge = kSurroundingsCubeEdge);

} // namespace TrackArt
