#include "game/race/track_achievements.h"

#include <algorithm>

namespace
{

constexpr int32_t kRidersPerGridRow = 3;

// The first grid slot of the back row of a grid of `count` bikes.
int32_t BackRowStart(int32_t count)
{
    return std::max(0, (count - 1) / kRidersPerGridRow * kRidersPerGridRow);
}

bool HasFastestLap(const sRaceProgress& bike, const std::vector<sAchievementBike>& all)
{
    const int32_t best = bike.mLaps.mBestLap;
    if (best == kNoTime)
        return false;
    return std::all_of(all.begin(), all.end(), [best](const sAchievementBike& other) {
        const int32_t theirs = other.mProgress ? other.mProgress->mLaps.mBestLap : kNoTime;
        return theirs == kNoTime || best <= theirs;
    });
}

// Pole is won against a field: a bike alone on the grid, as in a time trial, starts first but beats nobody.
bool HasRivals(const std::vector<sAchievementBike>& all)
{
    return std::count_if(all.begin(), all.end(), [](const sAchievementBike& b) { return b.mProgress && b.mRival; }) > 1;
}

} // namespace

void cTrackAchievements::Reset(size_t bikeCount)
{
    mBikes.assign(bikeCount, sBikeState{});
}

void cTrackAchievements::Earn(sBikeState& bike, eTrackAchievement a)
{
    const uint32_t bit = AchievementBit(a);
    if (bike.mEarned & bit)
        return;
    bike.mEarned |= bit;
    bike.mNew |= bit;
}

void cTrackAchievements::Step(const std::vector<sAchievementBike>& bikes)
{
    for (size_t i = 0; i < mBikes.size(); ++i)
    {
        mBikes[i].mNew = 0;
        if (i < bikes.size() && bikes[i].mProgress)
            StepBike(mBikes[i], bikes[i], bikes);
    }
}

void cTrackAchievements::StepBike(sBikeState& state, const sAchievementBike& bike,
                                  const std::vector<sAchievementBike>& all)
{
    const sRaceProgress& p = *bike.mProgress;
    state.mCrashed |= bike.mCrashed;
    if (!state.mStarted && p.mLap >= 1)
    {
        state.mStarted = true;
        state.mOffTrackAtLapStart = p.mOffTrackSteps;
        if (p.mGridIndex == 0 && HasRivals(all))
            Earn(state, eTrackAchievement::Pole);
    }
    // The line ends a lap ridden from its start.
    if (p.mLaps.mLineCrossed && p.mLap >= 2 && !state.mFinished)
    {
        if (p.mLaps.mLastLap != kNoTime && p.mOffTrackSteps == state.mOffTrackAtLapStart)
            Earn(state, eTrackAchievement::CleanLap);
        state.mOffTrackAtLapStart = p.mOffTrackSteps;
        state.mLedEveryLap = state.mLedEveryLap && p.mPosition == 0;
    }
    if (!p.mFinished || state.mFinished)
        return;
    state.mFinished = true;
    if (!state.mCrashed)
        Earn(state, eTrackAchievement::NoCrash);
    if (HasFastestLap(p, all))
        Earn(state, eTrackAchievement::FastestLap);
    if (p.mClassification != 0)
        return;
    Earn(state, eTrackAchievement::Win);
    if (p.mGridIndex >= BackRowStart(int32_t(all.size())) && all.size() > kRidersPerGridRow)
        Earn(state, eTrackAchievement::FromBack);
    if (state.mLedEveryLap)
        Earn(state, eTrackAchievement::AllLapsLed);
}

uint32_t cTrackAchievements::Earned(size_t bike) const
{
    return bike < mBikes.size() ? mBikes[bike].mEarned : 0;
}

uint32_t cTrackAchievements::EarnedLastStep(size_t bike) const
{
    return bike < mBikes.size() ? mBikes[bike].mNew : 0;
}
