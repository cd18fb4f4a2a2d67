#include "frontend/race_setup/race_setup.h"

#include "data/bike_setup_store.h"
#include "data/game_tables.h"
#include "data/player_game_data.h"
#include "data/player_profile.h"
#include "game/flow/cheats.h"
#include "game/flow/fixed_step_runner.h"
#include "game/race/autotest_records.h"
#include "game/race/race_load.h"
#include "game/settings/game_settings.h"
#include "race/direct_start.h"

#include "core/debug_output.h"
#include "platform/events.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{

struct sRaceSetup
{
    int32_t mParticipants = 0;
    std::vector<const BuiltInRiderData*> mUsedRiders;
    float mAssist[3] = {};
    bool mAutotestRace = false;
};
sRaceSetup gSetup;

// The soak test's place in its round; it outlives every set-up.
struct sAutotestDriver
{
    int32_t mCalls = 0;      ///< Since the round's track was set
    int32_t mLastTrack = -2; ///< The track it set; another value was set from outside
};
sAutotestDriver gDriver;

constexpr int32_t kFirstStreetTrack = 18;
constexpr int32_t kCircuitGrid = 20;
constexpr int32_t kStreetGrid = 16;
constexpr int32_t kRainy = 2;
/// The circuits the soak test also races in the rain.
constexpr std::array<int32_t, 6> kAutotestRainTracks = {3, 4, 8, 12, 15, 16};

bool IsAutotestRainTrack(int32_t track)
{
    return std::find(kAutotestRainTracks.begin(), kAutotestRainTracks.end(), track) != kAutotestRainTracks.end();
}

// The next track and weather: each track in turn, the rain tracks dry and then wet; in the practice,
// qualifying and race round every track three times, the rain tracks wet.
void AdvanceAutotest(sAutotestSettings& autotest)
{
    int32_t track = autotest.mTrack.Value();
    int32_t weather = autotest.mWeather.Value();
    // A track set from outside starts its round again.
    if (track != gDriver.mLastTrack)
        gDriver.mCalls = 0;
    if (autotest.mPracticeQualifyRace.Value())
    {
        if (gDriver.mCalls % 3 == 0)
            track = autotest.mTrack.Clamp(track + 1);
        weather = IsAutotestRainTrack(track) ? kRainy : 0;
    }
    else if (IsAutotestRainTrack(track) && weather != kRainy)
        weather = kRainy;
    else
    {
        track = autotest.mTrack.Clamp(track + 1);
        weather = 0;
    }
    ++gDriver.mCalls;
    if (autotest.mExtreme.Value() && track < kFirstStreetTrack)
    {
        track = kFirstStreetTrack;
        weather = 0;
    }
    gDriver.mLastTrack = autotest.mTrack.SetClamped(track);
    autotest.mWeather.SetClamped(weather);
}

// After the last track: the program ends in order (its levels released and its settings kept), or at
// once when "game/autotest_force_exit" is on, so that a shut-down that hangs cannot stall the rig.
void EndAutotest(const sAutotestSettings& autotest)
{
    DebugPrintf("Soak test complete: every track raced\n");
    if (autotest.mForceExit.Value() != 0)
    {
        std::fflush(nullptr);
        std::_Exit(0);
    }
    Platform::PostQuit(0);
}

template <class E>
void SetEnum(Kv2EnumTweakVariable<E>& variable, E value)
{
    variable.Set(variable.NextAllowed(int(value)));
}

void ResetOptions()
{
    sGameSettings& game = gGameSettings;
    SetEnum(game.mWeather, eWeather::Sunny);
    SetRaceTrackById(FindTrackByIndex(0, GameType::Kv), 0);
    SetEnum(game.mMode, eGameMode::Demo);
    SetEnum(game.mAiDifficulty, eAiDifficulty::Off);
    game.mNumLaps.SetClamped(3);
    game.mNoCollisions.Set(false);
    game.mNoBackwardRiders.Set(false);
    game.mPitLaneStart.Set(false);
    game.mRollingStart.Set(false);
    game.mAiCatchUp.Set(true);
    game.mGhostBike.Set(false);
    game.mStoreReplay.Set(true);
    game.mMessages.mShowMap.Set(true);
    game.mMessages.mStartGridScoringMode.Set(true);
    SetEnum(game.mScoringMode, eScoringMode::ChampionshipFixedLength);
    SetEnum(game.mRaceEnd, eRaceEnd::Never);
}

