#include "screens/race_end/projected_times.h"

#include "game/race/race_state.h"
#include "game/settings/game_settings.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double kLapPositionUnits = 65535.0;
} // namespace

int32_t ProjectedRaceTime(int32_t numLaps, int32_t lap, uint16_t lapPosition, int32_t raceTime)
{
    const double covered = double(lapPosition) / kLapPositionUnits + double(lap) - 1.0;
    if (!(covered > 0.0))
        return kLargestRaceTime;
    const double time = std::trunc(double(numLaps) / covered * double(std::max(raceTime, 0)));
    return int32_t(std::clamp(time, 0.0, double(kLargestRaceTime)));
}

void ProjectUnfinishedRaceTimes(cRace& race)
{
    const int32_t numLaps = gGameSettings.mNumLaps.Value();
    const int32_t frame = std::max(gRaceState.mFrame, 0);
    for (int i = 0; i < race.mBikes.Count(); ++i)
    {
        cRaceBike& bike = race.mBikes.Bike(i);
        if (bike.HasFinishedRace())
            continue;
        sRaceProgress& progress = bike.mProgress;
        progress.mRaceTime = ProjectedRaceTime(numLaps, progress.mLap, progress.mLapPosition, frame);
        // One past the race's laps is finished by the race's own rule; the finish is frozen here.
        progress.mLap = race.mRules.mLapTarget + 1;
        progress.mFinished = true;
        progress.mFinishFrame = frame;
    }
}
