#include "screens/race_end/weekend_steps.h"

#include "screens/race_end/champ_standings_screen.h"
#include "screens/race_end/projected_times.h"
#include "screens/race_end/qualify_monitor_screen.h"
#include "screens/race_end/race_results_screen.h"
#include "screens/race_end/race_screen_set.h"

#include "game/race/race_standings.h"
#include "game/race/race_state.h"
#include "game/season/season_rewards.h"
#include "game/settings/game_settings.h"
#include "screens/framework/screen_stack.h"

#include "core/debug_output.h"

#include <algorithm>
#include <array>

namespace
{

// The competitor the running season put on a bike; Empty when it named none.
sSessionResult CompetitorOf(const cRaceBike& bike)
{
    const int block = bike.GameData().mSlot;
    if (block < 0 || block >= kCompetitorSlots)
        return {};
    return RunningSeason().mBlocks[block];
}

bool EveryBikeFinished(const cRace& race)
{
    for (int i = 0; i < race.mBikes.Count(); ++i)
        if (!race.mBikes.Bike(i).HasFinishedRace())
            return false;
    return true;
}

// The career's own rewards of a race the player rode to its end.
void RewardCareerRace(PlayerProfile& profile, const ChampionshipState& record, int place)
{
    const sRunningSeason& running = RunningSeason();
    const int round = std::clamp(int(record.mCurrentRound), 0, kChampionshipRounds - 1);
    profile.mPendingCredits += RaceMoney(running.mKind, record.mDifficulty, place);
    AddRaceCredits(profile.mCareerCredits, place, RoundIsRainy(record, round));
    std::array<bool, kStandingsEntries> takesPart{};
    std::array<float, kStandingsEntries> ratings{};
    std::array<float, kStandingsEntries> changes{};
    if (RatingInputs(record, round, running.mProfileSlot, profile.mRating, takesPart, ratings) >= 0)
    {
        ComputeEloChanges(takesPart, ratings, changes);
        profile.mRating = std::max(profile.mRating + changes[size_t(place)], 0.0f);
        profile.mBestRating = std::max(profile.mBestRating, profile.mRating);
        SetRatingCredits(profile.mCareerCredits, profile.mBestRating);
    }
}

} // namespace

int SeasonRaceResults(const cRace& race, std::span<sSessionResult, kStandingsEntries> out)
{
    sRaceStandings standings;
    BuildRaceStandings(race.mBikes, standings);
    int count = 0;
    for (int i = 0; i < standings.mCount && count < kStandingsEntries; ++i)
    {
        const cRaceBike* bike = standings.mEntries[size_t(i)].mBike;
        if (!bike || !bike->HasFinishedRace())
            continue;
        sSessionResult result = CompetitorOf(*bike);
        if (result.mKind == eStandingsKind::Empty)
            continue;
        result.mTime = std::max(bike->mProgress.mRaceTime, 0);
        result.mLapped = int((standings.mEntries[size_t(i)].mFinishingWord & kLapsBehindMask) >> kLapsBehindShift);
        out[size_t(count++)] = result;
    }
    return count;
}

int SeasonQualifyingResults(const cRace& race, std::span<sSessionResult, kStandingsEntries> out)
{
    int count = 0;
    for (int i = 0; i < race.mBikes.Count() && count < kStandingsEntries; ++i)
    {
        const cRaceBike& bike = race.mBikes.Bike(i);
        sSessionResult result = CompetitorOf(bike);
        if (result.mKind == eStandingsKind::Empty || bike.mProgress.mLaps.mBestLap <= 0)
            continue;
        result.mTime = bike.mProgress.mLaps.mBestLap;
        out[size_t(count++)] = result;
    }
    return count;
}

