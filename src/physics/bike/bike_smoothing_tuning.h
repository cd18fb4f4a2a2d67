#pragma once
// Tuning of the wheel-lock smoothing of the bike control.
#include "tweak/tweak.h"

struct sBikeSmoothingTuning
{
    FloatTweakVariable mLockCombinedLevel{0.97f, "bike/code/lock/combined/level", 0.0f, 10.0f};
    FloatTweakVariable mLockCombinedGrace{0.01f, "bike/code/lock/combined/grace", 0.0f, 10.0f};
    FloatTweakVariable mWexelLockHard{1.0f, "wexel/lock/hard", 0.0f, 1.0f};
    FloatTweakVariable mWexelLockMed{0.8f, "wexel/lock/med", 0.0f, 1.0f};
    FloatTweakVariable mWexelLockSoft{0.0f, "wexel/lock/soft", 0.0f, 1.0f};
    FloatTweakVariable mWexelLockNosimBrakeEffect{0.8f, "wexel/lock/nosim_brake_effect", 0.0f, 1.0f};
};

extern sBikeSmoothingTuning gBikeSmoothingTuning;
