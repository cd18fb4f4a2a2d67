#include "net/screens/session_race_start.h"

#include <algorithm>
#include <vector>

#include "core/debug_output.h"
#include "data/game_tables.h"
#include "data/player_game_data.h"
#include "data/player_profile.h"
#include "data/unlocks.h"
#include "frontend/race_setup/race_setup.h"
#include "game/flow/game_state.h"
#include "game/settings/career_settings.h"
#include "game/settings/game_settings.h"
#include "net/game/game_worker.h"
#include "net/game/net_game.h"
#include "net/game/net_modes.h"
#include "net/screens/lobby_options.h"
#include "net/screens/split_screen_race.h"
#include "race/custom_livery/custom_participant.h"
#include "screens/framework/busy_screens.h"
#include "screens/framework/screen_stack.h"
#include "screens/front_end/local_players.h"
#include "screens/front_end/race_options_screen.h"

namespace
{
using namespace NetGame;

constexpr int32_t kStreetGrid = 16;
constexpr int32_t kStandInDifficulty = 3;

/// Any mode with an open session: the local network, the internet or split screen.
cNetBase* SessionMode()
{
    cNetGame* game = cNetGame::Get();
    cNetBase* mode = game ? game->CurrentMode() : nullptr;
    if (!mode || !mode->Session().mActive || !mode->LocalPeer())
        return nullptr;
    return mode;
}

cNetBase* MachineMode()
{
    cNetBase* mode = SessionMode();
    return mode && mode->Mode() != eNetMode::Splitscreen ? mode : nullptr;
}

eGameMode RaceModeOf(eNetMode mode)
{
    switch (mode)
    {
    case eNetMode::Lan: return eGameMode::Lan;
    case eNetMode::Splitscreen: return eGameMode::SplitScreen;
    default: return eGameMode::Live;
    }
}

void LoadRace(sScreenData&, int32_t)
{
    const sGameStates& states = GameStates();
    DebugPrintf("Starting the session's race %u\n", cNetGame::Get()->Race().mRaceNumber);
    BeginLoading(states.mLoadRace, states.mRaceUpdate, states.mRaceDraw);
}

// A machine on the spectator list watches; one that races a participant is a racer; any other is not
// in this race.
// The list itself stays with the host: a client knows its own part by its peer's flag.
eRole RoleInRace(const sSessionRace& table, const cNetPeer& local)
{
    const uint16_t me = local.mNetId;
    if (table.IsSpectator(me) || local.mFlag != 0)
        return eRole::Spectator;
    for (int32_t i = 0; i < table.mParticipantCount; ++i)
        if (!table.mParticipants[i].mIsAI && MachineOf(table.mParticipants[i].mOwnerId) == me)
            return eRole::Racer;
    return eRole::Watching;
}

// The grid every machine builds alike from the table: participant i on grid place i, this machine's own
// players on their ports, the computer riding what this machine simulates and following the rest.
bool SetUpGrid(cNetBase& mode)
{
    const sSessionRace& table = cNetGame::Get()->Race();
    const RaceOptions& options = table.mOptions;
    if (options.mScheduleCount == 0 || options.mScheduleCursor >= options.mScheduleCount)
        return false;
    const ScheduleEntry entry = options.mSchedule[options.mScheduleCursor];
    const int32_t track = ScheduleEntryTrack(entry);
    const TrackData* record = GetTrackData(track);
    if (!record)
        return false;

    ResetRaceSetup();
    // Difficulty 0 races no computer riders; those that stand in for a player who left ride at Hard.
    const int32_t difficulty = options.mAiDifficulty == 0 ? kStandInDifficulty : options.mAiDifficulty;
    ApplySessionRaceSettings(RaceModeOf(mode.Mode()), difficulty, options.mLaps, track, options.mAiSkill);
    // The game type's collisions: 1 rides through the others, 2 keeps collisions but no one rides backwards.
    gGameSettings.mNoCollisions.Set(options.mCollisions == 1);
    gGameSettings.mNoBackwardRiders.Set(options.mCollisions == 2);
    // The scenery holds a race between machines at the waiting screen until every machine is ready for the
    // lights; split screen has no one to wait for.
    gGameSettings.mPhases.mScenery.Set(mode.Mode() != eNetMode::Splitscreen);
    const bool street = record->mTrackType == GameType::Extreme;
    if (!SetRaceTrackById(track, street ? 0 : ScheduleEntryOption(entry), ScheduleEntryFlagB(entry), (entry & 1) != 0))
        return false;

    const uint16_t me = mode.LocalPeer()->mNetId;
    mode.LocalPeer()->mRole = RoleInRace(table, *mode.LocalPeer());
    for (int32_t i = 0; i < table.mParticipantCount; ++i)
    {
        const sParticipant& p = table.mParticipants[i];
        const BuiltInRiderData* rider = p.mInfo.mRider >= 0 ? GetBuiltInRiderData(p.mInfo.mRider) : nullptr;
        const bool simulatedHere = p.mControllerId != 0 && MachineOf(p.mControllerId) == me;
        if (p.mIsAI)
        {
            AddRaceParticipant(simulatedHere ? eBikeType::Ai : eBikeType::AiNet, rider, i, nullptr, -1);
            continue;
        }
        const int32_t order = p.mOwnerId & 3;
        if (MachineOf(p.mOwnerId) == me && order < LocalPlayers::OrderCount())
        {
            const int32_t port = LocalPlayers::OrderPort(order);
            PlayerGameData* block = AddRaceParticipant(eBikeType::Human, rider, i, &GetPlayerProfile(port), port);
            // The other machines see the rider whose block it takes: the packet carries no rider look. Split
            // screen has no other machine, so the rider rides with the experience it bought, as in a quick race.
            if (block && RidesOwnNetworkRider(port))
            {
                ApplyCustomRider(*block, GetPlayerProfile(port), street);
                if (mode.Mode() == eNetMode::Splitscreen)
                    ApplyCustomRiderExperience(*block, GetPlayerProfile(port));
            }
        }
        else
        {
            PlayerGameData* block = AddRaceParticipant(eBikeType::HumanNet, rider, i, nullptr, -1);
            // A player on the rider he created has no built-in rider to be named after: the race names him as
            // the lobby does.
            const cNetPeer* peer = rider ? nullptr : mode.FindPeer(MachineOf(p.mOwnerId));
            if (block && peer)
                FindSurname(*block, peer->Player(p.mOwnerId & 3).mName.Text(), false);
        }
    }
    return true;
}
} // namespace

