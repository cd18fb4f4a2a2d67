#pragma once
// The track's ".crowd" file: how many spectators stand on either side of each spline node, from the stands
// that the trackside art placed. The race reads it for the crowd the sound hears beside a bike.
#include "trackart/track_art.h"

#include <cstdint>
#include <vector>

class cTrackGeometry;

namespace TrackArt
{

/// Full within a stand's length, fading to nothing over kCrowdFade metres beyond its ends.
inline constexpr float kCrowdFade = 120.0f;

std::vector<uint8_t> WriteCrowdFile(const cTrackGeometry& track, const std::vector<sStandPlace>& stands);

} // namespace TrackArt
