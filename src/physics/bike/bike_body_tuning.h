#pragma once
// Where the centre of mass sits above and behind the front contact patch (metres).
#include "tweak/tweak.h"

struct sBikeBodyTuning
{
    FloatTweakVariable mCofmY{0.5f, "bike/code/cofm_Y", -2.0f, 2.0f};
    FloatTweakVariable mCofmZ{-0.699999f, "bike/code/cofm_Z", -2.0f, 2.0f};
};

extern sBikeBodyTuning gBikeBodyTuning;
