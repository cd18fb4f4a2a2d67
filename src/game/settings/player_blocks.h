#pragma once
// The competitor blocks, one per grid slot ("gamedata/bike/<slot>/..."), and the player blocks, one per
// local controller port ("gamedata/player/<port>/..."). Menus, network sessions, profiles, replays and
// the settings file all set a competitor through these variables.

#include "data/livery_records.h"
#include "tweak/tweak.h"

#include <cstdint>
#include <string>

enum class eBikeType : int32_t
{
    Off,
    Human,
    HumanNet,
    Ai,
    AiNet,
    Ghost,
};

/// What a controller input does. The names number from "none" = -1, as the input code and the
/// controller screen count them.
enum class eControl : int32_t
{
    None = -1,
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
};

/// A control assignment, written and read by its name.
class ControlTweakVariable : public TweakVariable
{
public:
    ControlTweakVariable(eControl initial, const char* name);

    eControl Get() const { return static_cast<eControl>(mValue); }
    int32_t Value() const { return mValue; }
    void Set(eControl value) { mValue = static_cast<int32_t>(value); }

    void FormatValue(std::string& out) const override;
    void FormatRange(std::string& out) const override;
    /// A name that is not a control leaves the value as it was.
    void Parse(float weight, const char* low, const char* high) override;

private:
    int32_t mValue;
};

inline constexpr int kCompetitorSlots = 20;
/// A block's "full_name" until a rider is given to it.
inline constexpr const char* kUnnamedRider = "Unnamed Rider";
inline constexpr int kPlayerPorts = 4;
inline constexpr int kGearRatios = 7;

/// One competitor block. Built once per slot, in slot order, by the static array below.
struct PlayerGameData
{
    explicit PlayerGameData(int slot);

    /// The local port (0 to 3) controlling the slot, or -1; the setting's 4 also means none.
    int PlayerPort() const;
    /// A gear ratio by number, 0 to 6 (-1 means the bike's own ratio); null outside.
    FloatTweakVariable* GearRatio(int gear) const;

    int mSlot;
    int32_t mSeason; ///< The season number when the block was made

    Kv2EnumTweakVariable<eBikeType> mType;
    BoolTweakVariable mManualGears;
    StringTweakVariable<40> mMeshName;
    StringTweakVariable<40> mMeshNameKestrel;
    StringTweakVariable<40> mMeshNameRedcliff;
    BoolTweakVariable mCustomBike;
    BoolTweakVariable mCustomRider;
    StringTweakVariable<40> mBikeModel;
    IntTweakVariable mPlayerNumber;
    StringTweakVariable<40> mRiderTexture;
    IntTweakVariable mRiderTextureNumber;
    IntTweakVariable mRiderTextureNumberKestrel;
    IntTweakVariable mRiderTextureNumberRedcliff;
    IntTweakVariable mHelmetTextureNumber;
    IntTweakVariable mHelmetTextureNumberKestrel;
    IntTweakVariable mHelmetTextureNumberRedcliff;
    IntTweakVariable mStreetfighter;
    StringTweakVariable<40> mFullName;
    IntTweakVariable mExpCornering;
    IntTweakVariable mExpBraking;
    IntTweakVariable mExpThrottle;
    IntTweakVariable mExpTransmission;
    IntTweakVariable mUpgradeCornering;
    IntTweakVariable mUpgradeBraking;
    IntTweakVariable mUpgradeThrottle;
    IntTweakVariable mUpgradeTransmission;
    IntTweakVariable mUpgradeWheelie;
    IntTweakVariable mUpgradeExitWiggle;
    IntTweakVariable mUpgradePowerSlide;
    IntTweakVariable mUpgradeFishTail;
    IntTweakVariable mPos;
    IntTweakVariable mWantedFinishPos;
    FloatTweakVariable mSimOffroad;
    FloatTweakVariable mSimHandling;
    FloatTweakVariable mSimCollision;
    BoolTweakVariable mGhosted;
    BoolTweakVariable mWetWeather;
    FloatTweakVariable mTyresFront;
    FloatTweakVariable mTyresRear;
    FloatTweakVariable mSuspensionFront;
    FloatTweakVariable mSuspensionRear;
    FloatTweakVariable mRakeTrail;
    FloatTweakVariable mGearRatios[kGearRatios];
    FloatTweakVariable mGearRatioMultiplier;
    IntTweakVariable mPowerslideSensitivity;
    BoolTweakVariable mBackBrakePowerslide;
    IntTweakVariable mBikeNumber;
    IntTweakVariable mGarageNumber;

    // What a custom rider and bike look like (read while "custom_rider" and "custom_bike" are set), as the
    // profile keeps them; replays keep them in their packed records.
    RiderAppearance mCustomLook;
    BikeCustomisation mCustomBikeRecord;
    LiveryDecals mCustomPersonalLogo;
};

/// One controller-port block. "high_score" is named for each port but has no variable.
struct PlayerControlSettings
{
    static constexpr int kControls = 18;

    explicit PlayerControlSettings(int port);

    int mPort;
    IntTweakVariable mRumble;
    /// left_x, left_y, right_x, right_y, left_press, right_press, a, b, x, y, white, black, left_trig,
    /// right_trig, dl, dr, du, dd
    ControlTweakVariable mControls[kControls];
    IntTweakVariable mPlayerAssist;
    BoolTweakVariable mDisplayNamesHumans;
    BoolTweakVariable mDisplayNamesAi;
    IntTweakVariable mCameraType; ///< A race camera mode
    IntTweakVariable mBestLap;    ///< Race steps; 18000 is five minutes
};

PlayerGameData& CompetitorBlock(int slot);
PlayerControlSettings& PlayerBlock(int port);
