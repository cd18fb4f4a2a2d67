#include "screens/career/season_sessions.h"

#include "screens/framework/busy_screens.h"
#include "screens/framework/screen_stack.h"

#include "data/game_tables.h"
#include "data/profile_slots.h"
#include "data/unlocks.h"
#include "frontend/menu/menu_sounds.h"
#include "frontend/race_setup/race_setup.h"
#include "game/flow/game_state.h"
#include "game/season/season_garage.h"
#include "game/settings/career_settings.h"
#include "game/settings/game_settings.h"
#include "race/custom_livery/custom_participant.h"
#include "scripting/records/records.h"

#include "core/debug_output.h"

#include <algorithm>
#include <array>

namespace
{

template <typename E>
void SetEnum(Kv2EnumTweakVariable<E>& variable, E value)
{
    variable.Set(variable.NextAllowed(int(value)));
}

// The realism base of the season's level for the player's assistance; no bonus.
void SeasonLevelAISkill(int level)
{
    const float base = level >= 0 && level < 4 ? gCareerSettings.mRealism.mBase[level + 1].Value() : 0.0f;
    SetAISkill(base, base, base);
}

eGameMode SessionMode(eSeasonSession session, GameType type)
{
    const bool street = type == GameType::Extreme;
    switch (session)
    {
    case eSeasonSession::Qualifying: return street ? eGameMode::ExQualify : eGameMode::KvQualify;
    case eSeasonSession::Race: return street ? eGameMode::ExRace : eGameMode::KvRace;
    default: return eGameMode::Practice;
    }
}

void SetSessionRules(const sSeasonSessionStart& start, int trackId)
{
    sGameSettings& game = gGameSettings;
    sPhaseSettings& phases = game.mPhases;
    sMessageSettings& messages = game.mMessages;
    game.mStoreReplay.Set(start.mSession == eSeasonSession::Race);
    game.mPitLaneStart.Set(start.mSession == eSeasonSession::Practice);
    game.mRollingStart.Set(start.mSession == eSeasonSession::Qualifying);
    messages.mStartGridScoringMode.Set(false);
    phases.mDemoLap.Set(start.mSession == eSeasonSession::Practice);
    phases.mScenery.Set(start.mSession != eSeasonSession::Practice);
    phases.mStartingGrid.Set(false);
    phases.mUmbrellaGirls.Set(false);
    phases.mStartingLights.Set(start.mSession == eSeasonSession::Race);
    phases.mReplay.Set(start.mSession == eSeasonSession::Race);
    phases.mSpinCamera.Set(start.mSession == eSeasonSession::Race && start.mKind == eSeasonKind::CareerEx);
    // The championship class has its garage and grid scenes; the street season has none.
    const bool scenes = start.mKind != eSeasonKind::CareerEx;
    phases.mPreRaceCutScene.Set(scenes);
    phases.mPostRaceCutScene.Set(scenes);
    switch (start.mSession)
    {
    case eSeasonSession::Qualifying:
        SetEnum(game.mRaceEnd, eRaceEnd::TimeLimit);
        SetEnum(game.mScoringMode, eScoringMode::Championship);
        game.mTimeLimit.SetClamped(std::max(start.mQualifyingMinutes, 1) * 60);
        SetEnum(messages.mSplit, eMessageOption(2));
        break;
    case eSeasonSession::Race:
        SetEnum(game.mRaceEnd, eRaceEnd::LapCount);
        SetEnum(game.mScoringMode, eScoringMode::ChampionshipFixedLength);
        game.mNumLaps.SetClamped(SeasonRaceLaps(start.mLapsChoice, trackId));
        SetEnum(messages.mLeader, eMessageOption(0));
        SetEnum(messages.mSplit, eMessageOption(2));
        SetEnum(messages.mCrash, eMessageOption(5));
        break;
    default:
        SetEnum(game.mRaceEnd, eRaceEnd::Never);
        SetEnum(game.mScoringMode, eScoringMode::None);
        game.mAiCatchUp.Set(false);
        SetEnum(messages.mLeader, eMessageOption(0));
        SetEnum(messages.mSplit, eMessageOption(0));
        SetEnum(messages.mCrash, eMessageOption(0));
        break;
    }
}

// The starting order: the round's grid for the race, else the player first and the field by strength.
int SessionOrder(const ChampionshipState& record, const sSeasonSessionStart& start,
                 std::array<sSessionResult, kStandingsEntries>& order)
{
    const int round = std::clamp(int(record.mCurrentRound), 0, kChampionshipRounds - 1);
    if (start.mSession == eSeasonSession::Race)
        return BuildGrid(record, round, start.mProfileSlot, order);
    int count = 0;
    order[size_t(count++)] = {eStandingsKind::Profile, start.mProfileSlot, -1, 0};
    std::array<int, kSeasonFieldRiders> ranks{};
    const int field = StrengthOrder(record, ranks);
    for (int rank = 0; rank < field; ++rank)
        order[size_t(count++)] = {eStandingsKind::BuiltIn, record.mFields.mField[ranks[size_t(rank)]].mRider, -1, 0};
    return count;
}

// The built-in rider whose bike is the model of the career season's bike: his machine carries the
// player's own rider and livery. The first rider of the class when no rider rides that model.
const BuiltInRiderData* CareerBikeRider(const PlayerProfile& profile, eSeasonKind kind)
{
    const int season = kind == eSeasonKind::CareerEx ? 1 : 0;
    const sSeasonRecord& record = profile.mSeasons[season];
    const BikeLiveryData* livery = GetBikeLiveryData(GarageLivery(record, record.mBike));
    const GameType type = SeasonGameType(kind);
    const BuiltInRiderData* first = nullptr;
    for (int r = 0; r < kBuiltInRiderCount; ++r)
    {
        const BuiltInRiderData* rider = GetBuiltInRiderData(r);
        if (!rider || rider->mType != type)
            continue;
        if (!first)
            first = rider;
        if (livery && rider->mSave && rider->mSave->mBikeModel.mIndex == livery->mModel.mIndex)
            return rider;
    }
    return first;
}

// The career's own rider on the season's bike, with the experience his credits bought.
void ApplyCareerRider(PlayerGameData& block, const PlayerProfile& profile, eSeasonKind kind)
{
    ApplyCustomRider(block, profile, kind == eSeasonKind::CareerEx);
    ApplyCustomRiderExperience(block, profile);
}

} // namespace

