#pragma once
// Tuning of the track objects' response to hits.
#include "tweak/tweak.h"

struct sTrackObjectTuning
{
    FloatTweakVariable mSpinDamping{0.99f, "instance/runtime/spinDamping", 0.0f, 2.0f};
    FloatTweakVariable mUpforce{100.0f, "instance/runtime/upforce", 0.0f, 200.0f};
    FloatTweakVariable mUpforceClamp{100.0f, "instance/runtime/upforce_clamp", 0.0f, 200.0f};
};

extern sTrackObjectTuning gTrackObjectTuning;