bool SetUpSessionRace()
{
    cNetBase* mode = SessionMode();
    return mode && SetUpGrid(*mode);
}

bool MachineSessionHosted()
{
    cNetBase* mode = MachineMode();
    return mode && mode->Session().mHost;
}

namespace
{
/// The schedule's entry at the cursor names a track; when it does not, the host's quick-race track.
bool EnsureSessionTrack(const sModeRaceSettings& choice, int32_t port, RaceOptions& options)
{
    if (options.mScheduleCursor < options.mScheduleCount &&
        GetTrackData(ScheduleEntryTrack(options.mSchedule[options.mScheduleCursor])))
        return true;
    const int32_t track = ValidTrackForType(GetPlayerProfile(port), choice.Track(), int(choice.Type()));
    const TrackData* chosen = GetTrackData(track);
    if (!chosen)
        return false;
    const bool street = chosen->mTrackType == GameType::Extreme;
    options.mScheduleCount = 1;
    options.mScheduleCursor = 0;
    options.mSchedule[0] =
        MakeScheduleEntry(track, street ? 0 : choice.mWeather, (choice.Flips() & 1) != 0, (choice.Flips() & 2) != 0);
    return true;
}

/// A start fills in a track the schedule lacks from the host's quick-race choice.
bool EnsureHostsTrack()
{
    cNetGame* game = cNetGame::Get();
    if (!game)
        return false;
    const int32_t first = LocalPlayers::OrderPort(0);
    ReadQuickRaceRecord(first);
    return EnsureSessionTrack(QuickRaceRecord(first), first, game->Race().mOptions);
}
} // namespace

void StartHostedSessionRace()
{
    cNetBase* mode = SessionMode();
    // The game type's laps and computer riders stay as the host set them.
    if (!mode || !mode->Session().mHost || !EnsureHostsTrack())
        return;
    cNetGame& game = *cNetGame::Get();
    const RaceOptions& options = game.Race().mOptions;
    const TrackData* record = GetTrackData(ScheduleEntryTrack(options.mSchedule[options.mScheduleCursor]));
    const bool street = record->mTrackType == GameType::Extreme;
    std::vector<int32_t> riders;
    const auto& all = GameTables().mRiders;
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i]->mEnabled && all[i]->mType == record->mTrackType)
            riders.push_back(int32_t(i));
    const int32_t size =
        street ? std::min(gGameSettings.mMaxBikesAll.Value(), kStreetGrid) : gGameSettings.mMaxBikesAll.Value();
    game.Worker().StartSessionRace(size, riders.data(), int32_t(riders.size()));
    EnterSessionRaceHere();
}

void EnterSessionRaceHere()
{
    cNetBase* mode = SessionMode();
    if (!mode)
        return;
    sSessionRace& table = cNetGame::Get()->Race();
    table.mAcknowledgedRaceNumber = table.mRaceNumber;
    if (!SetUpGrid(*mode))
    {
        DebugPrintf("The session's race %u names no track of this game\n", table.mRaceNumber);
        return;
    }
    ShowScreen(SharedGoAwayScreen(), &LoadRace, sGoAwayData{}, -1, ScreenLayer::kOwn, true, false);
}
