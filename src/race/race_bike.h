#pragma once
// One competitor of a race. The bike's state is made of small records, each read by its own users:
// the pose the read-back writes, the controls, the race progress, damage, crash and reposition, the
// events the replay director and the HUD watch, and what the views found.
//
// Names: the pieces of the system call the lap count "lap counter" and "current lap" alike (mLap of
// the progress), the stoppie also "endo", the place in the standings "live position" or "running
// order" (mPosition), and the controller kind "BikeType" (eBikeType of the competitor block,
// eControllerKind in the physics).
#include "core/maths/matrix43.h"
#include "core/maths/vector3.h"
#include "core/maths/vector4.h"
#include "data/player_game_data.h"
#include "pc/input.h"
#include "physics/bike/kv_bike_racer.h"
#include "physics/bike/physical_bike.h"
#include "race/race_progress.h"
#include "race/race_rider.h"
#include "race/track_spline.h"

#include <cstdint>
#include <memory>

struct BikeModelData;

/// Where the bike is and how it moves, as the physics read-back leaves it after each step.
struct sBikePose
{
    Vector3 mPosition;
    Vector3 mPreviousPosition;
    Vector3 mDisplacement; ///< Over the last step
    Vector3 mForward{0.0f, 0.0f, 1.0f};
    Vector3 mUp{0.0f, 1.0f, 0.0f};
    Vector3 mPhysicsForward{0.0f, 0.0f, 1.0f}; ///< The physics step's own copies
    Vector3 mPhysicsUp{0.0f, 1.0f, 0.0f};
    Matrix43 mPhysicsPose;
    Vector3 mDisplayPosition;
    Vector4 mOrientation{0.0f, 0.0f, 0.0f, 1.0f}; ///< Unit quaternion
    Vector3 mVelocity;                            ///< World units per step
    float mTurn = 0.0f;
    float mLean = 0.0f; ///< Degrees; positive to the rider's left
    float mLeanChange = 0.0f;
    float mSpeedMph = 0.0f;     ///< The speedometer value; km/h = mph x 1.609
    float mDisplaySpeed = 0.0f; ///< In the owner's unit
    int32_t mGear = 0;          ///< 0 = neutral
    float mDisplayRevs = 0.0f;
    float mEngineSpeed = 0.0f; ///< Smoothed
    Vector3 mWheelCentre[2];   ///< Front, rear; bike space
    float mWheelAngle[2] = {};

    /// Rows side (up x forward), up, forward, position.
    Matrix43 Matrix() const;
};

/// What drives the bike this step.
struct sBikeControls
{
    Input mInput; ///< This step's controller state
    Input mPreviousInput;
    uint8_t mInputFlags = 0;
    int8_t mSteering = 0;    ///< -128..127
    int8_t mLeanForward = 0; ///< -128..127
    bool mManualGears = false;
    bool mGoodShift = false;
    int32_t mSpeedLimit = -1; ///< km/h, -1 for none (the pit lane)
    bool mParked = false;     ///< No driving and no simulation while a screen holds the race
};

/// Crash, reset and reposition.
struct sBikeCrash
{
    bool mCrashed = false;
    int32_t mCrashTicks = 0; ///< Read-backs since the crash began; 0 while riding
    uint32_t mCrashFlags = 0;
    int32_t mRecoveries = 0; ///< Times put back this race
    int32_t mResetWait = 0;  ///< Steps until the reset runs
    uint8_t mResetFade = 0;  ///< 0..255
    bool mResetting = false;
    bool mRepositionedThisLap = false;
    Vector3 mRepositionPoint; ///< Where a reposition puts the bike
    Vector3 mRepositionForward{0.0f, 0.0f, 1.0f};
    int32_t mNotMakingProgressSteps = 0;
};

/// Damage and dirt, 0..1.
struct sBikeDamage
{
    float mTarget = 0.0f;
    float mDisplayed = 0.0f;
    float mDirt[2] = {};           ///< Two dirt levels
    float mStrongestImpact = 0.0f; ///< This step's; zeroed before each physics step
    int32_t mImpactPartner = 0;
    int32_t mImpactSurface = 0;
};

/// Wheel and surface state, rebuilt each step.
struct sBikeWheels
{
    uint32_t mTractionLoss = 0; ///< Bit 1 front, bit 2 rear
    bool mRearOnGround = true;
    bool mWasSkidding[2] = {};
    bool mBurnout = false;
    uint8_t mSurface = 0;
    uint32_t mWheelFlags = 0;
    bool mWheelie = false;
    int32_t mWheelieTicks = 0;
    bool mStoppie = false;
    int32_t mStoppieTicks = 0;
    bool mInPitLane = false;
};

/// Bytes the replay director, the HUD and the sound watch; set in the step the thing happens.
struct sBikeEvents
{
    enum eDirector : int
    {
        Position,
        Overtake,
        Crash,
        Collision,
        Wheelie,
        Finish,
        Victory,
        Count
    };
    uint8_t mDirector[Count] = {1, 0, 0, 0, 0, 0, 0}; ///< Position starts raised
    int32_t mInterest = 0;
    bool mReplayDriven = false;
    int32_t mIncidents = 0;
    int32_t mPreviousPlace = 0; ///< The running place at the last overtake check
};

/// What the views found this frame.
struct sBikeVisibility
{
    int32_t mBestSortIndex = -1; ///< -1 when no view sees the bike
    int32_t mCameraDistance = 0; ///< Whole metres
    bool mHidden = false;        ///< Not among the bikes the mode shows
    bool mInactive = false;
    uint8_t mFadeLevel = 255; ///< Reposition fade, 0..255
    uint8_t mSideIntensity[2] = {};
    uint8_t mAttenuation = 255;
    uint8_t mCrowdDensity[2] = {};
    uint8_t mRaceFraction = 0;
};

class cRaceBike
{
public:
    cRaceBike(int index, PlayerGameData& data, const BikeModelData* model, const TrackSpline& spline);
    ~cRaceBike();
    cRaceBike(const cRaceBike&) = delete;
    cRaceBike& operator=(const cRaceBike&) = delete;

    int Index() const { return mIndex; }
    PlayerGameData& GameData() const { return *mGameData; }
    eBikeType Type() const { return mGameData->mType.Get(); }
    const BikeModelData* Model() const { return mModel; }

    /// Clears the race progress for a new run; the grid index stays.
    void ResetRaceProgress();
    /// True when the lap count is above the lap target.
    bool HasFinishedRace() const { return mProgress.mLap > mRules->mLapTarget; }
    void SetRules(const sRaceRules& rules) { mRules = &rules; }
    const sRaceRules& Rules() const { return *mRules; }
    Matrix43 GetMatrix() const { return mPose.Matrix(); }
    void ClearWheelFlags() { mWheels.mWheelFlags = 0; }

    /// Locates the bike on the spline and runs one step of the race rules.
    void UpdateProgress(int32_t frame, bool leaderFinished);

    sBikePose mPose;
    sBikeControls mControls;
    sRaceProgress mProgress;
    TrackSplineTracker mTracker; ///< The bike's spline tracker
    sBikeCrash mCrash;
    sBikeDamage mDamage;
    sBikeWheels mWheels;
    sBikeEvents mEvents;
    sBikeVisibility mView;
    sKvBikeRacer mRacer;                ///< What the physics bike reads of its racer; kept up to date here
    cPhysicalBike mPhysicalBike{*this}; ///< The body; race set-up calls its Create
    std::unique_ptr<RaceRider> mRider;

private:
    int mIndex;
    PlayerGameData* mGameData;
    const BikeModelData* mModel;
    const sRaceRules* mRules;
};
