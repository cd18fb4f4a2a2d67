#include "physics/bike/bike_force_tuning.h"

sBikeForceTuning::sBikeForceTuning()
{
    // Plain values published as nodes: only the remote tweaking service reaches them.
    TweakVar::RegisterFloat("bike/code/cornerwobble/min_steer_threshold_corner_wobble",
                            &mCornerwobbleMinSteerThresholdCornerWobble, 0.0f, 1.0f);
}

sBikeForceTuning gBikeForceTuning;
