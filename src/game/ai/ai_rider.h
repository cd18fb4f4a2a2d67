#pragma once
// The computer rider: once per race step it reads the track ahead, the bikes around it and its pace group's
// multipliers, and writes the Input record a controller would fill. The bike then rides the same physics
// as a player's; nothing here moves it.
#include "core/maths/vector3.h"
#include "game/ai/ai_work.h"
#include "pc/input.h"

#include <climits>
#include <cstdint>
#include <vector>

class cRaceBike;
class KvBike;
class TrackSpline;
class cAIRider;

enum class eAIState : int32_t
{
    Normal = 0,
    Starting = 1,
    Wheelie = 2,
    DoughnutNegative = 3, ///< Turning the negative way
    DoughnutPositive = 4,
    Burnout = 5,
    Recovering = 6, ///< Just put back on the track
};

inline constexpr int32_t kRacePhaseDemoLap = 2;

/// What the AI riders read of the race they ride in. The race set-up fills the riders and the track; the
/// race step sets the frame, the phase and the flags before the bikes' input steps.
struct sAIRace
{
    std::vector<cAIRider*> mRiders; ///< One per race bike, by bike index
    const TrackSpline* mSpline = nullptr;
    int32_t mFrame = INT_MIN; ///< The race frame counter
    int32_t mPhase = 0;       ///< The race phase
    bool mCutScene = false;   ///< A cut scene plays
    bool mReverseTrack = false;
    /// The speed curve at each node's curvature, m/s, by node; built from the spline on first use and again
    /// whenever the curve is rebuilt.
    std::vector<float> mCurveSpeeds;
    float mLeastCurveSpeedSq = 0.0f;  ///< The least square of mCurveSpeeds, (m/s)^2
    uint32_t mCurveSpeedsVersion = 0; ///< The curve's version that mCurveSpeeds was built from; 0 for none

    int BikeCount() const { return static_cast<int>(mRiders.size()); }
};

/// One computer rider; every race bike has one, whether or not the AI drives it.
class cAIRider
{
public:
    /// body is the bike's physics body, which must outlive the rider.
    cAIRider(cRaceBike& bike, const KvBike& body, sAIRace& race);

    cRaceBike& Bike() const { return *mBike; }
    const KvBike& Body() const { return *mBody; }
    sAIRace& Race() const { return *mRace; }

    /// The cut scene that drives this bike sets both targets each step: where it should be now and where it
    /// was meant to be a step ago.
    void SetCutSceneTargets(const Vector3& current, const Vector3& previous);
    void ReleaseCutScene() { mCutSceneDriven = false; }

    // Smoothed controls
    float mThrottle = 0.0f;   ///< 0..1
    float mBrake = 0.0f;      ///< 0..1
    float mSteer = 0.0f;      ///< -1..1, the stick's sign
    float mLean = 0.0f;       ///< -1..1, forward positive
    float mLineOffset = 0.0f; ///< Lateral units added to the racing line
    eAIState mState = eAIState::Starting;
    float mStateTimer = 1.0f;
    int32_t mGroup = 0;       ///< Pace group
    float mSpeedMult = 0.85f; ///< Target-speed multiplier from the pace group
    float mAccelMult = 0.85f; ///< Multiplier on throttle increases from the pace group
    int32_t mStartFrame = 0;  ///< Race frame from which the rider acts
    int32_t mStuckSteps = 0;  ///< Steps at walking pace; past the limit, the steps spent riding clear

    uint32_t mPreviousButtons = 0;
    bool mCutSceneDriven = false;
    Vector3 mCutSceneTarget[2]; ///< Current, previous

    /// The look-ahead tables as they were last built for this rider: they depend only on the node it rides
    /// from, which changes every few steps.
    struct sLookahead
    {
        const TrackSpline* mSpline = nullptr;
        int mNode = -1;
        int mDirection = 0;
        float mCurvature[sAIWork::kLookahead] = {};
        float mDistance[sAIWork::kLookahead] = {};
    };
    sLookahead mLookahead;

private:
    cRaceBike* mBike;
    const KvBike* mBody;
    sAIRace* mRace;
};

/// The values of a new race.
void ResetAIRider(cAIRider& rider);
/// One race step of the rider, writing out. Called for every race bike by its input step: out is the bike's
/// own Input when the AI drives it, else a scratch record that keeps the smoothing warm.
void UpdateAIRider(cAIRider& rider, Input& out);
