#pragma once
// Reference split times per track: the times at each of a lap's split points and at the line, in race
// steps, which the race scales to the qualifying leader's best lap for the split targets.
#include <cstdint>

inline constexpr int kMaxSplitPoints = 4;

struct sSplitTimes
{
    int32_t mCount = 0;                   ///< Split points with a time
    int32_t mSplit[kMaxSplitPoints] = {}; ///< Race steps from the line
    int32_t mLap = 0;                     ///< Race steps for the whole lap; 0 when unknown
};

/// Reads the "split_times" script: a table keyed by track key of {lap = steps, splits = {...}}.
bool LoadSplitTimes();
/// The reference of a track; an empty one when the script gave none.
const sSplitTimes& SplitTimesOfTrack(int trackId);
/// The reference scaled so that its lap takes lapSteps: -1 for every split when unknown.
sSplitTimes ScaleSplitTimes(const sSplitTimes& reference, int32_t lapSteps);