int SeasonRaceLaps(int lapsChoice, int32_t trackId)
{
    const TrackData* track = GetTrackData(trackId);
    return SessionLengthForSetting(lapsChoice, track ? track->mRealLaps : 3);
}

bool StartSeasonSession(const sSeasonSessionStart& start)
{
    if (start.mProfileSlot < 0 || start.mProfileSlot >= kMaxLocalPlayers ||
        GetProfileSlot(start.mProfileSlot).mState == eSlotState::Empty)
        return false;
    PlayerProfile& profile = GetProfileSlot(start.mProfileSlot).mProfile;
    ChampionshipState& record = SeasonRecordOf(profile, start.mKind);
    const GameType type = SeasonGameType(start.mKind);
    const int round = std::clamp(int(record.mCurrentRound), 0, kChampionshipRounds - 1);
    const int trackId = RoundTrackId(type, round);
    if (trackId == kNoTrack)
        return false;
    if (start.mSession == eSeasonSession::Race)
        EnsureQualifying(record, start.mProfileSlot, ReferenceLap(trackId));

    ResetRaceSetup();
    SeasonLevelAISkill(record.mDifficulty);
    SetRaceTrackById(trackId, record.mWeather[round]);
    SetEnum(gGameSettings.mMode, SessionMode(start.mSession, type));
    gGameSettings.mAiDifficulty.Set(gGameSettings.mAiDifficulty.NextAllowed(record.mDifficulty + 1));
    SetSessionRules(start, trackId);

    sRunningSeason& running = RunningSeason();
    running = sRunningSeason{};
    running.mActive = true;
    running.mKind = start.mKind;
    running.mProfileSlot = start.mProfileSlot;
    running.mSession = start.mSession;
    std::array<sSessionResult, kStandingsEntries> order{};
    const int count = std::min(SessionOrder(record, start, order), kCompetitorSlots);
    // The player first, on his place in the session's order; the field then fills the other places in that
    // order, each rider aiming for his strength's place.
    const auto player = std::find_if(order.begin(), order.begin() + count,
                                     [](const sSessionResult& who) { return who.mKind == eStandingsKind::Profile; });
    const int playerPlace = player == order.begin() + count ? -1 : int(player - order.begin());
    int playerSlot = -1;
    if (playerPlace >= 0)
    {
        const bool career = start.mKind != eSeasonKind::Championship;
        const BuiltInRiderData* rider = career ? CareerBikeRider(profile, start.mKind) : start.mRider;
        PlayerGameData* block = AddRaceParticipant(eBikeType::Human, rider, playerPlace, &profile, start.mPort);
        if (!block)
            return false;
        playerSlot = block->mSlot;
        if (career)
            ApplyCareerRider(*block, profile, start.mKind);
        running.mBlocks[block->mSlot] = *player;
    }
    std::array<sGridEntry, kStandingsEntries> grid{};
    std::array<sSessionResult, kStandingsEntries> field{};
    int entries = 0;
    for (int place = 0; place < count; ++place)
        if (place != playerPlace)
        {
            field[size_t(entries)] = order[size_t(place)];
            grid[size_t(entries++)] = {GetBuiltInRiderData(order[size_t(place)].mCompetitor),
                                       FieldRank(record, order[size_t(place)].mCompetitor)};
        }
    const int first = RaceParticipantCount();
    const int added =
        AddAIParticipants(grid.data(), entries, entries, std::max(playerPlace, 0), playerPlace >= 0, type);
    for (int i = 0; i < added; ++i)
        running.mBlocks[first + i] = field[size_t(i)];
    DebugPrintf("Season: session %d of round %d at %s, %d riders, the player in slot %d\n", int(start.mSession),
                round + 1, TrackKey(trackId), count, playerSlot);
    return true;
}

void LaunchSeasonSession(eMenuState state)
{
    if (MenuSoundPending())
    {
        PlayMenuSound(eMenuSound::Accept);
        ClearMenuSoundPending();
    }
    SetMenuState(state);
    ShowScreen(
        SharedGoAwayScreen(),
        [](sScreenData&, int32_t) {
            const sGameStates& states = GameStates();
            BeginLoading(states.mLoadRace, states.mRaceUpdate, states.mRaceDraw);
        },
        sGoAwayData{}, -1, ScreenLayer::kOwn, true, false);
}
