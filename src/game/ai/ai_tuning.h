#pragma once
// The tweak variables of the computer riders: the control loop, the racing line and target speed, traffic,
// and the pace groups. Defaults and ranges are the tuned values; ".aiparams" files and ai_control.params
// change them.
#include "tweak/tweak.h"

inline constexpr float kMphToMs = 0.44694445f;
inline constexpr float kMsToMph = 2.2374146f;

struct sAIControlTuning
{
    IntTweakVariable mNumFramesToSkip{0, "ai/num_frames_to_skip", 0, 60};
    FloatTweakVariable mAccelDamp;
    FloatTweakVariable mBrakeDamp;
    FloatTweakVariable mTurnDamp;
    FloatTweakVariable mLeanDamp;
    FloatTweakVariable mApproxMaxVel{70.0f, "/ai/speed/ApproxMaxVel", 0.0f, 100.0f};
    FloatTweakVariable mBrakingAccel{-17.5f, "/ai/speed/brakingaccel", -25.0f, 0.0f}; ///< m/s2
    FloatTweakVariable mTooFastAmount{1.0f, "/ai/speed/TooFastAmount", 0.0f, 10.0f};  ///< m/s
    FloatTweakVariable mAccelMult{0.9f, "/ai/speed/accelmult", 0.0f, 1.0f};
    FloatTweakVariable mBrakeMult{0.8f, "/ai/speed/brakemult", 0.0f, 1.0f};
    FloatTweakVariable mAccelBoost{2.0f, "/ai/accelboost", 1.0f, 2.0f};
    FloatTweakVariable mTurnBoost{2.0f, "/ai/turnboost", 1.0f, 2.0f};
    FloatTweakVariable mHighTurnSlowdown{0.7121f, "ai/high_turn_slowdown", 0.0f, 1.0f};
    FloatTweakVariable mForceAccelMult{0.0f, "ai/catchup/forceaccelmult", 0.0f, 1.0f};
    FloatTweakVariable mStartingStateDuration{5.0f, "ai/starting_state_duration", 1.0f, 20.0f}; ///< Seconds
    BoolTweakVariable mWheelieDo{false, "ai/wheelie/do"};
    FloatTweakVariable mWheelieSafety{0.4f, "ai/wheelie/safety", 0.0f, 0.99f};
    FloatTweakVariable mLimitVelocity{500.0f, "bike/code/limit_AI_bike_velocity", 0.0f, 500.0f}; ///< mph
    FloatTweakVariable mLeanForward{0.1f, "bike/code/ai_lean_forward", 0.0f, 1.0f};
    // Registered for the tuning tools; the rider reads none of them.
    FloatTweakVariable mSlowDown{1.0f, "ai/slow_down", 1.0f, 10.0f};
    FloatTweakVariable mFirstBikeSlowDown{1.0f, "ai/first_bike_slow_down", 1.0f, 10.0f};
    FloatTweakVariable mSpeedMin{0.0f, "/ai/speed/min", 0.0f, 100.0f};
    FloatTweakVariable mSpeedMax{120.0f, "/ai/speed/max", 0.0f, 120.0f};

    sAIControlTuning();
};

/// The deceleration a computer rider plans its braking with, m/s2 (negative): "/ai/speed/brakingaccel", and
/// on a wet road no harder than the grip there gives.
float AIBrakingAccel();

struct sAIOverrideSlot
{
    IntTweakVariable mPoint;
    IntTweakVariable mRange;
    FloatTweakVariable mSpeed; ///< mph
    BoolTweakVariable mReversed;

    explicit sAIOverrideSlot(int slot);
};

struct sAILineTuning
{
    static constexpr int kSpeedSamples = 30;
    static constexpr int kOverrides = 8;

