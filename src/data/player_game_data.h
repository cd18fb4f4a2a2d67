#pragma once
// The per-racer and per-player values of a race. The game flow binds the settings "gamedata/bike/N/..."
// (one block per grid slot) and "gamedata/player/N/..." (one block per local controller port) to the
// members of the blocks below; the race scene and the physics read the members directly.
#include <cstdint>

/// Who controls a grid slot. The physics calls the same values eControllerKind.
enum class BikeType : int32_t
{
    Off = 0,
    Human = 1,
    HumanNet = 2,
    Ai = 3,
    AiNet = 4,
    Ghost = 5,
};

/// Actions a pad control can be assigned to ("none" .. "rider_backward").
enum class Controls : int32_t
{
    None = 0,
    Clutch,
    GearUp,
    GearDown,
    ChangeView,
    RearView,
    Turn,
    Rider,
    DigiAccel,
    DigiBrake,
    AccelBrake,
    AccelRearBrake,
    FrontBrake,
    RearBrake,
    TurnLeft,
    TurnRight,
    RiderForward,
    RiderBackward,
    Count
};

inline constexpr int kMaxGridSlots = 20;
inline constexpr int kMaxLocalPlayers = 4;
inline constexpr int kGearRatioCount = 7; ///< "setup/gearratio_0" .. "setup/gearratio_6"
inline constexpr int kNameLength = 120;

/// One competitor block; the defaults are those of a slot nobody has set up.
struct PlayerGameData
{
    int32_t mSlot = 0;
    BikeType mType = BikeType::Off;
    bool mManualGears = false;
    char mMeshName[kNameLength] = "none";
    char mMeshNameKestrel[kNameLength] = "none";
    char mMeshNameRedcliff[kNameLength] = "none";
    bool mCustomBike = false;
    bool mCustomRider = false;
    char mBikeModel[kNameLength] = {};
    int32_t mPlayerNumber = -1; ///< Local controller port 0..3; -1 for none
    char mRiderTexture[kNameLength] = "none";
    int32_t mRiderTextureNumber[3] = {-1, -1, -1};  ///< Plain, kestrel and redcliff variants
    int32_t mHelmetTextureNumber[3] = {-1, -1, -1}; ///< Plain, kestrel and redcliff variants
    int32_t mStreetFighter = 0;
    char mFullName[kNameLength] = "Unnamed Rider";
    char mShortName[kNameLength] = "Unnamed Rider"; ///< See FindSurname

    struct sExperience ///< Percent, 0..100
    {
        int32_t mCornering = 50, mBraking = 50, mThrottle = 50, mTransmission = 50;
    } mExp;
    struct sUpgrades ///< Percent, -100..100
    {
        int32_t mCornering = 0, mBraking = 0, mThrottle = 0, mTransmission = 0;
        int32_t mWheelie = 0, mExitWiggle = 0, mPowerSlide = 0, mFishTail = 0;
    } mUpgrade;

    int32_t mPos = 0;             ///< Grid position, 0..20
    int32_t mWantedFinishPos = 0; ///< Where its AI aims to finish, -1..20
    struct sSimulation            ///< Simulation levels, 0..1
    {
        float mOffroad = 0.0f, mHandling = 0.0f, mCollision = 0.0f;
    } mSim;
    bool mGhosted = false;
    bool mWetWeather = false;

    struct sSetup ///< -1 everywhere means "not set": the bike's own default applies
    {
        float mTyresFront = -1.0f, mTyresRear = -1.0f;                            ///< -1 soft .. +1 hard
        float mSuspensionFront = 0.0f, mSuspensionRear = 0.0f, mRakeTrail = 0.0f; ///< -1..1
        float mGearRatio[kGearRatioCount] = {-1, -1, -1, -1, -1, -1, -1};         ///< -1..5
        float mGearRatioMultiplier = -1.0f;                                       ///< -1..50
    } mSetup;
    int32_t mPowerslideSensitivity = 4; ///< 0..10
    bool mBackBrakePowerslide = false;
    int32_t mBikeNumber = 23;    ///< 0..100
    int32_t mGarageNumber = 0;   ///< 0 for none, else 1..22
    int32_t mSeason = 0;         ///< The season current when the block was filled
    int32_t mRiderIndex = -1;    ///< The built-in rider assigned to the slot; -1 for none
    int32_t mBikeModelIndex = 0; ///< Index into the loaded bike models
    int32_t mLiveryIndex = -1;   ///< Index into the bike liveries; -1 for none

    bool IsOccupied() const { return mType != BikeType::Off; }
    bool IsHuman() const { return mType == BikeType::Human || mType == BikeType::HumanNet; }
    bool IsAi() const { return mType == BikeType::Ai || mType == BikeType::AiNet; }

    /// Sets the full name and the short name: from the full name, move past each blank that is followed
    /// by a capital A to Z; the rest is the short name. fullShort makes the short name the full name.
    void FindSurname(const char* text, bool fullShort);
    /// The bike's mesh name (the track does not change it).
    const char* Name(int trackId) const;
    /// Back to the block's defaults, keeping its slot.
    void Reset();
};

/// One local controller port's block.
struct PlayerControlSettings
{
    int32_t mRumble = 2; ///< 0..10
    /// In the order left_x, left_y, right_x, right_y, left_press, right_press, a, b, x, y, white, black,
    /// left_trig, right_trig, dl, dr, du, dd.
    Controls mControl[18] = {Controls::RearView,   Controls::Turn,           Controls::None,      Controls::DigiBrake,
                             Controls::GearUp,     Controls::Clutch,         Controls::Rider,     Controls::ChangeView,
                             Controls::DigiAccel,  Controls::GearDown,       Controls::GearUp,    Controls::Clutch,
                             Controls::FrontBrake, Controls::AccelRearBrake, Controls::RearBrake, Controls::TurnLeft,
                             Controls::TurnRight,  Controls::RiderForward};
    int32_t mPlayerAssist = 1;       ///< Riding-assist level
    bool mDisplayNamesHumans = true; ///< HUD shows human riders' names
    bool mDisplayNamesAi = false;    ///< HUD shows AI riders' names
    int32_t mCameraType = 0;         ///< "cameratype": the camera mode last chosen
    int32_t mBestLap = 18000;        ///< Race steps; a time trial's start target (five minutes)
};

/// The blocks, one per grid slot and one per local port; each knows its slot.
PlayerGameData& GetPlayerGameData(int slot);
PlayerControlSettings& GetPlayerControls(int port);