void ResetPhases()
{
    sPhaseSettings& phases = gGameSettings.mPhases;
    for (BoolTweakVariable* phase :
         {&phases.mScenery, &phases.mDemoLap, &phases.mPreRaceCutScene, &phases.mStartingGrid, &phases.mUmbrellaGirls,
          &phases.mSpinCamera, &phases.mStartingLights, &phases.mPostRaceCutScene, &phases.mReplay})
        phase->Set(false);
}

void ResetMessages()
{
    sMessageSettings& overlays = gGameSettings.mMessages;
    SetEnum(overlays.mLeader, eMessageOption(1));
    SetEnum(overlays.mCrash, eMessageOption(4));
    SetEnum(overlays.mSplit, eMessageOption(0));
    SetEnum(overlays.mSection, eMessageOption(0));
    SetEnum(overlays.mFastestLap, eMessageOption(2));
    SetEnum(overlays.mWinner, eMessageOption(1));
}

void ResetBlock(PlayerGameData& block)
{
    block.mType.Set(block.mType.NextAllowed(int(eBikeType::Off)));
    block.mManualGears.Set(false);
    block.mPlayerNumber.SetClamped(-1);
    block.mGhosted.Set(false);
    block.mSimOffroad.SetClamped(0.0f);
    block.mSimHandling.SetClamped(0.0f);
    block.mSimCollision.SetClamped(0.0f);
    block.mCustomRider.Set(false);
    block.mCustomBike.Set(false);
    block.mCustomLook.Reset();
    block.mCustomBikeRecord.Reset();
    block.mCustomPersonalLogo.Reset();
}

bool IsUsed(const BuiltInRiderData* rider)
{
    return std::find(gSetup.mUsedRiders.begin(), gSetup.mUsedRiders.end(), rider) != gSetup.mUsedRiders.end();
}

bool GridPlaceTaken(int32_t place)
{
    for (int32_t slot = 0; slot < gSetup.mParticipants; ++slot)
        if (CompetitorBlock(slot).mPos.Value() == place)
            return true;
    return false;
}

// The riders in a random order seeded by the game's step count, as the menus' set-up has always drawn
// them; a set-up made at the same step draws the same order.
std::vector<const BuiltInRiderData*> ShuffledRiders(GameType type)
{
    std::vector<const BuiltInRiderData*> riders;
    for (const auto& rider : GameTables().mRiders)
        if (rider->mEnabled && rider->mType == type)
            riders.push_back(rider.get());
    uint64_t state = uint64_t(GameStepCount) + 925475u;
    for (size_t i = riders.size(); i > 1; --i)
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        std::swap(riders[i - 1], riders[size_t((state >> 33) % i)]);
    }
    return riders;
}

} // namespace

void ResetRaceSetup()
{
    ResetOptions();
    ResetPhases();
    for (int slot = 0; slot < kCompetitorSlots; ++slot)
        ResetBlock(CompetitorBlock(slot));
    gSetup = {};
    ResetMessages();
    for (int cheat = 0; cheat < kCheatCount; ++cheat)
        ChosenCheats()[eCheat(cheat)].Set(false);
    gGameSettings.mTestSettingsMode.Set(false);
}

void SetAISkill(float collision, float handling, float offroad)
{
    gSetup.mAssist[0] = collision * 0.5f;
    gSetup.mAssist[1] = handling * 0.5f;
    gSetup.mAssist[2] = offroad * 0.5f;
}

bool SetRaceTrackById(int32_t trackId, int32_t weather, bool mirrored, bool reversed)
{
    const char* key = TrackKey(trackId);
    if (!key)
        return false;
    gSetup.mAutotestRace = AutotestRunning();
    if (gSetup.mAutotestRace)
        RequestAutotestScreenshot();
    SetEnum(gGameSettings.mWeather, eWeather(weather));
    ChosenCheats()[eCheat::MirrorTrack].Set(mirrored);
    ChosenCheats()[eCheat::ReverseTrack].Set(reversed);
    return SetRaceTrack(key);
}

