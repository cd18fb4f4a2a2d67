#include "game/race/autotest_records.h"

#include "game/race/race_end.h"
#include "game/race/race_state.h"

#include "game/flow/game_flags.h"

#include "core/debug_output.h"
#include "core/heap/heap_interface.h"
#include "data/game_tables.h"
#include "platform/memory/memory.h"
#include "render/bucket/render_item.h"
#include "render/legacy/legacy_device.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace
{
constexpr int32_t kTimedFrames = 3600;   ///< The measured minute
constexpr int32_t kScreenshotFrame = 60; ///< The screenshot comes after the race's first second
constexpr int32_t kNameSuffixChars = 5;  ///< Cut from the end of a track's name in the table

struct sAutotestRun
{
    const cRace* mRace = nullptr;
    int32_t mTrack = -1;
    int32_t mWeather = -1;
    bool mEnded = false;
    std::chrono::steady_clock::time_point mStart;
    int32_t mDrawnAtStart = 0;
};
sAutotestRun gRun;
bool gScreenshotRequested = false;
} // namespace

cAutotestRecords& AutotestRecords()
{
    static cAutotestRecords records;
    return records;
}

sAutotestRecord* cAutotestRecords::Find(int track, int weather)
{
    if (!sAutotestSettings::MayRace(track, weather))
        return nullptr;
    return &mRecords[size_t(track * sAutotestSettings::kWeathers + weather)];
}

std::string cAutotestRecords::Report() const
{
    std::string out = "\ntrack\tcombos\tfps\n";
    static const char* const kWeatherSuffix[sAutotestSettings::kWeathers] = {"", "_cloudy", "_rainy"};
    for (int track = 0; track < sAutotestSettings::kTracks; ++track)
        for (int weather = 0; weather < sAutotestSettings::kWeathers; ++weather)
        {
            const sAutotestRecord& record = mRecords[size_t(track * sAutotestSettings::kWeathers + weather)];
            if (record.mNotRun)
                continue;
            const TrackData* data = GetTrackData(track);
            const char* name = data && data->mName.Text() ? data->mName.Text() : "";
            const int32_t keep = std::max(0, int32_t(std::char_traits<char>::length(name)) - kNameSuffixChars);
            char line[256];
            std::snprintf(line, sizeof line, "%.*s%s\t%d\t%f\n", int(keep), name, kWeatherSuffix[weather],
                          int(record.mCombos), double(record.mFps));
            out += line;
        }
    out += "\n";
    return out;
}

void WriteAutotestReport()
{
    DebugPrintf("%s", AutotestRecords().Report().c_str());
}

void RecordAutotestRace()
{
    const sAutotestSettings& settings = gGameSettings.mAutotest;
    const bool timed = settings.mFps.Value();
    const cRace* race = CurrentRace();
    if ((!settings.mMemory.Value() && !timed) || !race || gRaceState.mFrame < 0)
        return;
    const int32_t track = race->mTrackId;
    const int32_t weather = int32_t(gGameSettings.Weather());
    if (race != gRun.mRace || track != gRun.mTrack || weather != gRun.mWeather)
        gRun = {race, track, weather, false, std::chrono::steady_clock::now(), gRaceState.mControl.mDrawnSinceStart};
    sAutotestRecord* record = AutotestRecords().Find(track, weather);
    if (record)
    {
        cHeapInterface* heap = GetCurrentHeapInterface();
        record->mFreeHeap = heap ? int64_t(heap->GetFreeBytes()) : 0;
        record->mFreePhysical = int64_t(Platform::GetMemoryStatus().mFreePhysical);
        record->mNotRun = false;
        record->mCombos = DrawnMaterialsLastFrame();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - gRun.mStart).count();
        if (timed && seconds > 0.0)
            record->mFps = float(double(gRaceState.mControl.mDrawnSinceStart - gRun.mDrawnAtStart) / seconds);
    }
    if (gScreenshotRequested && gRaceState.mFrame > kScreenshotFrame)
    {
        gScreenDump = 1;
        gScreenshotRequested = false;
    }
    // Without the timed minute, or once it is over, the race ends; the menus print the table before the next.
    if ((!timed || gRaceState.mFrame > kTimedFrames) && !gRun.mEnded && !(GameFlags & kGameFlagLeaving))
    {
        gRun.mEnded = true;
        LeaveRace();
    }
}

void RequestAutotestScreenshot()
{
    gScreenshotRequested = true;
}
