#pragma once
// A practice or qualifying rider ends the session by riding back into the pit box: the pit-lane start
// point of the race's direction, where such a session's bike is first put.
#include "core/maths/vector3.h"

/// Whether a bike has left its pit box since the run began.
struct sPitBoxWatch
{
    bool mLeft = false;
};

inline constexpr float kPitBoxReach = 4.0f;  ///< Metres from the box's point: the bike is in the box
inline constexpr float kPitBoxLeave = 15.0f; ///< Metres: further than this the bike has left it

/// True in the step a bike that had left its box comes back within kPitBoxReach of it.
bool EntersPitBox(sPitBoxWatch& watch, const Vector3& bike, const Vector3& box);
