#pragma once
// The bike's motion effects: small state machines whose yaw, roll and bump offsets the read-back adds to
// the drawn bike. The corner tracker follows the turns of the track, the exit wiggle squirms the bike
// when it accelerates hard out of a corner, the braking classifier and the fish-tail step the back out
// under hard braking, and the surface bumps shake it on the bumpy stretches the track marks.
#include "core/maths/vector3.h"
#include "physics/bike/noise_channel.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class KvBike;
class TrackSpline;
struct sTelemetryLine;

/// Where the bike is in a turn: 0 approaching, 1 during, 2 exiting, 3 none.
struct sCornerTracker
{
    int32_t mState = 3;
    int32_t mCounter = 0;
    int32_t mTurnType = -1;
    int32_t mSplinePoint = 0;
};

/// What the bike did as an exit wiggle started, kept for the corner-exit read-out.
struct sWiggleDebugEntry
{
    float mThrottle = 0.0f;
    float mActualAcc = 0.0f;
    float mLean = 0.0f;                                ///< Degrees
    float mLeftDistance = 0.0f, mRightDistance = 0.0f; ///< Metres to the track edges
    float mScale = 0.0f, mSpeedFactor = 0.0f;
    float mInitial = 0.0f; ///< The intensity the acceleration gave
};
static_assert(sizeof(sWiggleDebugEntry) == 8 * sizeof(float));
inline constexpr int kWiggleDebugEntries = 128;

struct sExitWiggle
{
    float mElapsed = 0.0f;
    int32_t mCount = 0;
    float mMeanLean = 0.0f, mMeanSpeed = 0.0f; ///< Degrees, mph
    float mLeanSum = 0.0f, mSpeedSum = 0.0f;
    bool mInCorner = false, mExiting = false, mIdle = true, mUpright = false, mReserved = false;
    bool mRunning = false, mStarted = false, mFinished = false;
    float mCurrent = 0.0f, mTarget = 0.0f, mInitial = 0.0f, mExtra = 0.0f;
    float mSpeedFactor = 1.0f;
    float mRollFrequency = 1.0f, mYawFrequency = 1.0f;
    float mScale = 0.5f;
    float mLeftDistance = 0.0f, mRightDistance = 0.0f;
    sNoiseChannel mYawNoise, mRollNoise;
    /// The newest start is at mDebugIndex; -1 before the first. Resets leave the ring alone.
    sWiggleDebugEntry mDebugRing[kWiggleDebugEntries];
    int32_t mDebugIndex = -1;
};

struct sBrakingClassifier
{
    int32_t mSpeedClass = 3; ///< 0 high, 1 medium, 2 low, 3 not braking
    int32_t mSeverity = 9;   ///< 0..8: heavy, medium, soft x front, back, both; 9 none
    int32_t mPreviousSeverity = 9;
    float mFrontMean = 0.0f, mBackMean = 0.0f;
    float mFrontSum = 0.0f, mBackSum = 0.0f;
    int32_t mCount = 0;
    float mStableTime = 0.0f;
};

struct sBrakeFishTail
{
    bool mActive = false, mReleasing = false;
    float mTarget = 0.0f, mCurrent = 0.0f, mTime = 0.0f;
    float mAmount = 0.0f, mDuration = 0.0f; ///< The set-up data's slide-out magnitude and duration
    sNoiseChannel mNoise;
};

struct sSurfaceBumps
{
    bool mRunning = false;
    float mDistance = 0.0f, mWheelBump = 0.0f, mShiftedBump = 0.0f, mAmount = 0.0f, mPhase = 0.0f;
    float mAmplitude = 1.0f, mSpeedFactor = 0.0f;
    Vector3 mStart = Vector3(0, 0, 0);
    bool mActive = false;
};

