#pragma once
// The eight achievements of a track, earned in a race and kept in the player's profile as one bit each:
// a counted lap that never left the track, a finish without a crash, a start from pole, a win, a win from
// the back row, the race's fastest lap, a lap under the gold time and a win that led at the end of every
// lap. Tracks carry no gold times yet, so that one is never earned.
#include "race/race_progress.h"

#include <cstddef>
#include <cstdint>
#include <vector>

enum class eTrackAchievement : int32_t
{
    CleanLap,
    NoCrash,
    Pole,
    Win,
    FromBack,
    FastestLap,
    GoldLap,
    AllLapsLed,
    Count,
};

inline constexpr uint32_t AchievementBit(eTrackAchievement a)
{
    return 1u << uint32_t(a);
}

/// What the rules read of one bike in a step.
struct sAchievementBike
{
    const sRaceProgress* mProgress = nullptr;
    bool mCrashed = false; ///< Down this step
    bool mRival = true;    ///< Races for a place; a ghost replaying a stored lap does not
};

class cTrackAchievements
{
public:
    /// A new run: nothing earned.
    void Reset(size_t bikeCount);
    /// One race step, after the standings; bikes in race-bike index order.
    void Step(const std::vector<sAchievementBike>& bikes);
    /// The achievements a bike earned in this run, and those it earned in the last step.
    uint32_t Earned(size_t bike) const;
    uint32_t EarnedLastStep(size_t bike) const;

private:
    struct sBikeState
    {
        uint32_t mEarned = 0;
        uint32_t mNew = 0;
        int32_t mOffTrackAtLapStart = 0;
        bool mCrashed = false;    ///< Down at some point in the run
        bool mLedEveryLap = true; ///< First at every line crossing so far
        bool mStarted = false;
        bool mFinished = false;
    };
    void Earn(sBikeState& bike, eTrackAchievement a);
    void StepBike(sBikeState& state, const sAchievementBike& bike, const std::vector<sAchievementBike>& all);

    std::vector<sBikeState> mBikes;
};
