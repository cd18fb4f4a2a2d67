#include "physics/bike/bike_readback_tuning.h"

sBikeReadBackTuning::sBikeReadBackTuning()
{
    // Plain values published as nodes: only the remote tweaking service reaches them.
    TweakVar::RegisterFloat("/bike/code/cornerwobble/PercentPerlinContribution",
                            &mCornerwobblePercentPerlinContribution, 0.0f, 1.0f);
    TweakVar::RegisterFloat("/bike/code/cornerwobble/RollEffectMultiplier", &mCornerwobbleRollEffectMultiplier, 0.0f,
                            5.0f);
}

sBikeReadBackTuning gBikeReadBackTuning;
