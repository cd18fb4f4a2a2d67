#pragma once
// The settings of a challenge: a challenge's "game.cfg" sets them after ResetChallengeSettings, and the
// requirements, boxes, arrows and the HUD read them.
#include "tweak/enum_tweak_variable.h"
#include "tweak/numeric_tweak_variable.h"
#include "tweak/string_tweak_variable.h"

/// The bike class a challenge is ridden on ("game/bike").
enum class eChallengeBike : int
{
    Kv = 0, ///< The championship racing bike
    X600,   ///< Street bikes
    X1000,
    X1200,
};

struct sChallengeTargets
{
    FloatTweakVariable mGold;
    FloatTweakVariable mSilver;
    FloatTweakVariable mBronze;
};

struct sChallengeTuning
{
    BoolTweakVariable mBoxes{true, "challenge/boxes"};
    FloatTweakVariable mInstancePenalty{0.0f, "challenge/instance_penalty", -1000000.0f, 1000000.0f}; ///< Seconds
    BoolTweakVariable mTimed{false, "challenge/timed"};
    FloatTweakVariable mTimeLimit{-1.0f, "challenge/time_limit", -1000000.0f, 1000000.0f}; ///< Seconds
    BoolTweakVariable mMinimumSpeedActive{false, "challenge/minimum_speed/active"};
    BoolTweakVariable mStayOnTrack{false, "challenge/stay_on_track"};
    StringTweakVariable<40> mFollowName{"", "challenge/follow/name"};
    BoolTweakVariable mTestTest{false, "challenge/test_test"};
    BoolTweakVariable mAutoForward{true, "challenge/auto_forward"};
    BoolTweakVariable mMustNotCrash{false, "challenge/must_not_crash"};
    Kv2EnumTweakVariable<eChallengeBike> mBike;
    BoolTweakVariable mIgnoreSpline{false, "challenge/ignore_spline"};
    sChallengeTargets mSpeed;  ///< km/h
    sChallengeTargets mFollow; ///< Seconds; bronze is also the follow box's countdown
    sChallengeTargets mTime;   ///< Seconds; bronze is also the timer's start value
    FloatTweakVariable mInstanceGrace{2.0f, "challenge/requirements/instance/grace", 0.0f, 10.0f}; ///< Seconds
    FloatTweakVariable mMinSpeedMph{50.0f, "challenge/minimum_speed/min_speed_mph", 0.0f, 200.0f};
    FloatTweakVariable mMinSpeedWarmUp{10.0f, "challenge/minimum_speed/warm_up_seconds", 0.0f, 60.0f};
    FloatTweakVariable mMinSpeedGrace{0.5f, "challenge/minimum_speed/grace_seconds", 0.0f, 10.0f};
    FloatTweakVariable mOnTrackGrace{1.0f, "challenge/on_track/grace_time", 0.0f, 5.0f}; ///< Seconds
    /// Steps of sliding needed before a powerslide box; compared with the step count as it is.
    FloatTweakVariable mPowerslideTrigger{1.0f, "challenge/boxes/powerslide/trigger_seconds", 0.0f, 5.0f};
    BoolTweakVariable mBoxesDraw{true, "challenge/requirements/boxes/draw"};
    BoolTweakVariable mDebugDrawBoxes{false, "challenge/debug/draw_boxes"};
    IntTweakVariable mDebugBoxAlpha{128, "challenge/debug/gBoxAlpha", 0, 255};
    FloatTweakVariable mArrowHeight{6.0f, "challenge/arrows/height", 0.0f, 15.0f};
    FloatTweakVariable mArrowWidth{4.0f, "challenge/arrows/width", 0.0f, 11.25f};
    FloatTweakVariable mArrowUp{10.0f, "challenge/arrows/up_from_ground", 0.0f, 10.0f};
    FloatTweakVariable mArrowWobbleSpeed{0.0825f, "challenge/arrows/wobble_speed", 0.0f, 0.4f};
    FloatTweakVariable mArrowWobbleAmount{2.1376f, "challenge/arrows/wobble_amount", 0.0f, 10.0f};

    sChallengeTuning();
};
extern sChallengeTuning gChallengeTuning;

/// The challenge's own values before its "game.cfg" is read.
void ResetChallengeSettings();
