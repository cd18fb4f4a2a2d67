#pragma once
// The start points of a track: the grid slots for each direction of the race and the pit-lane start
// points, read from the track's ".start" file (or a challenge's "start.clg" in the same format; see
// docs/formats.md).
#include "core/maths/vector3.h"

#include <cstdint>
#include <vector>

class Loader;

inline constexpr int kMaxGridSlots = 20;

struct sStartPoint
{
    Vector3 mPosition;
    Vector3 mForward{0.0f, 0.0f, 1.0f}; ///< Unit length, level or along the ground
};

struct sTrackStartPoints
{
    std::vector<sStartPoint> mGrid;         ///< Grid order, riding the spline in node order
    std::vector<sStartPoint> mGridReversed; ///< Grid order, riding it backwards
    sStartPoint mPit[2];                    ///< Pit-lane start: normal, reversed
};

/// Reads a whole start-point file. False for a count above kMaxGridSlots or negative, a file shorter
/// than its counts, a value that is not a number or a direction of length 0; the points are then empty.
bool ReadTrackStartPoints(Loader& loader, sTrackStartPoints& out);
