#pragma once
// The season whose session is being ridden: the season's flow names it when it starts a session (the
// profile slot, which record, which session and who rides in each grid block), and the race's end reads
// it to put the session into that record. Any other race start clears it.
#include "game/season/season.h"

#include "data/player_profile.h"
#include "game/settings/player_blocks.h"

enum class eSeasonSession : int32_t
{
    None = 0,
    Practice = 1,
    Qualifying = 2,
    Race = 3,
};

struct sRunningSeason
{
    bool mActive = false;
    eSeasonKind mKind = eSeasonKind::Championship;
    int mProfileSlot = 0;
    eSeasonSession mSession = eSeasonSession::None;
    sSessionResult mBlocks[kCompetitorSlots]; ///< The competitor riding each competitor block
};

sRunningSeason& RunningSeason();
void ClearRunningSeason();
/// The profile of the running season; null when none runs or its slot is empty.
PlayerProfile* RunningSeasonProfile();
/// The record of the running season in its profile; null when none runs.
ChampionshipState* RunningSeasonRecord();
/// A season kind's record in a profile: the career's two seasons or the championship mode's.
ChampionshipState& SeasonRecordOf(PlayerProfile& profile, eSeasonKind kind);
/// The running season's race quit from the pause menu: its round waits for a skip (the race greyed).
/// False, changing nothing, when no season race runs or its points already went in.
bool MarkRunningRaceQuit();
