#pragma once
// What a test or a benchmark asks of a run that nobody watches: an exit at a race frame, further races
// on other tracks where the program would end after a race, and a report of the last race.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

struct sUnattendedOptions
{
    int32_t mQuitAtFrame = -1;            ///< Orderly exit at this race frame; -1 for none
    std::string mReportPath;              ///< The JSON report of the race; empty for none
    std::vector<std::string> mThenTracks; ///< Track keys of the races that follow, in order
    std::chrono::steady_clock::time_point mProcessStart = std::chrono::steady_clock::now();
    std::string (*mReportProfiles)() = nullptr; ///< The saved records' part of the report, a JSON object
};

void SetUnattendedOptions(const sUnattendedOptions& options);

/// Whether a finished race is left without a player's answer: the run waits for a report or further races.
bool UnattendedRunLeavesFinishedRaces();
/// The run writes a report of its race.
bool UnattendedRunReports();
/// After each race step: follows the race for the report and quits at the asked frame.
void WatchUnattendedRun();
/// Where the program would end after a race: the next track of the list becomes the race's track.
bool TakeNextRaceTrack();
/// The race has been left and the program ends: the report is written. The exit code: 1 when a report
/// could not be written, else 0.
int FinishUnattendedRun();
