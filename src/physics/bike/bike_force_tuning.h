#pragma once
// Tuning of the racing-bike forces: stunts, falls, reverse, traction, rain and the handling assists.
#include "tweak/tweak.h"

struct sBikeForceTuning
{
    sBikeForceTuning();

    FloatTweakVariable mWheeliePowerBoostMaxSpeed{150.0f, "bike/code/wheeliePowerBoostMaxSpeed", 0.0f, 200.0f};
    FloatTweakVariable mBaseHandlingStuntsWheelieDamping{1.0f, "bike/BaseHandling/stunts/wheelie/damping", 0.0f, 1.0f};
    FloatTweakVariable mBaseHandlingStuntsWheelieDrageffect{0.1f, "bike/BaseHandling/stunts/wheelie/drageffect", 0.0f,
                                                            1.0f};
    FloatTweakVariable mBaseHandlingStuntsEndoDamping{0.25f, "bike/BaseHandling/stunts/endo/damping", 0.0f, 1.0f};
    FloatTweakVariable mBaseHandlingStuntsEndoDrageffect{0.1f, "bike/BaseHandling/stunts/endo/drageffect", 0.0f, 1.0f};
    FloatTweakVariable mFallDroprate{20.0f, "bike/code/fall/droprate", -50.0f, 50.0f};
    FloatTweakVariable mFallSteerrecover{50.0f, "bike/code/fall/steerrecover", 0.0f, 100.0f};
    FloatTweakVariable mFallStopangle{20.0f, "bike/code/fall/stopangle", 0.0f, 90.0f};
    FloatTweakVariable mFallCrashangle{55.0f, "bike/code/fall/crashangle", 0.0f, 90.0f};
    FloatTweakVariable mReverseBrakeforce{5.0f, "bike/code/reverse/brakeforce", 0.0f, 100.0f};
    FloatTweakVariable mReverseTurnforce{25.0f, "bike/code/reverse/turnforce", 0.0f, 100.0f};
    FloatTweakVariable mDonutMaxspeed{20.0f, "bike/code/donut/maxspeed", 0.0f, 100.0f};
    FloatTweakVariable mBaseHandlingBrakesBrakeFadeoutLevel{0.1f, "bike/BaseHandling/brakes/_brake_fadeout_level", 0.0f,
                                                            0.5f};
    FloatTweakVariable mTuckSlipstreamDriveForceLoss{0.85f, "bike/code/tuck_slipstream/drive_force_loss", 0.0f, 1.0f};
    FloatTweakVariable mTuckSlipstreamDriveForceLossSlipstream{
        0.95f, "bike/code/tuck_slipstream/drive_force_loss_slipstream", 0.0f, 1.0f};
    FloatTweakVariable mLockCombinedFrontFactor{0.2f, "bike/code/lock/combined/front_factor", 0.0f, 10.0f};
    FloatTweakVariable mLockCombinedBackFactor{0.5f, "bike/code/lock/combined/back_factor", 0.0f, 10.0f};
    FloatTweakVariable mWheelieBadCounterTorqueHack{0.25f, "bike/code/wheelie/badCounterTorqueHack", 0.0f, 1.0f};
    FloatTweakVariable mGoodshiftGoodshiftBoost{6.0f, "bike/code/goodshift/goodshift_boost", 0.0f, 10.0f};
    FloatTweakVariable mFakepowerslideangleLeanContribPowerslideSev{
        0.36f, "bike/code/fakepowerslideangle/lean_contrib_powerslide_sev", 0.0f, 1.0f};
    FloatTweakVariable mCornerdragSimulate{0.0f, "bike/code/cornerdrag/simulate", 0.0f, 1.0f};
    FloatTweakVariable mBaseHandlingWheelsCrashfriction{1.0f, "bike/BaseHandling/wheels/crashfriction", 0.0f, 10.0f};
    FloatTweakVariable mRainyOverrevMag{0.8f, "bike/code/rainy/overrev/mag", 0.0f, 10.0f};
    FloatTweakVariable mRainyOverrevFriction{0.4f, "bike/code/rainy/overrev/friction", 0.0f, 10.0f};
    FloatTweakVariable mRainyOverrevRiderpos{0.4f, "bike/code/rainy/overrev/riderpos", 0.0f, 10.0f};
    FloatTweakVariable mRainyOverrevSimMag{0.875f, "bike/code/rainy/overrev/sim_mag", 0.0f, 10.0f};
    FloatTweakVariable mRainyOverrevSimFriction{0.7f, "bike/code/rainy/overrev/sim_friction", 0.0f, 10.0f};
    FloatTweakVariable mRainyOverrevSimRiderpos{0.6f, "bike/code/rainy/overrev/sim_riderpos", 0.0f, 10.0f};
    FloatTweakVariable mWexelBackRateSpin{0.25f, "wexel/back_rate/spin", 0.0f, 10.0f};
    FloatTweakVariable mWexelBackRateLock{1.0f, "wexel/back_rate/lock", 0.0f, 10.0f};
    FloatTweakVariable mWexelLockNosimMaxLock{0.5f, "wexel/lock/nosim_max_lock", 0.0f, 1.0f};
    FloatTweakVariable mWexelBackSideForceClampSquareDiffBooster{
        0.0f, "wexel/back_side_force_clamp_square_diff_booster", 0.0f, 1.0f};
    FloatTweakVariable mWexelAccRange{0.9f, "wexel/acc/range", -1000000.0f, 1000000.0f};
    FloatTweakVariable mWexelAccRamp{0.1f, "wexel/acc/ramp", -1000000.0f, 1000000.0f};
    FloatTweakVariable mWexelSpinGrace{0.1f, "wexel/spin/grace", -1000000.0f, 1000000.0f};
    FloatTweakVariable mWexelSpinMagSoft{0.0f, "wexel/spin/mag_soft", -1000000.0f, 1000000.0f};
    FloatTweakVariable mWexelSpinMagMed{0.028f, "wexel/spin/mag_med", -1000000.0f, 1000000.0f};
    FloatTweakVariable mWexelSpinMagHard{0.03f, "wexel/spin/mag_hard", -1000000.0f, 1000000.0f};
    FloatTweakVariable mWexelSpinMagRainyInc{0.021f, "wexel/spin/mag_rainy_inc", -1000000.0f, 1000000.0f};
    FloatTweakVariable mWexelSpinMax{0.5f, "wexel/spin/max", -1000000.0f, 1000000.0f};
    FloatTweakVariable mWexelSpinMaxSimInc{0.2f, "wexel/spin/max_sim_inc", -1000000.0f, 1000000.0f};
    BoolTweakVariable mWexelSpinDependsOnLean{false, "wexel/spin/depends_on_lean"};
    FloatTweakVariable mWexelDonutleancrashfactor{10.0f, "wexel/donutleancrashfactor", -1000000.0f, 1000000.0f};
    FloatTweakVariable mWexelDonutleancrashbase{45.0f, "wexel/donutleancrashbase", -1000000.0f, 1000000.0f};
    FloatTweakVariable mWexelBraketurnscale{0.0f, "wexel/braketurnscale", 0.0f, 10.0f};
    FloatTweakVariable mWexelBraketurnfactor{10.0f, "wexel/braketurnfactor", 0.0f, 100.0f};
    FloatTweakVariable mWexelFrontLockMinLean{0.0f, "wexel/front_lock_min_lean", 0.0f, 90.0f};
    FloatTweakVariable mWexelWobbleMinVelSq{1600.0f, "wexel/wobble_min_vel_sq", 0.0f, 2000.0f};
    FloatTweakVariable mWexelWheelieMaxLean{1.0f, "wexel/wheelie_max_lean", 0.0f, 1.0f};
    FloatTweakVariable mWexelBackingitinAmount{0.0f, "wexel/backingitin_amount", 0.0f, 1.0f};
    FloatTweakVariable mWexelBackingitinMax{0.0f, "wexel/backingitin_max", 0.0f, 1.0f};
    float mCornerwobbleMinSteerThresholdCornerWobble =
        0.5f; ///< Node "bike/code/cornerwobble/min_steer_threshold_corner_wobble", 0.0f to 1.0f
};

extern sBikeForceTuning gBikeForceTuning;
