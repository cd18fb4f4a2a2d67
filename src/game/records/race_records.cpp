#include "game/records/race_records.h"

#include "game/race/race_state.h"
#include "game/replay/replay_files.h"

#include "data/profile_slots.h"
#include "data/settings_block.h"
#include "data/unlock_goals.h"
#include "game/settings/game_settings.h"

#include "core/debug_output.h"

#include <cstdio>

namespace
{

bool IsRaceMode(eGameMode mode)
{
    return mode == eGameMode::QuickRace || mode == eGameMode::KvRace || mode == eGameMode::ExRace;
}

bool IsQualifying(eGameMode mode)
{
    return mode == eGameMode::KvQualify || mode == eGameMode::ExQualify;
}

// The profile slot of a human bike, or null.
ProfileSlot* SlotOf(const cRaceBike& bike)
{
    if (bike.Type() != eBikeType::Human)
        return nullptr;
    const int port = bike.GameData().PlayerPort();
    if (port < 0 || port >= kMaxLocalPlayers || GetProfileSlot(port).mState == eSlotState::Empty)
        return nullptr;
    return &GetProfileSlot(port);
}

bool ValidTrack(const cRace& race)
{
    return race.mTrackId >= 0 && race.mTrackId < kTrackCount;
}

int32_t FastestLap(const cRace& race)
{
    int32_t fastest = kNoTime;
    for (int i = 0; i < race.mBikes.Count(); ++i)
    {
        const int32_t lap = race.mBikes.Bike(i).mProgress.mLaps.mBestLap;
        if (lap > 0 && (fastest == kNoTime || lap < fastest))
            fastest = lap;
    }
    return fastest;
}

const cRaceBike* Leader(const cRace& race)
{
    for (int i = 0; i < race.mBikes.Count(); ++i)
        if (race.mBikes.Bike(i).mProgress.mPosition == 0)
            return &race.mBikes.Bike(i);
    return nullptr;
}

template <size_t N>
void AppendF(std::string& out, const char (&format)[N], auto... args)
{
    char text[512];
    std::snprintf(text, sizeof text, format, args...);
    out += text;
}

} // namespace

void RecordSessionResults(const cRace& race)
{
    const eGameMode mode = gGameSettings.Mode();
    if (mode == eGameMode::SplitScreen || mode == eGameMode::Lan || mode == eGameMode::Live)
        return;
    const cRaceBike* leader = Leader(race);
    for (int s = 0; s < kMaxLocalPlayers; ++s)
    {
        bool rode = false;
        for (int i = 0; i < race.mBikes.Count(); ++i)
            rode = rode || SlotOf(race.mBikes.Bike(i)) == &GetProfileSlot(s);
        if (!rode)
            continue;
        PlayerProfile& profile = GetProfileSlot(s).mProfile;
        ClearRiderResultEntries(profile.mLastResults);
        profile.mLastResultTrack = ValidTrack(race) ? race.mTrackId : -1;
        profile.mLastResultMode = int32_t(mode);
        for (int i = 0; i < race.mBikes.Count(); ++i)
        {
            const cRaceBike& bike = race.mBikes.Bike(i);
            // A ghost rides a lap kept from before: it is no rider of this session.
            if (bike.Type() == eBikeType::Ghost)
                continue;
            const sRaceProgress& progress = bike.mProgress;
            const int32_t time = IsQualifying(mode) ? progress.mLaps.mBestLap : progress.mRaceTime;
            const bool listed = IsQualifying(mode) ? time > 0 : bike.HasFinishedRace();
            const int place = progress.mPosition;
            if (!listed || place < 0 || place >= kStandingsEntries)
                continue;
            StandingsEntry& entry = profile.mLastResults[place];
            const ProfileSlot* owner = SlotOf(bike);
            entry.Set(owner ? eStandingsKind::Profile : eStandingsKind::BuiltIn,
                      owner ? bike.GameData().PlayerPort() : bike.GameData().mSlot, float(time));
            entry.mIndex = int16_t(bike.GameData().mSlot);
            entry.mLapped = int16_t(leader && !IsQualifying(mode) ? LapsBehind(leader->mProgress, progress) : 0);
        }
    }
}

void UpdateProfileRaceCounters(const cRace& race)
{
    const eGameMode mode = gGameSettings.Mode();
    const bool counts = IsRaceMode(mode) || mode == eGameMode::SplitScreen || mode == eGameMode::Lan;
    const int32_t fastest = FastestLap(race);
    for (int i = 0; i < race.mBikes.Count(); ++i)
    {
        const cRaceBike& bike = race.mBikes.Bike(i);
        ProfileSlot* slot = SlotOf(bike);
        if (!slot)
            continue;
        PlayerProfile& profile = slot->mProfile;
        const bool finished = bike.HasFinishedRace();
        const int place = bike.mProgress.mPosition;
        ++profile.mRacesStarted;
        if (finished)
            ++profile.mRacesFinished;
        else
            ++profile.mRacesLeftEarly;
        if (race.mBikes.Count() > 1 && fastest != kNoTime && bike.mProgress.mLaps.mBestLap == fastest)
            ++profile.mFastestLaps;
        if (mode == eGameMode::Live)
        {
            ++profile.mOnlineRaces;
            if (finished && place == 0)
            {
                ++profile.mOnlineWins;
                ++profile.mRacesWon;
            }
        }
        else if (counts && finished)
        {
            if (place == 0)
                ++profile.mRacesWon;
            if (place <= 2)
                ++profile.mPodiums;
        }
    }
}

