#pragma once
// The bike as its rider sees it from the saddle: the cockpit, drawn in place of the body and forks in the
// cockpit camera views. "cockpit" rides with the body: the tank with its filler cap and pad, the top of the
// fairing, the dash, the clocks, a see-through screen with its rim, and the mirrors. "cockpit_bars" turns
// with the forks about the steering head: the top yoke, the fork caps, the clip-on bars with grips,
// levers, switch gear and the brake reservoir. Each has one level of detail, finer than the body's
// nearest, since it is only ever seen from a metre away. Beside them goes each bike model's cockpit
// camera tuning, "KEY_cockpit.params".

#include "bikes/bike_models.h"

#include <string>

namespace Bikes
{

struct sCockpitArt
{
    RenderFiles::sModelRecord mFixed; ///< "cockpit", in bike space
    RenderFiles::sModelRecord mBars;  ///< "cockpit_bars", from the steering head, as the forks
    size_t mTriangles = 0;            ///< Both
};

sCockpitArt BuildCockpitArt(const sBikeShape& shape);

/// Where the rider's eye sits for the two cockpit views of a shape, in bike space: over the back of the
/// tank, high enough to look over the clocks and the screen's rim.
Vector3 CockpitEye(const sBikeShape& shape, int set);

/// The tuning file of one bike model's cockpit cameras: sections "/cockpit/KEY/Cam1" and ".../Cam2".
std::string CockpitParams(const sBikeShape& shape, const std::string& bikeKey);

/// The clocks' face ("dash"): a rev counter with its red line and needle, a speed and gear display, and
/// warning lights, on black.
RenderFiles::sRgbaImage DashImage();

} // namespace Bikes
