#pragma once
// Tuning of the bike set-up data.
#include "tweak/tweak.h"

struct sBikeSetupTuning
{
    FloatTweakVariable mStatbarsRangeExpandMultiplier{1.2f, "bike/code/statbars/range_expand_multiplier", 1.0f, 2.0f};
};

extern sBikeSetupTuning gBikeSetupTuning;