    FloatTweakList<kSpeedSamples> mCurvatureToSpeed{"/ai/speed/curvature_to_speed", 0.0f, 250.0f}; ///< mph
    FloatTweakVariable mMaxCurve{0.4f, "/ai/speed/curvature_to_speed_max_curve", 0.0f, 1.0f};
    BoolTweakVariable mUpdate{true, "/ai/speed/update"};
    IntTweakVariable mLookAheadStart{5, "/ai/speed/LookAheadStart", 0, 10};
    IntTweakVariable mLookAheadEnd{50, "/ai/speed/LookAheadEnd", 0, 100};
    FloatTweakVariable mDistMultiplier{1.6f, "/ai/speed/dist_multiplier", 0.0f, 5.0f};
    FloatTweakVariable mFudge{0.9f, "/ai/speed/fudge", 0.0f, 2.0f};
    FloatTweakVariable mClamp{20.0f, "/ai/speed/clamp", 0.0f, 100.0f}; ///< m/s
    FloatTweakVariable mOffSplineTolerance{0.3f, "/ai/speed/off_spline/tolerance", 0.0f, 1.0f};
    FloatTweakVariable mOffSplineLoss{0.6f, "/ai/speed/off_spline/loss", 0.0f, 10.0f};
    FloatTweakVariable mOffSplineMin{0.1f, "/ai/speed/off_spline/min", 0.0f, 1.0f};
    FloatTweakVariable mForceSpeedMult{0.0f, "ai/catchup/forcespeedmult", 0.0f, 1.0f};
    FloatTweakVariable mSplineClamp{0.9f, "ai/turning/spline_clamp", 0.0f, 1.0f};
    FloatTweakVariable mLookaheadStartMin{5.0f, "/ai/turning/lookahead_start_min", 1.0f, 200.0f};
    FloatTweakVariable mLookaheadStartMax{50.0f, "/ai/turning/lookahead_start_max", 1.0f, 200.0f};
    FloatTweakVariable mStrengthInside{1.5f, "/ai/turning/strength_inside_spline", 0.1f, 5.0f};
    FloatTweakVariable mStrengthOn{1.85f, "/ai/turning/strength_on_spline", 0.1f, 5.0f};
    FloatTweakVariable mStrengthOutside{2.2f, "/ai/turning/strength_outside_spline", 0.1f, 5.0f};
    FloatTweakVariable mStrengthSens{2.3f, "/ai/turning/strength_sens", 0.0f, 5.0f};
    FloatTweakVariable mSplineCorrection{-0.7f, "/ai/turning/SplineCorrection", -1.0f, 1.0f};
    FloatTweakVariable mSplineCorrectionDifferential{0.0f, "/ai/turning/SplineCorrectionDifferential", -2.0f, 2.0f};
    FloatTweakVariable mTurnSpeedMultBase{1.0f, "/ai/turning/TurnSpeedMultBase", 0.0f, 5.0f};
    FloatTweakVariable mTurnSpeedMultScale{5.0f, "/ai/turning/TurnSpeedMultScale", 0.0f, 10.0f};
    FloatTweakVariable mAngleMultStep{0.8f, "/ai/turning/AngleMultStep", 0.0f, 2.0f};
    FloatTweakVariable mHumanCatchupSpeed{0.3f, "newfrontend/AIControlHuman/02: Catchup Speed of Human AI Control",
                                          0.0f, 2.0f};
    BoolTweakVariable mAIControlHuman{false, "newfrontend/AIControlHuman/01: Let AI Control Human Players"};
    sAIOverrideSlot mOverrides[kOverrides] = {sAIOverrideSlot(0), sAIOverrideSlot(1), sAIOverrideSlot(2),
                                              sAIOverrideSlot(3), sAIOverrideSlot(4), sAIOverrideSlot(5),
                                              sAIOverrideSlot(6), sAIOverrideSlot(7)};
};

