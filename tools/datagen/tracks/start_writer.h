#pragma once
// The grid and the pit-lane start points of a track (".start", docs/formats.md): twenty slots in rows of
// three behind the line for each direction of the race, pole position on the left, and a point at the
// side of the road for a start from the pit lane in either direction.

#include "tracks/track_geometry.h"

#include <cstdint>
#include <vector>

inline constexpr int kGridSlots = 20;
inline constexpr int kGridRowSlots = 3;
inline constexpr float kGridFirstRow = 10.0f; ///< Metres from the line back to the pole slot
inline constexpr float kGridRowPitch = 9.0f;  ///< Metres between rows
inline constexpr float kGridStagger = 1.5f;   ///< Metres each slot of a row stands behind the one before
inline constexpr float kGridSpacing = 3.8f;   ///< Metres across between slots

struct sStartPlace
{
    Vector3 mPosition; ///< On the road surface
    Vector3 mForward;  ///< Unit
};

/// The slot of a grid position (0 is pole), for the race in node order or reversed.
sStartPlace GridSlot(const cTrackGeometry& geometry, int slot, bool reversed);
/// The pit-lane start, for the normal or the reversed lap.
sStartPlace PitLaneStart(const cTrackGeometry& geometry, bool reversed);

std::vector<uint8_t> WriteStartFile(const cTrackGeometry& geometry);
