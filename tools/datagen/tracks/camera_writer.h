#pragma once
// The camera node files of a track (docs/formats.md): trackside cameras that follow the bike past them,
// television cameras higher and further out, a helicopter path round the lap and fixed shots. All stand
// outside the walls, on the side of the lap with more room unless the other side sees better: each one
// takes the first of its places from which nothing (the land, a wall, a street's buildings) stands
// between it and the road it covers.

#include "tracks/track_geometry.h"

#include <cstdint>
#include <vector>

inline constexpr uint32_t kTrackCamNodeBytes = 132;
inline constexpr uint32_t kHeliCamNodeBytes = 52;
inline constexpr uint32_t kShotCamNodeBytes = 52;

/// Whether the line from one point to another passes over the land, the walls and, on street courses, the
/// buildings behind the walls, as the scenery rule places them.
bool ClearSight(const cTrackGeometry& geometry, const Vector3& from, const Vector3& to);

std::vector<uint8_t> WriteTrackCamsFile(const cTrackGeometry& geometry);
std::vector<uint8_t> WriteTvCamsFile(const cTrackGeometry& geometry);
std::vector<uint8_t> WriteHeliCamsFile(const cTrackGeometry& geometry);
std::vector<uint8_t> WriteShotCamsFile(const cTrackGeometry& geometry);
