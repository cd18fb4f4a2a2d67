#pragma once
// Where a crashed or lost bike is put back: on the track spline at the place it had reached, facing
// along the track, kept inside the track's extents.
#include "race/track_spline.h"

struct sRepositionPoint
{
    Vector3 mPosition;
    Vector3 mForward{0.0f, 0.0f, 1.0f};
    int mNode = 0;
};

/// The point at a node and lateral position (-1 left extent .. +1 right extent), which is limited so
/// that the bike stays kWallMargin inside either extent; the spline's up is added as a small lift.
sRepositionPoint RepositionPointAt(const TrackSpline& spline, int node, float lateral);

inline constexpr float kWallMargin = 1.5f;     ///< Metres kept clear of the track's edges
inline constexpr float kRepositionLift = 0.5f; ///< Metres above the spline, to settle onto the ground
