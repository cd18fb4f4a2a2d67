#pragma once
// Tuning of the bike's collision response and crashes.
#include "tweak/tweak.h"

struct sBikeCrashTuning
{
    FloatTweakVariable mRainyFrictionFactor{0.9f, "bike/code/rainy/friction_factor", 0.0f, 1.0f};
    FloatTweakVariable mRainySimFrictionFactor{0.8f, "bike/code/rainy/sim_friction_factor", 0.0f, 1.0f};
    FloatTweakVariable mWexelSuspensionEffect{0.1f, "wexel/suspension_effect", -1.0f, 1.0f};
    FloatTweakVariable mCrashAngmomDamping{0.97f, "bike/code/crash/angmom_damping", 0.0f, 1.0f};
    FloatTweakVariable mCrashTumble{-0.44f, "bike/code/crash/tumble", -10.0f, 10.0f};
    FloatTweakVariable mCrashDrag{3.0f, "bike/code/crash/drag", 0.0f, 100.0f};
    FloatTweakVariable mCrashDragMax{100.0f, "bike/code/crash/drag_max", 0.0f, 1000.0f};
    FloatTweakVariable mCrashUpforce{0.0f, "bike/code/crash/upforce", -1000000.0f, 1000000.0f};
    FloatTweakVariable mCrashUpforcemax{1.0f, "bike/code/crash/upforcemax", -1000000.0f, 1000000.0f};
    FloatTweakVariable mCrashCollposscale{1.0f, "bike/code/crash/collposscale", 0.0f, 1.0f};
    FloatTweakVariable mCrashCollmagscale{1.0f, "bike/code/crash/collmagscale", 0.0f, 1.0f};
    FloatTweakVariable mCrashMaxvel{1000.0f, "bike/code/crash/maxvel", -1000000.0f, 1000000.0f};
    FloatTweakVariable mCrashExtradrag{100.0f, "bike/code/crash/extradrag", -1000000.0f, 1000000.0f};
    FloatTweakVariable mSimHandlingEffect{0.3f, "bike/code/sim/handling_effect", 0.0f, 1.0f};
    FloatTweakVariable mSimOffroadEffect{0.8f, "bike/code/sim/offroad_effect", 0.0f, 1.0f};
    FloatTweakVariable mSimOffroadMinFriction{0.2f, "bike/code/sim/offroad_min_friction", 0.0f, 1.0f};
    FloatTweakVariable mSimDampAngMomInAibikePlayerbikeCollisions{
        0.85f, "bike/code/sim/damp_ang_mom_in_aibike_playerbike_collisions", 0.0f, 1.0f};
    FloatTweakVariable mJitterCollAmount{0.1f, "bike/code/jitter/coll_amount", -1000000.0f, 1000000.0f};
    FloatTweakVariable mJitterCollMax{1.0f, "bike/code/jitter/coll_max", -1000000.0f, 1000000.0f};
    FloatTweakVariable mAiSpecialCaseCrashPlayerLeanAngle{59.0f, "ai/special_case_crash_player_lean_angle", 0.0f,
                                                          90.0f};
    FloatTweakVariable mJitterTwistAmount{10.0f, "bike/code/jitter/twist_amount", 0.0f, 10.0f};
    FloatTweakVariable mJitterTwistScale{1.0f, "bike/code/jitter/twist_scale", 0.0f, 10.0f};
};

extern sBikeCrashTuning gBikeCrashTuning;
