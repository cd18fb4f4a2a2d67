#pragma once
// Tuning of the bike control: pit-lane limit, slow-down and traction control.
#include "tweak/tweak.h"

struct sBikeControlTuning
{
    BoolTweakVariable mAlwayscopycameras{false, "bike/alwayscopycameras"};
    FloatTweakVariable mPitlaneSpeedLimit{60.5f, "bike/pitlane_speed_limit", 0.0f, 100.0f};
    FloatTweakVariable mPitlaneSpeedLimitSens{0.5f, "bike/pitlane_speed_limit_sens", 0.0f, 1.0f};
    FloatTweakVariable mDefaultSlowdownTopspeed{30.0f, "bike/default_slowdown_topspeed", 0.0f, 300.0f};
    FloatTweakVariable mSpeedMultiplier{1.0f, "bike/speed_multiplier", 0.0f, 2.0f};
    BoolTweakVariable mAutoLeanBasedOnAcceleration{false, "bike/auto_lean_based_on_acceleration"};
    IntTweakVariable mTractionControlRate{19, "bike/code/traction_control/rate", 0, 255};
    IntTweakVariable mTractionControlReturn{255, "bike/code/traction_control/return", 0, 255};
    IntTweakVariable mTractionControlMin{255, "bike/code/traction_control/min", 0, 255};
};

extern sBikeControlTuning gBikeControlTuning;
