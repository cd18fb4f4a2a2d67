#pragma once
// The parts a bike model is built of: the bodywork's lofted panels with their vents and lamps, the silencer
// and the screen a body carries, the forks with their callipers, the wheels and the swing arm.

#include "bikes/bike_geometry.h"
#include "bikes/bike_models.h"

namespace Bikes
{

/// The silencer of the fitted exhaust, fed by the engine's link pipe.
void BuildSilencer(const sBikeShape& s, const sDetail& d, eExhaust exhaust, sGroups& g);
/// The screen of the fitted kind over the nose.
void BuildScreen(const sBikeShape& s, const sDetail& d, eScreen kind, sGroups& g);
/// The body: the chosen bodywork's panels, the tank, the tail, the engine, and the exhaust and screen chosen.
void BuildBody(const sBikeShape& s, const sDetail& d, const sBodyChoice& choice, sGroups& g);
void BuildForks(const sBikeShape& s, const sDetail& d, sGroups& g);
/// Wheel w (0 front, 1 rear) with its tyre, rim, spokes and discs.
void BuildWheel(const sBikeShape& s, int w, const sDetail& d, sGroups& g);
void BuildSwingArm(const sBikeShape& s, const sDetail& d, sGroups& g);

} // namespace Bikes
