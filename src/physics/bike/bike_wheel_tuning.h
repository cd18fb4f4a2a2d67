#pragma once
// Tuning of the racing bike's wheels.
#include "tweak/tweak.h"

struct sBikeWheelTuning
{
    BoolTweakVariable mRidefxWheelBumps{true, "bike/ridefx/wheelBumps"};
    FloatTweakVariable mTweaknormalForwardSpeedMin{5.0f, "bike/code/tweaknormal/forward/speed_min", 0.0f, 100.0f};
    FloatTweakVariable mTweaknormalForwardSpeedRate{5.0f, "bike/code/tweaknormal/forward/speed_rate", 0.0f, 100.0f};
    FloatTweakVariable mTweaknormalForwardTerpMax{0.5f, "bike/code/tweaknormal/forward/terp_max", 0.0f, 1.0f};
};

extern sBikeWheelTuning gBikeWheelTuning;
