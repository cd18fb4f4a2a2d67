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
#include "race/track_sections.h"
#include "race/track_spline.h"

#include <cstdint>
#include <memory>

struct BikeModelData;
class cLoadedTrack;
class RaceBikeList;
class cRaceBike;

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
    /// The controls another machine last sent for a bike it simulates; they ride the bike until the next.
    MiniButtonState mRemoteControls;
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
    int32_t mResetWait = 0;  ///< 0 while no reset is due; then counts the steps until it runs
    uint8_t mResetFade = 0;  ///< 0..255
    bool mResetting = false; ///< The bike must be put back (lost, or a reset was asked for)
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
    bool mCollided = false; ///< This step's impact reached the collision threshold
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
    bool mInPitLane = false;    ///< A wheel is on the pit-lane surface
    int32_t mOffTrackTicks = 0; ///< Steps in a row on grass or gravel; 0 on the track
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
    uint8_t mCrowdDensity[2] = {}; ///< Spectators left and right of the lap at the bike's node, 0..255
    uint8_t mRaceFraction = 0;
};

/// The bike's scores in the tag and stunt scorings, which the standings and the results read.
struct sBikeScores
{
    bool mTagParticipant = false; ///< Takes part in the tag: may own sections and scores for them
    int32_t mTagScore = 0;        ///< Unscaled; the tag mode's scale divides it for display
    int32_t mStuntScore = 0;
};

/// The views that may cover a bike's reset with a wipe; the race's drawing side installs one.
class ICrashResetViews
{
public:
    virtual ~ICrashResetViews() = default;
    /// Starts the wipe of every view that follows the bike and has none running, unless a running wipe
    /// has already drawn kResetWipeLead frames. True when a view that follows the bike now has a running
    /// wipe, or when no view follows it: then the reset fade may rise.
    virtual bool CoverReset(const cRaceBike& bike) = 0;

    static constexpr int32_t kResetWipeLead = 13;
};

/// What one race step tells every bike.
struct sBikeStep
{
    int32_t mFrame = 0;
    bool mLeaderFinished = false; ///< Before this step
    const cLoadedTrack* mTrack = nullptr;
    cTrackSections* mSections = nullptr;  ///< The track's sections, whose owners the step changes
    ICrashResetViews* mViews = nullptr;   ///< None: nothing covers a reset, the fade rises at once
    int32_t mWipeTicks = 41;              ///< Steps of a wipe (0.5 / "overlays/logowipe/speed")
    bool mFastPlayback = false;           ///< A replay played fast: the reset fade rises three times as fast
    bool mKeepsCrashFlag = false;         ///< Game-mode bit 0x40: a stopped crash keeps the bike's crash flag
    bool mTagRace = false;                ///< Only the tag's participants own sections
    const RaceBikeList* mBikes = nullptr; ///< The race's bikes, which a bike put back keeps clear of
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
    /// Starts the count of a run from where the bike stands: within half a lap behind the line (the
    /// grid of a standing start) it begins on lap 0 with its distance to the line still to ride,
    /// otherwise on lap 1 that far into it. Locates the bike on the spline first.
    void StartProgressWhereItStands(int32_t frame);
    /// True when the lap count is above the lap target.
    bool HasFinishedRace() const { return mProgress.HasFinishedRace(*mRules); }
    void SetRules(const sRaceRules& rules) { mRules = &rules; }
    void SetRules(const sRaceRules&&) = delete; ///< The bike keeps the rules it is given

    const sRaceRules& Rules() const { return *mRules; }
    Matrix43 GetMatrix() const { return mPose.Matrix(); }
    void ClearWheelFlags() { mWheels.mWheelFlags = 0; }

    /// Locates the bike on the spline and runs one step of the race rules.
    void UpdateProgress(int32_t frame, bool leaderFinished);

    /// The controller state of this step: the previous one is kept, the steering and lean bytes are
    /// copied, and a parked bike gets no controls.
    void UpdateInput(const Input& input);
    /// Before the physics tick: starts the body's tick and forgets the last tick's strongest impact.
    void BeginStep();
    /// One race step after the physics tick, between the body's read-back (mPhysicalBike.ReadBack) and
    /// the controls for the next tick (UpdateInput, then mPhysicalBike.ApplyControls), which the race
    /// step calls around it: the wheels' contacts and the impact, damage, track state (off track, lost,
    /// pit lane), progress and the crash reset.
    void Update(const sBikeStep& step);
    /// The crash reset: counts a stopped crash down, raises the reset fade under the views' wipes and,
    /// once it is full, puts the bike back on the track.
    void UpdateCrashReset(const sBikeStep& step);
    /// Puts a crashed or lost bike back on the track at the place it had reached, facing the race's
    /// direction, on the road clear of its edges and of the other bikes (when a list is given), and
    /// standing on the ground; the crash ends.
    void RepositionOnTrack(const cLoadedTrack& track, const RaceBikeList* bikes = nullptr);

    sBikePose mPose;
    sBikeControls mControls;
    sRaceProgress mProgress;
    sSectionProgress mSections;  ///< The sections of the running lap, and the finished laps
    TrackSplineTracker mTracker; ///< The bike's spline tracker
    int32_t mDirection = 1;      ///< +1 riding the spline in node order, -1 on a reversed track
    sBikeCrash mCrash;
    sBikeDamage mDamage;
    sBikeWheels mWheels;
    sBikeEvents mEvents;
    sBikeVisibility mView;
    sBikeScores mScores;
    sKvBikeRacer mRacer;                ///< What the physics bike reads of its racer; kept up to date here
    cPhysicalBike mPhysicalBike{*this}; ///< The body; race set-up calls its Create
    std::unique_ptr<RaceRider> mRider;

private:
    void ReadContacts();
    void UpdateDamage();
    /// True when it has located the bike on the spline at its pose.
    bool UpdateTrackState(const cLoadedTrack& track);
    /// One step of the race rules from where the tracker already has the bike.
    void AdvanceProgress(int32_t frame, bool leaderFinished);
    /// The tracker's lap position counted from the start line in the race's direction.
    uint16_t LapPositionFromLine() const;
    void UpdateSections(cTrackSections& sections, int32_t frame, bool tagRace);
    void UpdateRiderRecord();

    int mIndex;
    PlayerGameData* mGameData;
    const BikeModelData* mModel;
    const sRaceRules* mRules;
};
