#pragma once
// The start of a season's session: the race options of practice, qualifying or the race of the current
// round, the player and the season's field on their grid places, and the running season that the race's
// end reads, and the launch that leaves the menus for it.
#include "game/season/running_season.h"
#include "screens/front_end/front_end_menus.h"

struct BuiltInRiderData;

struct sSeasonSessionStart
{
    eSeasonKind mKind = eSeasonKind::Championship;
    eSeasonSession mSession = eSeasonSession::Practice;
    int mProfileSlot = 0;
    int mPort = 0;
    const BuiltInRiderData* mRider = nullptr; ///< The championship mode's seat; none for the career's own rider
    int mLapsChoice = 2;                      ///< Index of the laps value
    int mQualifyingMinutes = 10;
};

/// Sets up the session on the season's current round; false (nothing set) when the profile slot is
/// empty or the round has no track.
bool StartSeasonSession(const sSeasonSessionStart& start);

/// Laps of a season's race for a laps choice on the track: the career's length table, or the debug
/// override of every session length when that is set.
int SeasonRaceLaps(int lapsChoice, int32_t trackId);

/// Leaves the menus for the session set up: the pending accept sound, the menu state the race returns
/// to, and the loading of the race behind the go-away screen.
void LaunchSeasonSession(eMenuState state);