void UpdateProfileTrackRecords(const cRace& race)
{
    if (!ValidTrack(race))
        return;
    const int track = race.mTrackId;
    const eGameMode mode = gGameSettings.Mode();
    for (int i = 0; i < race.mBikes.Count(); ++i)
    {
        const cRaceBike& bike = race.mBikes.Bike(i);
        ProfileSlot* slot = SlotOf(bike);
        if (!slot)
            continue;
        PlayerProfile& profile = slot->mProfile;
        const int32_t lap = bike.mProgress.mLaps.mBestLap;
        if (lap > 0)
        {
            TrackTimeEntry& best = profile.mTrackTimes[track];
            if (best.mTime < 1 || lap < best.mTime)
            {
                best.mTime = lap;
                best.mPending = 1;
                // A guest's lap enters the machine's table under the guest's name too: only his profile
                // is never written.
                GetGameSettingsBlock().EnterBestTime(track, profile.mName, lap);
            }
            if (mode == eGameMode::TimeTrial &&
                (profile.mTimeTrialBest[track] < 1 || lap < profile.mTimeTrialBest[track]))
                profile.mTimeTrialBest[track] = lap;
        }
        if (IsRaceMode(mode) && bike.HasFinishedRace())
        {
            const int place = bike.mProgress.mPosition + 1;
            if (place >= 1 && place <= kStandingsEntries &&
                (profile.mBestPlace[track] == 0 || place < profile.mBestPlace[track]))
                profile.mBestPlace[track] = uint8_t(place);
            if (place == 1)
                ++profile.mTrackWins[track];
        }
    }
}

void RecordRaceInProfiles(const cRace& race)
{
    // A saved replay watched again is not a race the players rode.
    if (IsWatchingSavedReplay())
        return;
    SaveBestLapGhost();
    RecordSessionResults(race);
    UpdateProfileRaceCounters(race);
    UpdateProfileTrackRecords(race);
    char announcement[kGoalTextSize];
    CheckUnlockGoals(false, announcement);
    SaveChangedProfiles(nullptr, nullptr);
}

std::string ProfileReportJson()
{
    std::string out = "{\"profiles\": [";
    bool first = true;
    for (int s = 0; s < kMaxLocalPlayers; ++s)
    {
        const ProfileSlot& slot = GetProfileSlot(s);
        if (slot.mState == eSlotState::Empty)
            continue;
        const PlayerProfile& p = slot.mProfile;
        AppendF(out,
                "%s\n  {\"slot\": %d, \"name\": \"%s\", \"guest\": %s, \"started\": %d, \"finished\": %d, "
                "\"wins\": %d, \"podiums\": %d, \"left_early\": %d, \"best_laps\": {",
                first ? "" : ",", s, p.mName, slot.mGuest ? "true" : "false", p.mRacesStarted, p.mRacesFinished,
                p.mRacesWon, p.mPodiums, p.mRacesLeftEarly);
        first = false;
        bool firstTrack = true;
        for (int t = 0; t < kTrackCount; ++t)
            if (p.mTrackTimes[t].mTime > 0 || p.mAchievements[t] || p.mBestPlace[t])
            {
                AppendF(out, "%s\"%d\": {\"lap\": %d, \"time_trial\": %d, \"best_place\": %d, \"achievements\": %u}",
                        firstTrack ? "" : ", ", t, p.mTrackTimes[t].mTime, p.mTimeTrialBest[t], int(p.mBestPlace[t]),
                        p.mAchievements[t]);
                firstTrack = false;
            }
        AppendF(out, "}, \"last_results_track\": %d, \"last_results\": [", p.mLastResultTrack);
        bool firstEntry = true;
        for (const StandingsEntry& entry : p.mLastResults)
            if (entry.mKind != eStandingsKind::Empty)
            {
                AppendF(out, "%s[%d, %d, %d]", firstEntry ? "" : ", ", int(entry.mKind), int(entry.mCompetitor),
                        int(entry.mPoints));
                firstEntry = false;
            }
        out += "]}";
    }
    out += "],\n \"best_times\": {";
    const GameSettings& settings = GetGameSettingsBlock();
    bool firstTrack = true;
    for (int t = 0; t < kBestTimeTracks; ++t)
    {
        if (settings.mBestTimes[t][0].mTime < 1)
            continue;
        AppendF(out, "%s\"%d\": [", firstTrack ? "" : ", ", t);
        firstTrack = false;
        for (int e = 0; e < kBestTimesPerTrack && settings.mBestTimes[t][e].mTime >= 1; ++e)
            AppendF(out, "%s[\"%s\", %d]", e ? ", " : "", settings.mBestTimes[t][e].mHolder,
                    settings.mBestTimes[t][e].mTime);
        out += "]";
    }
    int named = 0;
    while (named < kGameTypeSlots && settings.mGameTypes[named].mHasName)
        ++named;
    AppendF(out, "}, \"season\": %d, \"game_types\": %d", settings.mSeason, named);
    if (IsWatchingSavedReplay())
    {
        int32_t matched = 0, differed = 0;
        WatchedReplayCheck(matched, differed);
        AppendF(out, ", \"watched_replay\": {\"keyframes_matched\": %d, \"keyframes_differed\": %d}", matched,
                differed);
    }
    out += "}";
    return out;
}
