#include "frontend/race_setup/race_setup.h"

#include "core/maths/random.h"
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
#include <string>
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
constexpr int32_t kAttractTracks = 18; ///< The championship's circuits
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

// The class's enabled riders in list order, and a random order of their indices seeded by the game's step
// count, as the menus' set-up has always drawn them; a set-up made at the same step draws the same order.
struct sRiderDraw
{
    std::vector<const BuiltInRiderData*> mRiders;
    std::vector<int32_t> mOrder;
};

sRiderDraw ShuffledRiders(GameType type)
{
    sRiderDraw draw;
    for (const auto& rider : GameTables().mRiders)
        if (rider->mEnabled && rider->mType == type)
            draw.mRiders.push_back(rider.get());
    for (int32_t i = 0; i < int32_t(draw.mRiders.size()); ++i)
        draw.mOrder.push_back(i);
    uint64_t state = uint64_t(GameStepCount) + 925475u;
    for (size_t i = draw.mOrder.size(); i > 1; --i)
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        std::swap(draw.mOrder[i - 1], draw.mOrder[size_t((state >> 33) % i)]);
    }
    return draw;
}

// Picks among the first riders of the random order once the grid has as many different bikes as it may
// load; it runs on from set-up to set-up.
cRandom gBikeLimitDraw;

// The attract sequence's demonstration races draw their tracks from their own sequence.
uint64_t gAttractSeed = 925475u;
int32_t gAttractRaces = 0;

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

PlayerGameData* AddRaceParticipantFromController(const BuiltInRiderData* rider, int32_t gridPlace, int32_t finishPlace,
                                                 eBikeType type)
{
    PlayerGameData* block = AddRaceParticipant(type, rider, gridPlace, nullptr, -1);
    if (!block)
        return nullptr;
    block->mWantedFinishPos.SetClamped(finishPlace);
    block->mSimCollision.SetClamped(0.0f);
    block->mSimHandling.SetClamped(0.0f);
    block->mSimOffroad.SetClamped(0.0f);
    if (rider)
        FindSurname(*block, rider->mName.Text(), false);
    return block;
}

int32_t AddAIParticipants(const sGridEntry* grid, int32_t entries, int32_t count, int32_t firstPlace, bool skip,
                          GameType type)
{
    const auto enabled = std::count_if(GameTables().mRiders.begin(), GameTables().mRiders.end(),
                                       [type](const auto& rider) { return rider->mEnabled && rider->mType == type; });
    count = std::min({count, entries, int32_t(enabled)});
    int32_t added = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        const int32_t place = skip && i >= firstPlace ? i + 1 : i;
        if (!AddRaceParticipantFromController(grid[i].mRider, place, grid[i].mFinishPlace, eBikeType::Ai))
            break;
        ++added;
    }
    return added;
}

void AddRandomAIParticipants(GameType type, int32_t count, int32_t gridSize)
{
    const sRiderDraw draw = ShuffledRiders(type);
    const int32_t riders = int32_t(draw.mOrder.size());
    count = std::min(count, riders);
    // The bikes the grid loads: the first block's, whether or not it races, and one per rider added
    // until "game/max_unique_ai_bikes" is reached.
    std::vector<std::string> bikes = {CompetitorBlock(0).mMeshName.Text()};
    const size_t bikeLimit = size_t(std::max(0, gGameSettings.mMaxUniqueAiBikes.Value()));
    int32_t place = 0;
    int32_t added = 0;
    for (int32_t k = 0; k < riders && added < count; ++k)
    {
        const int32_t index = draw.mOrder[size_t(k)];
        const BuiltInRiderData* rider = draw.mRiders[size_t(index)];
        if (IsUsed(rider))
            continue;
        // A soak-test race fills the grid from the back.
        const auto gridPlace = [&] { return gSetup.mAutotestRace ? gridSize - place - 1 : place; };
        while (place < gridSize && GridPlaceTaken(gridPlace()))
            ++place;
        if (place >= gridSize)
            break;
        // The finish place asked of the rider: its rank by the class's list among the riders drawn.
        int32_t finish = 0;
        for (int32_t j = 0; j < count; ++j)
            if (draw.mOrder[size_t(j)] < index)
                ++finish;
        const BuiltInRiderData* racer = rider;
        if (bikes.size() < bikeLimit)
        {
            const char* bike = rider->mBikeMesh.Text() ? rider->mBikeMesh.Text() : "";
            if (std::find(bikes.begin(), bikes.end(), bike) == bikes.end())
                bikes.emplace_back(bike);
        }
        else
        {
            // No other bike may be loaded: one of the riders already drawn races again, on a bike in use.
            const uint32_t state = gBikeLimitDraw.NextInt();
            const size_t position = size_t((uint64_t(state >> 15) * bikes.size()) >> 15);
            racer = draw.mRiders[size_t(draw.mOrder[std::min(position, size_t(riders - 1))])];
        }
        if (!AddRaceParticipantFromController(racer, gridPlace(), finish, eBikeType::Ai))
            break;
        ++added;
    }
}

void SetUpAttractRace()
{
    ResetRaceSetup();
    sGameSettings& game = gGameSettings;
    SetEnum(game.mAiDifficulty, eAiDifficulty::Hard);
    game.mPitLaneStart.Set(false);
    game.mRollingStart.Set(false);
    game.mGhostBike.Set(false);
    SetEnum(game.mMode, eGameMode::Demo);
    SetEnum(game.mRaceEnd, eRaceEnd::Never);
    game.mStoreReplay.Set(false);
    const int32_t track = FindTrackByIndex(int32_t(RandomNext(&gAttractSeed) % kAttractTracks), GameType::Kv);
    SetRaceTrackById(track, 0);
    sPhaseSettings& phases = game.mPhases;
    for (BoolTweakVariable* phase :
         {&phases.mScenery, &phases.mDemoLap, &phases.mPreRaceCutScene, &phases.mUmbrellaGirls, &phases.mSpinCamera,
          &phases.mPostRaceCutScene, &phases.mReplay})
        phase->Set(false);
    phases.mStartingGrid.Set(true);
    phases.mStartingLights.Set(true);
    ++gAttractRaces;
    const TrackData* data = GetTrackData(track);
    if (data && data->mTrackType != GameType::Kv)
        AddRandomAIParticipants(GameType::Extreme, kStreetGrid, kStreetGrid);
    else
        AddRandomAIParticipants(GameType::Kv, game.mMaxBikesAll.Value(), game.mMaxBikesAll.Value());
}

int32_t AttractRaceCount()
{
    return gAttractRaces;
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