/// The bumpy stretches of a track: a bit per spline point for the strong and the mild bumps.
class cTrackSurfaceFeedback
{
public:
    struct sParameters
    {
        float mMinTrackQuality = 0.0f; ///< Percent
        float mMaxTrackQuality = 0.0f;
        float mQualityDeviationMax = 0.0f; ///< Share of points, 0..1
        float mQualityDeviationMin = 0.0f;
        float mBikeSpeedMultiplier = 1.0f;
        float mBumpFrequency = 1.0f;
    };

    explicit cTrackSurfaceFeedback(int splinePoints);
    /// Draws the marked points from seed and stores the amounts; enables the feedback.
    void Setup(const sParameters& p, uint32_t seed);

    bool mEnabled = false;
    float mMinAmount = 0.0f, mMaxAmount = 0.0f, mSpeedMultiplier = 1.0f, mBumpSpacing = 20.0f;
    std::vector<bool> mMaxSet, mMinSet;
};

/// The track's feedback from the "/Zozar/Track/SurfaceFeedback/..." values, its marked points drawn from
/// seed (the track's own, so that every race on it bumps in the same places).
std::unique_ptr<cTrackSurfaceFeedback> CreateTrackSurfaceFeedback(int splinePoints, uint32_t seed);

/// The race's surface feedback, or null; the race's set-up installs it with the loaded track.
void SetTrackSurfaceFeedback(const cTrackSurfaceFeedback* feedback);
const cTrackSurfaceFeedback* TrackSurfaceFeedback();

/// What the effects read of the race bike; built each step by the bike.
struct sEffectRace
{
    bool mInRace = false; ///< Without a race bike every effect rests
    bool mOffTrack = false;
    bool mInPitLane = false;
    bool mFirstOnGrid = false;
    const TrackSpline* mSpline = nullptr;
    int32_t mSplinePoint = 0;
    Vector3 mPosition = Vector3(0, 0, 0);
    Vector3 mTravel = Vector3(0, 0, 1);
    float mSpeed = 0.0f; ///< The read-back speed, mph
};

struct sBikeMotionEffects
{
    sBikeMotionEffects();
    /// The placement state: every effect at rest; the corner tracker keeps its state.
    void ResetForPlacement();
    /// The exit wiggle, the fish-tail and the surface bumps of one sub-step.
    void StepEffects(KvBike& bike, const sEffectRace& race, float dt);
    /// The corner tracker (first bike on the grid only) and the braking classifier of one sub-step.
    void StepTrackers(KvBike& bike, const sEffectRace& race, float dt);

    float ExitWiggleYaw(const KvBike& bike);
    float ExitWiggleRoll(const KvBike& bike);
    float FishTailYaw(float mph);
    /// Wheel, suspension, yaw and roll offsets of the surface bumps; 0 while inactive.
    float BumpWheel() const;
    float BumpSuspension() const;
    float BumpYaw() const;
    float BumpRoll() const;
    /// The corner-exit read-out of the newest wiggle start, laid out for the text drawer; no lines while
    /// "bike/code/telemetry/show_corner_exit_info" is off or all read-outs are disabled. Answers the lines
    /// written.
    int CornerExitLines(const KvBike& bike, std::span<sTelemetryLine> out) const;

    sCornerTracker mCorner;
    sExitWiggle mWiggle;
    sBrakingClassifier mBraking;
    sBrakeFishTail mFishTail;
    sSurfaceBumps mBumps;

private:
    void ResetWiggle();
    void ResetBraking();
    void ResetFishTail();
    void StepCornerTracker(const sEffectRace& race);
    void StepExitWiggle(KvBike& bike, const sEffectRace& race, float dt);
    void StepFishTail(KvBike& bike, const sEffectRace& race, float dt);
    void StepBumps(KvBike& bike, const sEffectRace& race);
    void RecordWiggleStart(const KvBike& bike);
    float Perturbation(const KvBike& bike, bool on, float frequency, float ownFrequency, sNoiseChannel& channel,
                       float randomness);
};
