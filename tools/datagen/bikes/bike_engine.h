#pragma once
// The engine a player glimpses below the fairing: a rounded crankcase with its side covers and sump, the
// finned cylinder block and head leaning forward, the airbox under the tank and the four exhaust headers
// leaving the front of the head, running under the engine to the silencer.

#include "bikes/bike_geometry.h"

namespace Bikes
{

/// Adds the engine to the body's groups at the level of detail d.
void BuildEngine(const sBikeShape& s, const sDetail& d, sGroups& g);

} // namespace Bikes
