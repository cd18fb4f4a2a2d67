#pragma once
// The soak test's results ("autotest/memory", "autotest/fps"): one record per track and weather, filled
// once per race step while the test runs, and printed as a tab-separated table before the next race. With
// "autotest/fps" every race runs one timed minute, then ends; each race takes one screenshot after its
// first second when it lasts that long.

#include "game/settings/game_settings.h"

#include <array>
#include <cstdint>
#include <string>

struct sAutotestRecord
{
    bool mNotRun = true;
    int64_t mFreeHeap = 0;     ///< Bytes free on the heap the race's data is made on
    int64_t mFreePhysical = 0; ///< Bytes of the machine's memory still available
    float mFps = 0.0f;         ///< Frames drawn over wall seconds since race frame 0
    int32_t mCombos = 0;       ///< Distinct materials drawn in the last frame recorded
};

class cAutotestRecords
{
public:
    static constexpr int kRecords = sAutotestSettings::kTracks * sAutotestSettings::kWeathers;

    void Clear() { mRecords = {}; }
    /// The record of a track and weather; null for a combination outside the table.
    sAutotestRecord* Find(int track, int weather);
    /// The table: a header line, then a line per combination raced ("<name>[_cloudy|_rainy]\tcombos\tfps"
    /// with the track's name less its last five characters), then an empty line.
    std::string Report() const;

private:
    std::array<sAutotestRecord, kRecords> mRecords{};
};

cAutotestRecords& AutotestRecords();

/// Once per race step; nothing unless "autotest/memory" or "autotest/fps" is on.
void RecordAutotestRace();
/// Asks for one screenshot after the coming race's first second; the race set-up asks for each soak-test race.
void RequestAutotestScreenshot();
/// Prints the table through the debug output.
void WriteAutotestReport();
