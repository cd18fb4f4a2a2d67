#pragma once
// The line a fast rider takes round a track, and the turns along it. The line is an elastic band pulled
// as straight as the road allows: it swings wide before a corner, clips the apex and runs out to the
// edge after it, which is the line the AI follows and from which the turn list is taken.

#include "tracks/track_geometry.h"

#include <cstdint>
#include <vector>

/// Lateral offset of the racing line at every node, metres, positive right, within the road less a
/// margin.
std::vector<float> ComputeRacingLine(const cTrackGeometry& geometry);

/// A corner of the lap, in node indices.
struct sTrackCorner
{
    int32_t mStart = 0, mApex = 0, mEnd = 0;
    int32_t mType = 1;  ///< 1 for a kink .. 18 for a hairpin: 1 + the heading change in tens of degrees
    float mTurn = 0.0f; ///< Radians of heading change, positive to the right
};

/// The corners of the lap in order from the line; at most 64.
std::vector<sTrackCorner> FindCorners(const cTrackGeometry& geometry);
