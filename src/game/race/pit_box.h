#pragma once
// A practice or qualifying rider ends the session by riding back into the pit box: the pit-lane start
// point of the race's direction, where such a session's bike is first put. The point can lie beside the racing
// line on the main straight, so a bike only enters the box at pit-lane pace: one that races past it has not.
#include "core/maths/vector3.h"

/// Whether a bike has left its pit box since the run began.
struct sPitBoxWatch
{
    bool mLeft = false;
};

inline constexpr float kPitBoxReach = 4.0f;  ///< Metres from the box's point: the bike is in the box
inline constexpr float kPitBoxLeave = 15.0f; ///< Metres: further than this the bike has left it
inline constexpr float kPitBoxSpeed = 17.0f; ///< Metres a second (the pit lane's 60 km/h): faster is passing by

/// True in the step a bike that had left its box comes back within kPitBoxReach of it no faster than
/// kPitBoxSpeed (`speed` in metres a second).
bool EntersPitBox(sPitBoxWatch& watch, const Vector3& bike, float speed, const Vector3& box);
