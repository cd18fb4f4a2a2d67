#include "data/player_profile.h"

#include "data/profile_slots.h"
#include "data/unlocks.h"

#include "core/debug_output.h"
#include "game/settings/career_settings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>

namespace
{

int gCurrentProfileSlot = 0;

// The layout a port starts with, in the profile's order (left stick across and along, right stick across
// and along, the stick presses, A, B, X, Y, the shoulders, the triggers, the d-pad left, right, up, down).
constexpr eControl kDefaultControls[PlayerControlSettings::kControls] = {
    eControl::Turn,      eControl::Rider,        eControl::Clutch,       eControl::AccelBrake, eControl::GearDown,
    eControl::GearUp,    eControl::DigiAccel,    eControl::RearView,     eControl::DigiBrake,  eControl::ChangeView,
    eControl::GearDown,  eControl::GearUp,       eControl::RearBrake,    eControl::FrontBrake, eControl::TurnLeft,
    eControl::TurnRight, eControl::RiderForward, eControl::RiderBackward};

// Puts one field right: counts it and names it in one report line.
class cFixer
{
public:
    explicit cFixer(const char* source) : mSource(source ? source : "profile") {}
    int Count() const { return mCount; }

    template <typename T>
    void Range(T& value, T lo, T hi, T fallback, const char* what)
    {
        if (value >= lo && value <= hi)
            return;
        value = fallback;
        Report(what);
    }
    template <size_t N>
    void Text(char (&field)[N], const char* what)
    {
        if (IsTerminated(field))
            return;
        std::memset(field, 0, N);
        Report(what);
    }
    void Report(const char* what)
    {
        ++mCount;
        DebugPrintf("%s: %s out of range, set to its default\n", mSource, what);
    }

private:
    const char* mSource;
    int mCount = 0;
};

bool KnownControl(eControl control)
{
    const int32_t value = static_cast<int32_t>(control);
    return value >= static_cast<int32_t>(eControl::None) && value <= static_cast<int32_t>(eControl::RiderBackward);
}

void FixSelection(cFixer& fix, sSavedRiderSelection& selection, const char* what)
{
    const sSavedRiderSelection fallback;
    if (selection.mRider < -2 || selection.mRider >= kBuiltInRiderCount || selection.mCustomBike < -1 ||
        selection.mCustomBike >= kOwnedBikeRecords || selection.mLivery < -1 || selection.mBikeModel < -1)
    {
        selection = fallback;
        fix.Report(what);
    }
}

bool KnownKinds(const StandingsEntry (&table)[kStandingsEntries])
{
    return std::all_of(std::begin(table), std::end(table), [](const StandingsEntry& e) {
        return e.mKind >= eStandingsKind::Empty && e.mKind <= eStandingsKind::BuiltIn;
    });
}

// The first field of a season record out of its range, or null. Nothing is indexed by a value before it
// has been checked.
const char* SeasonRecordFault(const ChampionshipState& state)
{
    if (state.mGameType < 0 || state.mGameType > 1)
        return "class";
    const int rounds = state.mGameType == 1 ? kExRounds : kKvRounds;
    if (state.mCurrentRound < 0 || state.mCurrentRound >= rounds || state.mCompletedRounds < 0 ||
        state.mCompletedRounds > rounds)
        return "round";
    if (state.mStage < 0 || state.mStage > 4)
        return "stage";
    if (state.mDifficulty < 0 || state.mDifficulty > 3)
        return "level";
    if (state.mFields.mFieldCount > kSeasonFieldRiders)
        return "field size";
    for (int i = 0; i < state.mFields.mFieldCount; ++i)
        if (state.mFields.mField[i].mRider < 0 || state.mFields.mField[i].mRider >= kBuiltInRiderCount)
            return "field rider";
    for (uint8_t weather : state.mWeather)
        if (weather > 2)
            return "weather";
    for (const sRoundTables& round : state.mRounds)
        if (!KnownKinds(round.mQualifying) || !KnownKinds(round.mRace) || !KnownKinds(round.mStandings))
            return "table kind";
    if (!KnownKinds(state.mStandings))
        return "table kind";
    return nullptr;
}

// A season record out of range starts afresh, with one report line.
void FixChampionship(cFixer& fix, ChampionshipState& state, const char* what)
{
    const char* fault = SeasonRecordFault(state);
    if (!fault)
        return;
    state.Reset(std::clamp(state.mGameType, 0, 1));
    state.mStage = 0;
    state.mDifficulty = 0;
    std::fill(std::begin(state.mWeather), std::end(state.mWeather), uint8_t(0));
    char line[96];
    std::snprintf(line, sizeof(line), "%s (its %s)", what, fault);
    fix.Report(line);
}

} // namespace

