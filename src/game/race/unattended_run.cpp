#include "game/race/unattended_run.h"

#include "game/race/race_load.h"
#include "game/race/race_report.h"
#include "game/race/race_state.h"

#include "core/debug_output.h"
#include "platform/events.h"
#include "platform/files/native_files.h"

#include <cstdio>

namespace
{

using Clock = std::chrono::steady_clock;

struct sUnattendedRun
{
    sUnattendedOptions mOptions;
    size_t mNextTrack = 0;
    Clock::time_point mLoadStart = Clock::now(); ///< Process start, then each next race's leaving
    Clock::time_point mRaceStart = Clock::now(); ///< Race frame 0
    double mLoadSeconds = 0.0;
    bool mStarted = false;
    bool mQuitting = false;
    bool mReportFailed = false; ///< A report could not be written: the run exits 1
    cRaceReport mReport;
};
sUnattendedRun gRun;

double SecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

void WriteReport(const cRace& race)
{
    if (gRun.mOptions.mReportPath.empty())
        return;
    std::string text = gRun.mReport.ToJson(race, gRun.mLoadSeconds, SecondsBetween(gRun.mRaceStart, Clock::now()),
                                           gRaceState.mControl.mDrawnSinceStart);
    const size_t end = text.rfind('}');
    if (gRun.mOptions.mReportProfiles && end != std::string::npos)
        text.insert(end, ",\n \"saved\": " + gRun.mOptions.mReportProfiles());
    if (Platform::Files::WriteWholeFile(gRun.mOptions.mReportPath, text) != Platform::Files::eError::None)
    {
        std::fprintf(stderr, "korvan: the report %s could not be written\n", gRun.mOptions.mReportPath.c_str());
        gRun.mReportFailed = true;
    }
}

} // namespace

void SetUnattendedOptions(const sUnattendedOptions& options)
{
    gRun = {};
    gRun.mOptions = options;
    gRun.mLoadStart = options.mProcessStart;
}

bool UnattendedRunLeavesFinishedRaces()
{
    return !gRun.mOptions.mReportPath.empty() || !gRun.mOptions.mThenTracks.empty();
}

bool UnattendedRunReports()
{
    return !gRun.mOptions.mReportPath.empty();
}

void WatchUnattendedRun()
{
    const cRace* race = CurrentRace();
    if (!race || gRun.mQuitting || gRaceState.mFrame < 0)
        return;
    if (gRaceState.mFrame == 0)
    {
        gRun.mRaceStart = Clock::now();
        gRun.mLoadSeconds = SecondsBetween(gRun.mLoadStart, gRun.mRaceStart);
        gRaceState.mControl.mDrawnSinceStart = 0;
        gRun.mReport.Begin(*race);
        gRun.mStarted = true;
    }
    if (!gRun.mStarted)
        return;
    gRun.mReport.Step(*race);
    if (gRun.mOptions.mQuitAtFrame >= 0 && gRaceState.mFrame >= gRun.mOptions.mQuitAtFrame)
    {
        gRun.mQuitting = true;
        WriteReport(*race);
        DebugPrintf("Quitting at race frame %d\n", gRaceState.mFrame);
        Platform::PostQuit(gRun.mReportFailed ? 1 : 0);
    }
}

bool TakeNextRaceTrack()
{
    while (gRun.mNextTrack < gRun.mOptions.mThenTracks.size())
    {
        const std::string& key = gRun.mOptions.mThenTracks[gRun.mNextTrack++];
        if (SetRaceTrack(key.c_str()))
        {
            if (const cRace* race = CurrentRace())
                WriteReport(*race);
            gRun.mLoadStart = Clock::now();
            gRun.mStarted = false;
            return true;
        }
        std::fprintf(stderr, "korvan: --then names no track: %s\n", key.c_str());
    }
    return false;
}

int FinishUnattendedRun()
{
    if (const cRace* race = CurrentRace(); race && !gRun.mQuitting)
        WriteReport(*race);
    return gRun.mReportFailed ? 1 : 0;
}
