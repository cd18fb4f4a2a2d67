#include "game/settings/player_blocks.h"

#include "game/settings/career_settings.h"

#include <utility>

namespace
{

const char* const kBikeTypeNames[] = {"off", "human", "human_net", "ai", "ai_net", "ghost", nullptr};

// "none" first: a name's index is the control's value plus one.
const char* const kControlNames[] = {"none",          "clutch",         "gear_up",     "gear_down",
                                     "change_view",   "rear_view",      "turn",        "rider",
                                     "digiaccel",     "digibrake",      "accel_brake", "accel_rear_brake",
                                     "front_brake",   "rear_brake",     "turn_left",   "turn_right",
                                     "rider_forward", "rider_backward", nullptr};
constexpr int kControlNameCount = int(sizeof(kControlNames) / sizeof(kControlNames[0])) - 1;

int ControlNameCount()
{
    return kControlNameCount;
}

const char* ControlName(int index)
{
    return index >= 0 && index < kControlNameCount ? kControlNames[index] : nullptr;
}

const char* BikePath(int slot, const char* name)
{
    return TweakVar::KeepName("gamedata/bike/" + std::to_string(slot) + "/" + name);
}

const char* PlayerPath(int port, const char* name)
{
    return TweakVar::KeepName("gamedata/player/" + std::to_string(port) + "/" + name);
}

template <size_t... I>
struct sCompetitorBlocks
{
    PlayerGameData mBlocks[sizeof...(I)] = {PlayerGameData(int(I))...};
};

template <size_t... I>
sCompetitorBlocks<I...> MakeCompetitors(std::index_sequence<I...>);

template <size_t... I>
struct sPlayerBlocks
{
    PlayerControlSettings mBlocks[sizeof...(I)] = {PlayerControlSettings(int(I))...};
};

template <size_t... I>
sPlayerBlocks<I...> MakePlayers(std::index_sequence<I...>);

decltype(MakeCompetitors(std::make_index_sequence<kCompetitorSlots>())) gCompetitors;
decltype(MakePlayers(std::make_index_sequence<kPlayerPorts>())) gPlayers;

} // namespace

ControlTweakVariable::ControlTweakVariable(eControl initial, const char* name)
    : TweakVariable(name), mValue(static_cast<int32_t>(initial))
{
}

void ControlTweakVariable::FormatValue(std::string& out) const
{
    out.clear();
    if (const char* name = ControlName(mValue + 1))
        out = name;
}

void ControlTweakVariable::FormatRange(std::string& out) const
{
    TweakEnum::FormatAllowed(out, kControlNameCount, &ControlName, kAllValuesAllowed);
}

void ControlTweakVariable::Parse(float, const char*, const char* high)
{
    const int found = TweakEnum::LookUp(high, ControlNameCount(), &ControlName);
    if (found >= 0)
        mValue = found - 1;
}

