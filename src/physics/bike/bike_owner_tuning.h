#pragma once
// Tuning that the physical bike owner reads when it builds a bike.
#include "tweak/tweak.h"

struct sBikeOwnerTuning
{
    FloatTweakVariable mCornerwobblePerlinAmpYaw{1.0f, "/bike/code/cornerwobble/perlin_amp_yaw", 0.0f, 5.0f};
    FloatTweakVariable mCornerwobblePerlinFreqYaw{5.0f, "/bike/code/cornerwobble/perlin_freq_yaw", 0.0f, 20.0f};
    FloatTweakVariable mCornerwobblePerlinAmpRoll{1.0f, "/bike/code/cornerwobble/perlin_amp_roll", 0.0f, 5.0f};
    FloatTweakVariable mCornerwobblePerlinFreqRoll{5.0f, "/bike/code/cornerwobble/perlin_freq_roll", 0.0f, 20.0f};
    FloatTweakVariable mBrakingwobblePerlinAmp{2.0f, "/bike/code/brakingwobble/perlin_amp", 0.0f, 5.0f};
    FloatTweakVariable mBrakingwobblePerlinFreq{10.0f, "/bike/code/brakingwobble/perlin_freq", 0.0f, 20.0f};
};

extern sBikeOwnerTuning gBikeOwnerTuning;
