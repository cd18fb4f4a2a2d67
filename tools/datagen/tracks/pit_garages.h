#pragma once
// The garages of a circuit's pit building, which stands on the left of the start straight over the 16 nodes
// either side of the line, its front 6 m behind the wall. The 22 garages are numbered 1 to 22 along the race,
// centred on the line; the building's painted numbers and the garage scenes' focal points both come from here,
// so the number over a door is the garage that the scenes put there.
#include "tracks/track_geometry.h"

#include <algorithm>
#include <cmath>

namespace PitGarages
{

inline constexpr int kGarages = 22;
inline constexpr int kPitNodes = 32;       ///< Nodes of lap that the building covers, half before the line
inline constexpr float kPitSetBack = 6.0f; ///< Metres from the left wall's foot to the building's front
inline constexpr float kPitch = 8.0f;      ///< Metres between garage doors where the building is long enough
/// Metres along the pit lane from a garage's door to the far end of the garage scenes' path of the bike
/// leaving it, or coming back to it.
inline constexpr float kLaneRun = 11.0f;
/// Bays in the building's texture: the 22 numbered garages and, for a building longer than they are, plain
/// shut doors at both ends.
inline constexpr int kTextureBays = 32;

/// Metres of lap between spline nodes, as the building's blocks and the scenes measure it.
inline float NodeSpacing(const cTrackGeometry& geometry)
{
    return geometry.Length() / float(geometry.Count());
}

/// Metres between garage doors: 8, closer where the building is shorter than 22 garages of that.
inline float Pitch(const cTrackGeometry& geometry)
{
    const float spacing = NodeSpacing(geometry);
    return std::min(kPitch, spacing * float(kPitNodes) / float(kGarages));
}

/// Metres along the lap from the line (negative before it) to the middle of garage 1 to 22's door.
inline float GarageDistance(int garage, float pitch)
{
    return (float(garage) - 0.5f - 0.5f * float(kGarages)) * pitch;
}

/// The nodes, counted from the line, that the ground behind the pit wall spans: the garages and the pit lane
/// that the garage scenes' bike rides beside the first and the last of them, with a bike's length to spare.
inline int ApronFirstNode(const cTrackGeometry& geometry)
{
    constexpr float kSpare = 4.0f;
    const float from = GarageDistance(1, Pitch(geometry)) - kLaneRun - kSpare;
    return std::min(int(std::floor(from / NodeSpacing(geometry))), -kPitNodes / 2);
}
inline int ApronEndNode(const cTrackGeometry& geometry)
{
    constexpr float kSpare = 4.0f;
    const float to = GarageDistance(kGarages, Pitch(geometry)) + kLaneRun + kSpare;
    return std::max(int(std::ceil(to / NodeSpacing(geometry))), kPitNodes / 2);
}

/// The texture's u at a distance along the lap from the line: garage g's bay is texture bay kTextureBays - g.
/// The building stands on the left of the race, so u runs against the race for the front to read left to right.
inline float FrontU(float distance, float pitch)
{
    const float bay = distance / pitch + 0.5f * float(kGarages); // 0 where garage 1 begins, 22 where garage 22 ends
    return 1.0f - bay / float(kTextureBays);
}

/// The garage painted in a texture bay (0 to kTextureBays - 1), or 0 for a plain bay.
inline int GarageOfBay(int bay)
{
    const int garage = kTextureBays - bay;
    return garage >= 1 && garage <= kGarages ? garage : 0;
}

} // namespace PitGarages