PlayerGameData::PlayerGameData(int slot)
    : mSlot(slot), mSeason(gSeason), mType(eBikeType::Off, BikePath(slot, "type"), kBikeTypeNames),
      mManualGears(false, BikePath(slot, "manual_gears")), mMeshName("none", BikePath(slot, "mesh_name")),
      mMeshNameKestrel("none", BikePath(slot, "mesh_name_kestrel")),
      mMeshNameRedcliff("none", BikePath(slot, "mesh_name_redcliff")),
      mCustomBike(false, BikePath(slot, "custom_bike")), mCustomRider(false, BikePath(slot, "custom_rider")),
      mBikeModel("", BikePath(slot, "bike_model")), mPlayerNumber(-1, BikePath(slot, "player_number"), -1, 4),
      mRiderTexture("none", BikePath(slot, "rider_texture")),
      mRiderTextureNumber(-1, BikePath(slot, "rider_texture_number_name")),
      mRiderTextureNumberKestrel(-1, BikePath(slot, "rider_texture_number_kestrel_name")),
      mRiderTextureNumberRedcliff(-1, BikePath(slot, "rider_texture_number_redcliff_name")),
      mHelmetTextureNumber(-1, BikePath(slot, "helmet_texture_number_name")),
      mHelmetTextureNumberKestrel(-1, BikePath(slot, "helmet_texture_number_kestrel_name")),
      mHelmetTextureNumberRedcliff(-1, BikePath(slot, "helmet_texture_number_redcliff_name")),
      mStreetfighter(0, BikePath(slot, "streetfighter")), mFullName(kUnnamedRider, BikePath(slot, "full_name")),
      mExpCornering(50, BikePath(slot, "exp/cornering"), 0, 100),
      mExpBraking(50, BikePath(slot, "exp/braking"), 0, 100), mExpThrottle(50, BikePath(slot, "exp/throttle"), 0, 100),
      mExpTransmission(50, BikePath(slot, "exp/transmission"), 0, 100),
      mUpgradeCornering(0, BikePath(slot, "upgrade/cornering"), -100, 100),
      mUpgradeBraking(0, BikePath(slot, "upgrade/braking"), -100, 100),
      mUpgradeThrottle(0, BikePath(slot, "upgrade/throttle"), -100, 100),
      mUpgradeTransmission(0, BikePath(slot, "upgrade/transmission"), -100, 100),
      mUpgradeWheelie(0, BikePath(slot, "upgrade/wheelie"), -100, 100),
      mUpgradeExitWiggle(0, BikePath(slot, "upgrade/exit_wiggle"), -100, 100),
      mUpgradePowerSlide(0, BikePath(slot, "upgrade/power_slide"), -100, 100),
      mUpgradeFishTail(0, BikePath(slot, "upgrade/fish_tail"), -100, 100), mPos(slot, BikePath(slot, "pos"), 0, 20),
      mWantedFinishPos(slot, BikePath(slot, "wanted_finish_pos"), -1, 20),
      mSimOffroad(0.0f, BikePath(slot, "sim/offroad"), 0.0f, 1.0f),
      mSimHandling(0.0f, BikePath(slot, "sim/handling"), 0.0f, 1.0f),
      mSimCollision(0.0f, BikePath(slot, "sim/collision"), 0.0f, 1.0f), mGhosted(false, BikePath(slot, "ghosted")),
      mWetWeather(false, BikePath(slot, "wet_weather")),
      mTyresFront(-1.0f, BikePath(slot, "setup/tyres_front"), -1.0f, 1.0f),
      mTyresRear(-1.0f, BikePath(slot, "setup/tyres_rear"), -1.0f, 1.0f),
      mSuspensionFront(0.0f, BikePath(slot, "setup/suspension_front"), -1.0f, 1.0f),
      mSuspensionRear(0.0f, BikePath(slot, "setup/suspension_rear"), -1.0f, 1.0f),
      mRakeTrail(0.0f, BikePath(slot, "setup/raketrail"), -1.0f, 1.0f),
      mGearRatios{{-1.0f, BikePath(slot, "setup/gearratio_0"), -1.0f, 5.0f},
                  {-1.0f, BikePath(slot, "setup/gearratio_1"), -1.0f, 5.0f},
                  {-1.0f, BikePath(slot, "setup/gearratio_2"), -1.0f, 5.0f},
                  {-1.0f, BikePath(slot, "setup/gearratio_3"), -1.0f, 5.0f},
                  {-1.0f, BikePath(slot, "setup/gearratio_4"), -1.0f, 5.0f},
                  {-1.0f, BikePath(slot, "setup/gearratio_5"), -1.0f, 5.0f},
                  {-1.0f, BikePath(slot, "setup/gearratio_6"), -1.0f, 5.0f}},
      mGearRatioMultiplier(-1.0f, BikePath(slot, "setup/gearratio_multiplier"), -1.0f, 50.0f),
      mPowerslideSensitivity(4, BikePath(slot, "powerslide_sensitivity"), 0, 10),
      mBackBrakePowerslide(false, BikePath(slot, "back_brake_powerslide")),
      mBikeNumber(23, BikePath(slot, "bike_number"), 0, 100), mGarageNumber(0, BikePath(slot, "garage_number"), 0, 22)
{
}

int PlayerGameData::PlayerPort() const
{
    const int port = mPlayerNumber.Value();
    return port >= 0 && port < kPlayerPorts ? port : -1;
}

FloatTweakVariable* PlayerGameData::GearRatio(int gear) const
{
    if (gear < 0 || gear >= kGearRatios)
        return nullptr;
    return const_cast<FloatTweakVariable*>(&mGearRatios[gear]);
}

PlayerControlSettings::PlayerControlSettings(int port)
    : mPort(port), mRumble(2, PlayerPath(port, "rumble"), 0, 10),
      // The default numbers as the layout lists them; by the names above they read turn, rider, clutch,
      // accel_brake, gear_down, gear_up, digiaccel, rear_view, digibrake, change_view, gear_down, gear_up,
      // rear_brake, front_brake, turn_left, turn_right, rider_forward, rider_backward.
      mControls{{eControl(5), PlayerPath(port, "left_x")},     {eControl(6), PlayerPath(port, "left_y")},
                {eControl(0), PlayerPath(port, "right_x")},    {eControl(9), PlayerPath(port, "right_y")},
                {eControl(2), PlayerPath(port, "left_press")}, {eControl(1), PlayerPath(port, "right_press")},
                {eControl(7), PlayerPath(port, "a")},          {eControl(4), PlayerPath(port, "b")},
                {eControl(8), PlayerPath(port, "x")},          {eControl(3), PlayerPath(port, "y")},
                {eControl(2), PlayerPath(port, "white")},      {eControl(1), PlayerPath(port, "black")},
                {eControl(12), PlayerPath(port, "left_trig")}, {eControl(11), PlayerPath(port, "right_trig")},
                {eControl(13), PlayerPath(port, "dl")},        {eControl(14), PlayerPath(port, "dr")},
                {eControl(15), PlayerPath(port, "du")},        {eControl(16), PlayerPath(port, "dd")}},
      mPlayerAssist(1, PlayerPath(port, "playerassist")),
      mDisplayNamesHumans(true, PlayerPath(port, "displaynames_humans")),
      mDisplayNamesAi(false, PlayerPath(port, "displaynames_ai")), mCameraType(0, PlayerPath(port, "cameratype")),
      mBestLap(18000, PlayerPath(port, "best_lap"))
{
}

PlayerGameData& CompetitorBlock(int slot)
{
    return gCompetitors.mBlocks[slot >= 0 && slot < kCompetitorSlots ? slot : 0];
}

PlayerControlSettings& PlayerBlock(int port)
{
    return gPlayers.mBlocks[port >= 0 && port < kPlayerPorts ? port : 0];
}