bool AwardSeasonRace(const cRace& race)
{
    ChampionshipState* record = RunningSeasonRecord();
    PlayerProfile* profile = RunningSeasonProfile();
    const sRunningSeason& running = RunningSeason();
    if (!record || !profile || running.mSession != eSeasonSession::Race)
        return false;
    const int round = std::clamp(int(record->mCurrentRound), 0, kChampionshipRounds - 1);
    if (record->mFinished || (record->mFields.mPointsAwardedBits & (1u << round)))
        return false;
    std::array<sSessionResult, kStandingsEntries> results{};
    const int count = SeasonRaceResults(race, results);
    RecordRaceAndAward(*record, std::span(results.data(), size_t(count)), running.mProfileSlot);
    const int place = PlaceInTable(record->mRounds[round].mRace, eStandingsKind::Profile, running.mProfileSlot);
    if (running.mKind != eSeasonKind::Championship && place >= 0)
        RewardCareerRace(*profile, *record, place);
    const StandingsEntry& winner = record->mRounds[round].mRace[0];
    DebugPrintf("Season: round %d awarded, the player %s with %d points, the winner with %d\n", round + 1,
                place >= 0 ? "classified" : "not classified",
                StandingsPoints(*record, round, eStandingsKind::Profile, running.mProfileSlot),
                StandingsPoints(*record, round, winner.mKind, winner.mCompetitor));
    return true;
}

bool ApplySeasonQualifying(const cRace& race)
{
    ChampionshipState* record = RunningSeasonRecord();
    PlayerProfile* profile = RunningSeasonProfile();
    const sRunningSeason& running = RunningSeason();
    if (!record || !profile || running.mSession != eSeasonSession::Qualifying || record->mFinished ||
        CurrentStage(*record) >= eSeasonStage::Race)
        return false;
    std::array<sSessionResult, kStandingsEntries> results{};
    const int count = SeasonQualifyingResults(race, results);
    ApplyQualifying(*record, std::span(results.data(), size_t(count)), running.mProfileSlot,
                    ReferenceLap(race.mTrackId));
    const int round = std::clamp(int(record->mCurrentRound), 0, kChampionshipRounds - 1);
    const int place = PlaceInTable(record->mRounds[round].mQualifying, eStandingsKind::Profile, running.mProfileSlot);
    // Only a lap the player set earns the qualifying reward.
    if (place >= 0 && record->mRounds[round].mQualifying[place].mPoints > 0.0f)
        profile->mPendingCredits += QualifyingMoney(running.mKind, record->mDifficulty, place);
    DebugPrintf("Season: qualifying of round %d taken, the player %d\n", round + 1, place + 1);
    return true;
}

void QuitSeasonSession(const cRace* race)
{
    MarkRunningRaceQuit();
    if (race)
        ApplySeasonQualifying(*race);
}

void ShowQualifyMonitorOrEnd()
{
    if (IsScreenShown(QualifyMonitor()))
        EndRaceSessionNow();
    else
        ShowQualifyMonitor();
}

void ShowSessionEndScreens()
{
    switch (gGameSettings.Mode())
    {
    case eGameMode::KvQualify:
    case eGameMode::ExQualify: ShowQualifyMonitorOrEnd(); break;
    case eGameMode::KvRace:
    case eGameMode::ExRace: ShowRaceResults(&RaceResultsCallback); break;
    default: break;
    }
}

void RaceResultsCallback(sScreenData&, int32_t)
{
    cRace* race = CurrentRace();
    const bool everyoneFinished = race && EveryBikeFinished(*race);
    if (race)
    {
        ProjectUnfinishedRaceTimes(*race);
        AwardSeasonRace(*race);
    }
    if (RunningSeason().mSession != eSeasonSession::Race || !RunningSeasonRecord())
        EndRaceSessionNow();
    else if (everyoneFinished)
        ShowChampStandings(&EndRaceSession);
    else
        ShowRaceResults(&RaceResultsAgainCallback);
}

void RaceResultsAgainCallback(sScreenData&, int32_t)
{
    ShowChampStandings(&EndRaceSession);
}
