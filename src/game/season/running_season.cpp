#include "game/season/running_season.h"

#include "data/profile_slots.h"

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