PackedBikeSetup PackedBikeSetup::Pack(const BikeSetup& setup)
{
    PackedBikeSetup packed;
    std::copy(std::begin(setup.mGearRatios), std::end(setup.mGearRatios), packed.mGearRatios);
    packed.mRatioMultiplier = setup.mRatioMultiplier;
    packed.mPacked = (uint32_t(setup.mTyresFront) & 3u) | (uint32_t(setup.mTyresRear) & 3u) << 2 |
                     (uint32_t(setup.mSuspensionFront) & 15u) << 4 | (uint32_t(setup.mSuspensionRear) & 15u) << 8 |
                     uint32_t(setup.mRakeTrail) << 12;
    return packed;
}

BikeSetup PackedBikeSetup::Unpack() const
{
    BikeSetup setup;
    std::copy(std::begin(mGearRatios), std::end(mGearRatios), setup.mGearRatios);
    setup.mRatioMultiplier = mRatioMultiplier;
    setup.mTyresFront = int32_t(mPacked & 3u);
    setup.mTyresRear = int32_t(mPacked >> 2 & 3u);
    setup.mSuspensionFront = int32_t(mPacked >> 4 & 15u);
    setup.mSuspensionRear = int32_t(mPacked >> 8 & 15u);
    setup.mRakeTrail = int32_t(mPacked >> 12);
    return setup;
}

void PlayerProfile::Reset()
{
    // A profile is large: build the defaults in place rather than in a temporary.
    std::destroy_at(this);
    std::construct_at(this);
    std::copy(std::begin(kDefaultControls), std::end(kDefaultControls), mControls);
    for (sSavedSetupEntry& entry : mSavedSetups)
        entry.mDefault = 1;
    mRider.Init(nullptr);
    mSeasons[0].mChampionship.Reset(0);
    mSeasons[1].mChampionship.Reset(1);
    mChampionship.Reset(0);
    ClearRiderResultEntries(mLastResults);
    GiveNewProfileUnlocks(*this);
    mRating = gCareerSettings.mElo.mStartingPlayerElo.Value();
    mBestRating = mRating;
}

void PlayerProfile::ApplyToGameData(PlayerGameData& racer, PlayerControlSettings* port) const
{
    if (mName[0])
        FindSurname(racer, mName, false);
    if (!port)
        return;
    // A racer's value given on the command line holds over the profile's, as every locked grid value does.
    if (!racer.mManualGears.IsLocked())
        racer.mManualGears.Set(mControllerOption != 0);
    if (!racer.mPowerslideSensitivity.IsLocked())
        racer.mPowerslideSensitivity.SetClamped(mSensitivity);
    port->mRumble.SetClamped(mRumbleStrength);
    for (int i = 0; i < PlayerControlSettings::kControls; ++i)
        port->mControls[i].Set(KnownControl(mControls[i]) ? mControls[i] : eControl::None);
}

