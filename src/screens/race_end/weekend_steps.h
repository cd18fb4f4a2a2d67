#pragma once
// The end of a season's race session: the race's points, money and credits put into the running
// season's record once, then the championship standings; and the championship mode's own order of the
// screens that follow its results.
#include "screens/framework/screen_data.h"

#include "game/season/running_season.h"

#include <cstdint>
#include <span>

class cRace;

/// The race's classified riders in finishing order, named as the running season names its blocks;
/// returns the count written.
int SeasonRaceResults(const cRace& race, std::span<sSessionResult, kStandingsEntries> out);
/// Every rider with a best lap, as above.
int SeasonQualifyingResults(const cRace& race, std::span<sSessionResult, kStandingsEntries> out);

/// The race into the running season's record: its table and the standings once; in a career, the money
/// of a street race into the pending amount, the rating moved and the race's credits. True when it
/// awarded anything (a second call does not).
bool AwardSeasonRace(const cRace& race);

/// A season's qualifying ended: its best laps, simulated laps for the field riders without one, into the
/// running season's record once; a lap of the player's own earns a street season's qualifying reward.
bool ApplySeasonQualifying(const cRace& race);
/// The running season's session quit from the pause menu: a race is abandoned (its round waits for a
/// skip), a qualifying keeps the laps ridden so far as one that ran to its end does.
void QuitSeasonSession(const cRace* race);
/// A qualifying session's end: the monitor, or the session's end when the monitor already shows.
void ShowQualifyMonitorOrEnd();
/// The end of a championship-mode session: the monitor's end in qualifying, the results in a race.
void ShowSessionEndScreens();
/// The championship mode's results closed: unfinished riders get their times, the points go in, then the
/// standings (or, when riders were still out, the results once more first).
void RaceResultsCallback(sScreenData& data, int32_t result);
void RaceResultsAgainCallback(sScreenData& data, int32_t result);