struct sAITrafficTuning
{
    FloatTweakVariable mLookBehind{-2.0f, "/ai/lookbehind", -5.0f, 5.0f}; ///< m
    FloatTweakVariable mCrossExtent{0.15f, "/ai/obst/CrossExtent", 0.0f, 10.0f};
    FloatTweakVariable mRelVelMin{1.0f, "/ai/obst/RelVelMin", -10.0f, 100.0f};
    FloatTweakVariable mEvasiveSpeedDiff{10.0f, "/ai/obst/evasive_action_speed_diff", 0.0f, 100.0f};
    FloatTweakVariable mTurningAvoid{0.7f, "/ai/turning/avoid_amount", 0.0f, 2.0f};
    FloatTweakVariable mSwerve{0.05f, "/ai/turning/swerve", 0.0f, 1.0f};
    FloatTweakVariable mFollowAvoid{0.1f, "/ai/follow/avoid_amount", 0.0f, 2.0f};
    FloatTweakVariable mFollowTargetDist{4.0f, "/ai/follow/target_dist", 0.0f, 10.0f};
    FloatTweakVariable mFollowAggression{0.1f, "/ai/follow/aggression", 0.0f, 2.0f};
    /// Behind a player's bike a rider brakes to it rather than crawling on into it while it pulls out.
    BoolTweakVariable mFollowHoldBack{true, "/ai/follow/hold_back_for_players"};
    FloatTweakVariable mWanderWavelength{20.0f, "ai/random_offset_wavelength", 10.0f, 30.0f}; ///< s
    FloatTweakVariable mWanderRandomness{1.0f, "ai/random_offset_randomness", 0.0f, 1.0f};
    FloatTweakVariable mWanderAmount{0.2f, "ai/random_offset_amount", 0.0f, 1.0f};
    FloatTweakVariable mWanderClamp{0.95f, "ai/random_offset_clamp", 0.0f, 1.0f};
    FloatTweakVariable mForceOffset{0.0f, "ai/force_offset", -2.0f, 2.0f};
};

/// One difficulty row of the pace groups.
struct sAIDifficultyRow
{
    static constexpr int kValues = 11;
    FloatTweakVariable mValues[kValues]; ///< In the order of sAIDifficultyValue

    sAIDifficultyRow(const char* path, const float (&defaults)[kValues]);
};

enum sAIDifficultyValue : int
{
    kMaxSpeed,
    kMinSpeed,
    kMaxSpeedup,
    kMinSpeedup,
    kMinSlowdown,
    kMaxSlowdown,
    kMaxAccel,
    kMinAccel,
    kMinPlayerSlowdown,
    kMaxPlayerSlowdown,
    kPlayerSpeedup,
};

struct sAIGroupTuning
{
    static constexpr int kRows = 4;
    sAIDifficultyRow mRows[kRows];
    IntTweakVariable mMinGroups{5, "ai/grouping/groups1;min_groups", 2, 15};
    IntTweakVariable mMaxGroups{15, "ai/grouping/groups2;max_groups", 2, 15};
    BoolTweakVariable mRerandomize{false, "ai/grouping/rerandomize"};
    FloatTweakVariable mCatchupDist{150.0f, "ai/catchup/dist", 0.0f, 1000.0f};           ///< m
    FloatTweakVariable mSpeedMaxDist{2048.0f, "ai/catchup/speedmaxdist", 0.0f, 8192.0f}; ///< 1/65536 lap
    FloatTweakVariable mAccelMaxDist{2048.0f, "ai/catchup/accelmaxdist", 0.0f, 8192.0f}; ///< 1/65536 lap
    FloatTweakVariable mMaxSpeed{0.95f, "ai/catchup/maxspeed", 0.0f, 1.0f};
    FloatTweakVariable mForceDifficulty{-1.0f, "ai/catchup/difficulty/force", -1.0f, 3.0f};
    IntTweakVariable mMaxStartTime{15, "ai/max_start_time", 0, 60}; ///< Steps

    sAIGroupTuning();
};

extern sAIControlTuning gAIControl;
extern sAILineTuning gAILine;
extern sAITrafficTuning gAITraffic;
extern sAIGroupTuning gAIGroups;
