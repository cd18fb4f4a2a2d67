#pragma once
// The camera node files of a track (docs/formats.md): trackside cameras that follow the bike past them,
// television cameras higher and further out, a helicopter path round the lap and fixed shots. All stand
// outside the walls, on the side of the lap with more room.

#include "tracks/track_geometry.h"

#include <cstdint>
#include <vector>

inline constexpr uint32_t kTrackCamNodeBytes = 132;
inline constexpr uint32_t kHeliCamNodeBytes = 52;
inline constexpr uint32_t kShotCamNodeBytes = 52;

std::vector<uint8_t> WriteTrackCamsFile(const cTrackGeometry& geometry);
std::vector<uint8_t> WriteTvCamsFile(const cTrackGeometry& geometry);
std::vector<uint8_t> WriteHeliCamsFile(const cTrackGeometry& geometry);
std::vector<uint8_t> WriteShotCamsFile(const cTrackGeometry& geometry);
