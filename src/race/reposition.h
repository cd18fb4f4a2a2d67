#pragma once
// Where a crashed or lost bike is put back: on the track spline at the place it had reached, facing
// along the track, on the road's tarmac clear of its edges and of the other bikes.
#include "race/track_spline.h"

#include <span>

class cLoadedTrack;

struct sRepositionPoint
{
    Vector3 mPosition;
    Vector3 mForward{0.0f, 0.0f, 1.0f};
    int mNode = 0;
};

/// The point at a node and lateral position (-1 left extent .. +1 right extent), which is limited so
/// that the bike stays kWallMargin inside either extent; the spline's up is added as a small lift.
sRepositionPoint RepositionPointAt(const TrackSpline& spline, int node, float lateral);

/// The tarmac across a node, read from the surfaces of the ground rather than from the spline's
/// extents: metres from the centre along the node's side that surely lie on a road surface each way
/// (left 0 or less), to within a quarter metre of its edges. A node whose centre has no road under it
/// gives its extents.
struct sRoadSpan
{
    float mLeft = 0.0f;
    float mRight = 0.0f;
};
sRoadSpan RoadSpanAt(const cLoadedTrack& track, int node);

/// The ground surfaces a bike may be put back on.
bool IsRoadSurface(int32_t surface);

/// Where a bike that was `lateral` metres right of the centre of `node` goes back: as far across as it
/// was, kept kWallMargin inside the road's edges, lifted as RepositionPointAt. When another bike stands
/// within kBikeClearance of that place, the nearest clear place across the road is taken, then the same
/// a little further along the track in the race's direction (+1 or -1); when none is clear, the first.
sRepositionPoint FindRepositionPoint(const cLoadedTrack& track, int node, float lateral, int direction,
                                     std::span<const Vector3> others);

inline constexpr float kWallMargin = 1.5f;     ///< Metres kept clear of the road's edges
inline constexpr float kRepositionLift = 0.5f; ///< Metres above the spline, to settle onto the ground
inline constexpr float kBikeClearance = 3.0f;  ///< Metres kept from any other bike, in plan
