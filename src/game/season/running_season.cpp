#include "game/season/running_season.h"

#include "data/profile_slots.h"

#include <algorithm>

sRunningSeason& RunningSeason()
{
    static sRunningSeason running;
    return running;
}

void ClearRunningSeason()
{
    RunningSeason() = sRunningSeason{};
}

PlayerProfile* RunningSeasonProfile()
{
    const sRunningSeason& running = RunningSeason();
    if (!running.mActive || running.mProfileSlot < 0 || running.mProfileSlot >= kMaxLocalPlayers)
        return nullptr;
    ProfileSlot& slot = GetProfileSlot(running.mProfileSlot);
    return slot.mState == eSlotState::Empty ? nullptr : &slot.mProfile;
}

ChampionshipState* RunningSeasonRecord()
{
    PlayerProfile* profile = RunningSeasonProfile();
    return profile ? &SeasonRecordOf(*profile, RunningSeason().mKind) : nullptr;
}

ChampionshipState& SeasonRecordOf(PlayerProfile& profile, eSeasonKind kind)
{
    switch (kind)
    {
    case eSeasonKind::CareerKv: return profile.mSeasons[0].mChampionship;
    case eSeasonKind::CareerEx: return profile.mSeasons[1].mChampionship;
    default: return profile.mChampionship;
    }
}

bool MarkRunningRaceQuit()
{
    ChampionshipState* record = RunningSeasonRecord();
    if (!record || RunningSeason().mSession != eSeasonSession::Race || record->mFinished)
        return false;
    const int round = std::clamp(int(record->mCurrentRound), 0, kChampionshipRounds - 1);
    if (record->mFields.mPointsAwardedBits & (1u << round))
        return false;
    MarkRaceAbandoned(*record);
    return true;
}
