#pragma once
// The start of a season's session: the race options of practice, qualifying or the race of the current
// round, the player and the season's field on their grid places, and the running season that the race's
// end reads. The race launch is the caller's.
#include "game/season/running_season.h"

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