PlayerGameData* AddRaceParticipant(eBikeType type, const BuiltInRiderData* rider, int32_t gridPlace,
                                   const PlayerProfile* profile, int32_t port)
{
    if (gSetup.mParticipants >= kCompetitorSlots)
        return nullptr;
    PlayerGameData& block = CompetitorBlock(gSetup.mParticipants);
    block.mType.Set(block.mType.NextAllowed(int(type)));
    block.mPlayerNumber.SetClamped(profile ? port : -1);
    if (rider)
    {
        ApplyBuiltInRider(*rider, block);
        if (rider->mEnabled && !IsUsed(rider))
            gSetup.mUsedRiders.push_back(rider);
    }
    if (profile && port >= 0 && port < kPlayerPorts)
    {
        profile->ApplyToGameData(block, &PlayerBlock(port));
        SetBikeSetup(block, profile->mActiveSetup);
    }
    block.mPos.SetClamped(gridPlace);
    block.mWantedFinishPos.SetClamped(-1);
    const bool computer = type == eBikeType::Ai || type == eBikeType::AiNet;
    block.mSimCollision.SetClamped(computer ? 0.0f : gSetup.mAssist[0] * 0.01f);
    block.mSimHandling.SetClamped(computer ? 0.0f : gSetup.mAssist[1] * 0.01f);
    block.mSimOffroad.SetClamped(computer ? 0.0f : gSetup.mAssist[2] * 0.01f);
    block.mWetWeather.Set(gGameSettings.mWeather.Get() == eWeather::Rainy);
    if (rider)
        block.mBikeNumber.SetClamped(rider->mSave->mNumber);
    ++gSetup.mParticipants;
    return &block;
}

void AddRandomAIParticipants(GameType type, int32_t count, int32_t gridSize)
{
    const std::vector<const BuiltInRiderData*> riders = ShuffledRiders(type);
    int32_t place = 0;
    int32_t added = 0;
    for (const BuiltInRiderData* rider : riders)
    {
        if (added >= count)
            break;
        if (IsUsed(rider))
            continue;
        // A soak-test race fills the grid from the back.
        const auto gridPlace = [&] { return gSetup.mAutotestRace ? gridSize - place - 1 : place; };
        while (place < gridSize && GridPlaceTaken(gridPlace()))
            ++place;
        if (place >= gridSize)
            break;
        PlayerGameData* block = AddRaceParticipant(eBikeType::Ai, rider, gridPlace(), nullptr, -1);
        if (!block)
            break;
        FindSurname(*block, rider->mName.Text(), false);
        ++added;
    }
}

int32_t RaceParticipantCount()
{
    return gSetup.mParticipants;
}

bool AutotestRunning()
{
    const sAutotestSettings& autotest = gGameSettings.mAutotest;
    return autotest.mMemory.Value() || autotest.mFps.Value();
}

bool IsAutotestRace()
{
    return gSetup.mAutotestRace;
}

bool SetUpNextAutotestRace()
{
    sAutotestSettings& autotest = gGameSettings.mAutotest;
    WriteAutotestReport();
    AdvanceAutotest(autotest);
    const int32_t track = autotest.mTrack.Value();
    if (track >= sAutotestSettings::kTracks)
    {
        EndAutotest(autotest);
        return false;
    }
    ResetRaceSetup();
    if (!SetRaceTrackById(track, autotest.mWeather.Value()))
    {
        DebugPrintf("Soak test: track %d cannot be raced\n", track);
        EndAutotest(autotest);
        return false;
    }
    const bool street = track >= kFirstStreetTrack;
    const int32_t grid = street ? kStreetGrid : kCircuitGrid;
    AddRandomAIParticipants(street ? GameType::Extreme : GameType::Kv, grid, grid);
    DebugPrintf("Soak test: track %d (%s), weather %d, %d riders\n", track, TrackKey(track), autotest.mWeather.Value(),
                RaceParticipantCount());
    return true;
}
