#pragma once
// What a race writes into the local players' profiles when it is left: the last-results table, the race
// counters, the per-track records and the best-times tables, then the goals that this opens.
#include <string>

class cRace;

/// The finished riders (or, in a qualifying session, every bike with a best lap) into the last-results
/// table of each profile that rode.
void RecordSessionResults(const cRace& race);
/// Starts, finishes, wins, podiums, fastest laps and early exits of each profile that rode.
void UpdateProfileRaceCounters(const cRace& race);
/// Best laps (and the settings block's best-times tables), best places and wins per track.
void UpdateProfileTrackRecords(const cRace& race);

/// The race is being left for good: the three above, the goals now reached (logged until the front end
/// announces them), and the changed profiles and settings saved, as the race hands back.
void RecordRaceInProfiles(const cRace& race);

/// The profiles and the settings block as a JSON object, for the run's report.
std::string ProfileReportJson();
