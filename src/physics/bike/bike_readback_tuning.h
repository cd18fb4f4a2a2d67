#pragma once
// Tuning of the read-back into the drawn bike: suspension, yaw and roll, fake revs, jitter and ride effects.
#include "tweak/tweak.h"

struct sBikeReadBackTuning
{
    sBikeReadBackTuning();

    BoolTweakVariable mDontFudgeSpeedo{true, "bike/dont_fudge_speedo"};
    FloatTweakVariable mFakepowerslideanglePowerslideRevPertubationMagnitude{
        100.0f, "bike/code/fakepowerslideangle/powerslide_rev_pertubation_magnitude", 0.0f, 200.0f};
    FloatTweakVariable mWexelOutoflineMag{0.0f, "wexel/outofline/mag", -10.0f, 10.0f};
    FloatTweakVariable mWexelOutoflineRange{20.0f, "wexel/outofline/range", 0.0f, 100.0f};
    FloatTweakList<20> mWexelOutoflineLeanangleMult{"wexel/outofline/leanangle_mult", 0.0f, 1.0f};
    FloatTweakVariable mJitterFreq{10.0f, "bike/code/jitter/freq", 0.0f, 20.0f};
    FloatTweakVariable mJitterMag{0.52f, "bike/code/jitter/mag", -10.0f, 10.0f};
    FloatTweakVariable mJitterRoll{0.3f, "bike/code/jitter/roll", -10.0f, 10.0f};
    BoolTweakVariable mRidefxWheelieBoostEffectOn{false, "bike/code/ridefx/wheelieBoostEffectOn"};
    BoolTweakVariable mDebugPhysbike{false, "debug/physbike"};
    BoolTweakVariable mDebugForceMph{false, "debug/force_mph"};
    BoolTweakVariable mDebugOverrideAttributes{false, "debug/override_attributes"};
    FloatTweakVariable mDebugOverrideCornering{0.0f, "debug/override_cornering", 0.0f, 100.0f};
    FloatTweakVariable mDebugOverrideBraking{0.0f, "debug/override_braking", 0.0f, 100.0f};
    FloatTweakVariable mDebugOverrideThrottle{0.0f, "debug/override_throttle", 0.0f, 100.0f};
    FloatTweakVariable mDebugOverrideTransmission{0.0f, "debug/override_transmission", 0.0f, 100.0f};
    FloatTweakVariable mFakerevsMin{4000.0f, "bike/code/fakerevs/min", 0.0f, 15000.0f};
    FloatTweakVariable mFakerevsMax{14000.0f, "bike/code/fakerevs/max", 0.0f, 15000.0f};
    FloatTweakVariable mFakerevsIncrate{400.0f, "bike/code/fakerevs/incrate", 0.0f, 15000.0f};
    FloatTweakVariable mFakerevsDecrate{120.0f, "bike/code/fakerevs/decrate", 0.0f, 15000.0f};
    FloatTweakVariable mRidefxMaxTargetYaw{1.0f, "/bike/ridefx/max_target_yaw", 0.0f, 2.0f};
    FloatTweakVariable mRidefxMaxTargetRoll{1.0f, "/bike/ridefx/max_target_roll", 0.0f, 2.0f};
    FloatTweakVariable mSuspenseMag{-0.7f, "bike/code/suspense/mag", -5.0f, 5.0f};
    FloatTweakVariable mSuspenseDamping{0.9f, "bike/code/suspense/damping", 0.0f, 1.0f};
    FloatTweakVariable mYawMag{0.005f, "bike/code/yaw/mag", 0.0f, 0.1f};
    FloatTweakVariable mYawFreq{10.0f, "bike/code/yaw/freq", 0.0f, 20.0f};
    FloatTweakVariable mYawDamping{0.913f, "bike/code/yaw/damping", 0.0f, 1.0f};
    FloatTweakVariable mRollDamping{0.9f, "bike/code/roll/damping", 0.0f, 1.0f};
    FloatTweakVariable mPhysMetrePerFrameScaler{134.2f, "bike/code/phys/metre_per_frame_scaler", 0.0f, 999.0f};
    BoolTweakVariable mRidefxFakepowerslide{true, "bike/ridefx/fakepowerslide"};
    BoolTweakVariable mRidefxSuspensionEffect{true, "bike/ridefx/suspensionEffect"};
    BoolTweakVariable mRidefxFishtail{true, "bike/ridefx/fishtail"};
    FloatTweakVariable mRidefxFishTailLimit{3.8f, "bike/ridefx/fish_tail_limit", 0.0f, 10.0f};
    BoolTweakVariable mRidefxExitwiggle{true, "bike/ridefx/exitwiggle"};
    BoolTweakVariable mRidefxCornerwobble{true, "bike/ridefx/cornerwobble"};
    BoolTweakVariable mRidefxBrakingWobblePerlinOn{true, "bike/ridefx/brakingWobblePerlinOn"};
    BoolTweakVariable mRidefxTrackSurfaceFeedback{true, "bike/ridefx/trackSurfaceFeedback"};
    BoolTweakVariable mDebugCollision{false, "debug/collision"};
    float mCornerwobblePercentPerlinContribution =
        1.0f; ///< Node "/bike/code/cornerwobble/PercentPerlinContribution", 0.0f to 1.0f
    float mCornerwobbleRollEffectMultiplier =
        2.3f; ///< Node "/bike/code/cornerwobble/RollEffectMultiplier", 0.0f to 5.0f
};

extern sBikeReadBackTuning gBikeReadBackTuning;
