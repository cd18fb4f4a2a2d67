#pragma once
// The bike as its rider sees it from the saddle: the cockpit, drawn in place of the body and forks in the
// cockpit camera views. "cockpit" rides with the body: the tank with its filler cap and pad, the top of the
// fairing, the dash, the clocks, a see-through screen with its rim, and the mirrors. "cockpit_bars" turns
// with the forks about the steering head: the top yoke, the fork caps, the clip-on bars with grips,
// levers, switch gear and the brake reservoir. Each has one level of detail, finer than the body's
// nearest, since it is only ever seen from a metre away. The clocks move: "cockpit_needle" is the rev
// counter's needle, built from its pivot at rest and turned by the game about the axis the rig gives, and
// the readouts "cockpit_speed_100", "cockpit_speed_10", "cockpit_speed_1" and "cockpit_gear" are one digit
// each, in bike space, whose level of detail picks what it shows (see sCockpitArt). Beside them goes each
// bike model's cockpit camera tuning, "KEY_cockpit.params".

#include "bikes/bike_models.h"

#include <string>

namespace Bikes
{

/// Speed hundreds, tens, units and the gear.
constexpr size_t kReadoutCount = 4;
/// A readout's levels: 0 to 9 show that digit, 10 the "N" of neutral, and this one or more nothing.
constexpr int32_t kReadoutBlank = 11;

struct sCockpitArt
{
    RenderFiles::sModelRecord mFixed;  ///< "cockpit", in bike space
    RenderFiles::sModelRecord mBars;   ///< "cockpit_bars", from the steering head, as the forks
    RenderFiles::sModelRecord mNeedle; ///< From its pivot, pointing at no revs
    RenderFiles::sModelRecord mReadouts[kReadoutCount];
    /// The rig's lines for the needle: "needle" (its pivot), "needle_axis" (unit, out of the face towards
    /// the eye) and "needle_sweep" (the revs at the end of the scale and the scale's angle in radians).
    std::string mRig;
    size_t mTriangles = 0; ///< All of them
};

/// The file name of a readout, without its extension.
const char* ReadoutName(size_t readout);

sCockpitArt BuildCockpitArt(const sBikeShape& shape);

/// Where the rider's eye sits for the two cockpit views of a shape, in bike space: over the back of the
/// tank, high enough to look over the clocks and the screen's rim.
Vector3 CockpitEye(const sBikeShape& shape, int set);

/// The tuning file of one bike model's cockpit cameras: sections "/cockpit/KEY/Cam1" and ".../Cam2".
std::string CockpitParams(const sBikeShape& shape, const std::string& bikeKey);

/// The clocks' face ("dash"): a rev counter's scale with its red line, a speed and gear display with
/// its unlit segments, and warning lights, on black.
RenderFiles::sRgbaImage DashImage();

} // namespace Bikes
