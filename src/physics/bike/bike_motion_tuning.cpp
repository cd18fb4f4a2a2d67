#include "physics/bike/bike_motion_tuning.h"

sBikeMotionTuning::sBikeMotionTuning()
{
    // Plain values published as nodes: only the remote tweaking service reaches them.
    TweakVar::RegisterFloat("/bike/code/cornerwobble/BrakeFishTailPercentPerlinContribution",
                            &mCornerwobbleBrakeFishTailPercentPerlinContribution, 0.0f, 1.0f);
    TweakVar::RegisterFloat("PerlinNoiseGlobal/PerlinAmplitude", &mPerlinNoiseGlobalPerlinAmplitude, 0.0f, 5.0f);
    TweakVar::RegisterFloat("PerlinNoiseGlobal/PerlinFrequency", &mPerlinNoiseGlobalPerlinFrequency, 0.0f, 10.0f);
    TweakVar::RegisterInt("PerlinNoiseGlobal/NumSamplesPow2", &mPerlinNoiseGlobalNumSamplesPow2, 0, 7);
    TweakVar::RegisterInt("PerlinNoiseGlobal/NumOctaves", &mPerlinNoiseGlobalNumOctaves, 0, 7);
    TweakVar::RegisterFloat("PerlinNoiseGlobal/Persistance", &mPerlinNoiseGlobalPersistance, 0.0f, 1.0f);
}

sBikeMotionTuning gBikeMotionTuning;