int PlayerProfile::FixUp(const char* source)
{
    cFixer fix(source);
    fix.Text(mName, "name");
    fix.Range(mHudOpacity, 0, 100, 100, "HUD opacity");
    fix.Range(mHudScale, 10, 400, 100, "HUD scale");
    fix.Range(mMap, eMapSetting::Off, eMapSetting::Telemetry, eMapSetting::Normal, "map setting");
    fix.Range(mControllerOption, 0, 1, 0, "automatic gears choice");
    fix.Range(mSensitivity, 0, 10, 5, "sensitivity");
    fix.Range(mRumbleStrength, 0, 10, 5, "rumble strength");
    fix.Range(mShowSpeedometer, uint8_t(0), uint8_t(1), uint8_t(1), "speedometer switch");
    fix.Range(mMetricSpeed, uint8_t(0), uint8_t(1), uint8_t(0), "speed unit");
    fix.Range(mAiSkill, 0, 100, 50, "AI skill");
    fix.Range(mModeRaces.mQuickRace[0], -1, kTrackCount - 1, -1, "quick race track");
    fix.Range(mModeRaces.mTimeTrial[0], -1, kTrackCount - 1, -1, "time trial track");
    for (auto& row : mModeRaceLiveries)
        for (int32_t& livery : row)
            fix.Range(livery, 0, std::numeric_limits<int32_t>::max(), 0, "mode race livery");
    FixSelection(fix, mNetworkRider, "network rider selection");
    for (eControl& control : mControls)
        if (!KnownControl(control))
        {
            control = eControl::None;
            fix.Report("control");
        }
    for (int track = 0; track < kTrackCount; ++track)
    {
        fix.Range(mTrackUnlocked[track], uint8_t(0), uint8_t(1), uint8_t(0), "track unlocked byte");
        fix.Range(mBestPlace[track], uint8_t(0), uint8_t(kStandingsEntries), uint8_t(0), "best race place");
        fix.Range(mTrackWins[track], int16_t(0), int16_t(32767), int16_t(0), "track wins");
    }
    fix.Range(mLastResultTrack, -1, kTrackCount - 1, -1, "last results track");
    for (StandingsEntry& entry : mLastResults)
        if (entry.mKind < eStandingsKind::Empty || entry.mKind > eStandingsKind::BuiltIn)
        {
            entry = StandingsEntry{};
            fix.Report("last results entry");
        }
    for (auto& row : mChallenges)
        for (sChallengeResult& result : row)
            fix.Range(result.mMedal, 0, 3, 0, "challenge medal");
    fix.Range(mLastSavedSetup, -1, kSavedSetups - 1, -1, "last saved set-up");
    for (sSavedSetupEntry& entry : mSavedSetups)
        fix.Text(entry.mName, "saved set-up name");
    fix.Range(mActiveSetup.mTyresFront, 0, 3, 1, "front tyres");
    fix.Range(mActiveSetup.mTyresRear, 0, 3, 1, "rear tyres");
    fix.Range(mActiveSetup.mSuspensionFront, 0, 10, 5, "front suspension");
    fix.Range(mActiveSetup.mSuspensionRear, 0, 10, 5, "rear suspension");
    fix.Range(mActiveSetup.mRakeTrail, 0, 10, 5, "rake and trail");
    fix.Text(mRider.mDisplayName, "rider name");
    fix.Text(mRider.mEditName, "rider edit name");
    fix.Range(mRiderSave.mCountry, 0, 43, 0, "rider country");
    // A look of no known kind has no model to dress: the menus would show the bike without its rider.
    fix.Range(mRider.mChampionshipLook.mLookKind, eLookKind::ChampionshipRider, eLookKind::StreetFighter,
              eLookKind::ChampionshipRider, "rider look kind");
    fix.Range(mRider.mStreetLook.mLookKind, eLookKind::ChampionshipRider, eLookKind::StreetFighter,
              eLookKind::ChampionshipRider, "street rider look kind");
    fix.Range(mCareerGameType, 0, 1, 0, "career game type");
    for (sSeasonRecord& season : mSeasons)
        FixChampionship(fix, season.mChampionship, "career season");
    FixChampionship(fix, mChampionship, "championship");
    fix.Range(mReplacedRider, -1, kBuiltInRiderCount - 1, -1, "replaced rider");
    FixSelection(fix, mChampionshipRider, "championship rider selection");
    return fix.Count();
}

PlayerProfile& GetPlayerProfile(int slot)
{
    return GetProfileSlot(slot).mProfile;
}

int CurrentProfileSlot()
{
    return gCurrentProfileSlot;
}

void SetCurrentProfileSlot(int slot)
{
    gCurrentProfileSlot = std::clamp(slot, 0, kMaxLocalPlayers - 1);
}

const PlayerProfile* ProfileOfRacer(const PlayerGameData& racer)
{
    const int port = racer.PlayerPort();
    return port < 0 ? nullptr : &GetPlayerProfile(port);
}
