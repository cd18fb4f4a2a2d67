#pragma once
// The grid and the pit-lane start points of a track (".start", docs/formats.md): twenty slots in rows of
// three behind the line for each direction of the race, pole position on the left, and a point at the
// side of the road for a start from the pit lane in either direction. A street course races 16 bikes: the
// road shows boxes under those slots only, and the file keeps all twenty, so that a larger field given on
// the command line still stands apart.

#include "tracks/track_geometry.h"

#include <cstdint>
#include <vector>

inline constexpr int kGridSlots = 20;
inline constexpr int kGridRowSlots = 3;
inline constexpr float kGridFirstRow = 10.0f; ///< Metres from the line back to the pole slot
inline constexpr float kGridRowPitch = 9.0f;  ///< Metres between rows
inline constexpr float kGridStagger = 1.5f;   ///< Metres each slot of a row stands behind the one before
inline constexpr float kGridSpacing = 3.8f;   ///< Metres across between slots
inline constexpr int kStreetGridSlots = 16;   ///< Bikes in a race on a street course

struct sStartPlace
{
    Vector3 mPosition; ///< On the road surface
    Vector3 mForward;  ///< Unit
};

/// The slots that a race on the track fills, pole first: the whole grid on a circuit, 16 on a street course.
inline int RaceGridSlots(const cTrackGeometry& geometry)
{
    return geometry.Description().mKind == eTrackKind::Street ? kStreetGridSlots : kGridSlots;
}

/// The slot of a grid position (0 is pole), for the race in node order or reversed.
sStartPlace GridSlot(const cTrackGeometry& geometry, int slot, bool reversed);
/// The pit-lane start, for the normal or the reversed lap.
sStartPlace PitLaneStart(const cTrackGeometry& geometry, bool reversed);

std::vector<uint8_t> WriteStartFile(const cTrackGeometry& geometry);
