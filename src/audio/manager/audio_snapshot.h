#pragma once
// What the game hands the audio thread once per game step: the bikes as the sound reads them and the views
// that listen. The audio thread works only on its own copy, so it never reads the game's objects.

#include "core/maths/vector3.h"
#include "physics/surface.h"

#include <array>
#include <cstdint>

namespace Audio
{

constexpr int kMaxAudioBikes = 20;
constexpr int kMaxAudioViews = 4;

enum class eEngineClass : int32_t
{
    Kv = 0,
    Ex = 1,
};

/// What sounds the trackside object or bike that an impact hit: the physics' body kinds.
enum class eImpactPartner : int32_t
{
    None = 0,   ///< The ground, a wall or a barrier of the track: its surface says which
    Bike = 2,   ///< A player's bike
    AiBike = 3, ///< A computer rider's bike
    Cone = 4,
    Barrel = 5,
    Board = 6, ///< An A-board: heard as a barrier
};

/// One wheel as its surface loops hear it.
struct sAudioWheel
{
    eSurface mSurface = eSurface::None; ///< Under the wheel; None while it touches nothing
    bool mOnGround = false;
    float mSuspension = 0.5f; ///< Suspension travel, 0 fully out .. 1 fully in
    float mLock = 0.0f;       ///< 0 rolling .. 1 locked
    float mSpin = 0.0f;       ///< 0 gripping .. 1 spinning
};

struct sAudioBike
{
    Vector3 mPosition;             ///< Metres, world axes
    Vector3 mVelocity;             ///< Metres per second
    float mRevs = 0.0f;            ///< Revolutions per minute
    float mMaxRevs = 0.0f;         ///< Where the engine's limiter cuts in
    float mLoad = 0.0f;            ///< Throttle, 0..1
    int32_t mGear = 0;             ///< 0 neutral
    float mSpeed = 0.0f;           ///< Metres per second over the ground
    float mForwardSpeed = 0.0f;    ///< Metres per second along the bike
    float mSideSpeed = 0.0f;       ///< Metres per second across the bike
    float mSteer = 0.0f;           ///< -1..1
    float mWheelspin = 0.0f;       ///< 0 gripping .. 1 the rear spinning
    float mWheelLock = 0.0f;       ///< 0 rolling .. 1 a wheel locked
    float mDriveEngagement = 1.0f; ///< The clutch: 1 engaged .. 0 open, below 1 through a gear change
    float mBank = 0.0f;            ///< Lean, -1 fully left .. 1 fully right
    float mTuck = -1.0f;           ///< The rider, -1 sitting up .. 1 tucked in behind the screen
    float mImpact = 0.0f;          ///< Energy of the strongest impact of the last step, in the units
                                   ///< of the crash threshold (a hit of about 45 throws the rider)
    eImpactPartner mImpactPartner = eImpactPartner::None;
    eSurface mImpactSurface = eSurface::None; ///< What it hit; None for a trackside object or another bike
    Vector3 mImpactNormal{0.0f, 1.0f, 0.0f};  ///< Unit, out of what the bike hit toward the bike
    Vector3 mImpactVelocity;                  ///< Metres per second of the bike against what it hit
    bool mScraping = false;                   ///< Down and sliding along the ground
    bool mCrashed = false;
    bool mOnGround = true;                ///< A wheel touches the ground
    eSurface mSurface = eSurface::Track;  ///< Under the wheels; kept while in the air
    std::array<sAudioWheel, 2> mWheels{}; ///< Front, rear
    bool mRiderScraping = false;          ///< Thrown off and sliding along the ground
    float mRiderSpeed = 0.0f;             ///< Metres per second of the rider's body
    Vector3 mRiderPosition;
    eSurface mRiderSurface = eSurface::None; ///< What the rider slides on
    eEngineClass mClass = eEngineClass::Kv;
    int32_t mView = -1; ///< First view that follows the bike, -1 none
    /// How the engine note distorts: the street bike's modification level 0..2, or kCircuitModification on
    /// a championship circuit. Any other value keeps the mode that the engine had.
    int32_t mModification = 0;
};

constexpr int32_t kCircuitModification = 3;

/// How the listener of a view hears the bike it follows: mix profiles of the sound database.
enum class eMixProfile : int32_t
{
    Default = 0,     ///< A camera that follows no bike
    BikeSubject = 1, ///< A camera behind or beside its bike
    OnBike = 2,      ///< The rider's own view
};

struct sAudioView
{
    Vector3 mPosition; ///< The camera
    Vector3 mVelocity;
    Vector3 mForward{0.0f, 0.0f, 1.0f};
    Vector3 mUp{0.0f, 1.0f, 0.0f};
    int32_t mSubject = -1; ///< Bike the view follows, -1 for none
    eMixProfile mProfile = eMixProfile::Default;
    bool mHelicopter = false; ///< A television helicopter's camera: its rotors are heard
};

/// How the crowd feels about the race and where it is, from the bike that the first view follows.
struct sAudioAmbience
{
    static constexpr uint32_t kGainedPlace = 1; ///< The bike took a place this step
    static constexpr uint32_t kCrawling = 2;    ///< The bike is slower than 5 mph

    float mExcitement = 0.0f;   ///< 0..1, the level the crowd swings toward
    float mResponseTime = 5.0f; ///< Seconds for a full swing of the crowd's level
    bool mIncident = false;     ///< The bike has just come off: the crowd gasps
    Vector3 mCrowdPosition;     ///< Where the crowd beside the bike is heard
    float mTannoyGate = 0.0f;   ///< 1 on a championship circuit, where loudspeakers stand
    float mCrowdAmount = 0.0f;  ///< 0..1 how much crowd there is by the bike
    uint32_t mFlags = 0;
};

struct sAudioSnapshot
{
    int32_t mBikeCount = 0;
    std::array<sAudioBike, kMaxAudioBikes> mBikes{};
    int32_t mViewCount = 1;
    std::array<sAudioView, kMaxAudioViews> mViews{};
    sAudioAmbience mAmbience;
    bool mPaused = false;         ///< The race is held (pause menu): the race sounds pause with it
    bool mRainy = false;          ///< Wet track: the tyres sound of the wet surface
    float mGameLevel = 1.0f;      ///< The player's sound option, 0..1: every race sound
    float mRaceMusicLevel = 1.0f; ///< The player's race music option, 0..1
};

} // namespace Audio
