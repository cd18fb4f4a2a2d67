#pragma once
// The account of a race that an unattended run writes: per bike its place, lap times, crashes and
// repositions, and a hash over every bike's simulated state, so that two runs can be compared.
#include "game/race/race_state.h"

#include <cstdint>
#include <string>
#include <vector>

struct sBikeReport
{
    int32_t mPreviousLap = 0;
    bool mWasCrashed = false;
    int32_t mCrashes = 0;
    std::vector<int32_t> mLapFrames;
    /// Per completed lap, the steps from its start to each split point passed (-1 for one missed).
    std::vector<std::vector<int32_t>> mSplitFrames;
    std::vector<int32_t> mRunningSplits; ///< The lap under way
    int32_t mNextSplit = 0;              ///< The first split of that lap not yet read
};

/// Follows one race step by step.
class cRaceReport
{
public:
    /// Starts afresh for the loaded race.
    void Begin(const cRace& race);
    /// After each race step.
    void Step(const cRace& race);

    /// The JSON text of the race as it stands.
    std::string ToJson(const cRace& race, double loadSeconds, double raceSeconds, int32_t drawnFrames) const;

private:
    std::vector<sBikeReport> mBikes;
};

/// 64-bit FNV-1a over every bike's simulated state: pose, motion, progress and crash state.
uint64_t RaceStateHash(const cRace& race);
