#pragma once
// The race bikes in grid order, and the running order that the race step sorts them into.
#include "race/race_bike.h"

#include <memory>
#include <vector>

class RaceBikeList
{
public:
    void Add(std::unique_ptr<cRaceBike> bike);
    void Clear();
    int Count() const { return static_cast<int>(mBikes.size()); }
    cRaceBike& Bike(int index) const { return *mBikes[static_cast<size_t>(index)]; }

    /// One race step of progress for every bike, then the standings: the running order and
    /// classification, and the overtake, finish and victory event bytes.
    void UpdateProgress(int32_t frame);
    /// The bikes of the current step, leader first.
    const std::vector<cRaceBike*>& CurrentRaceOrder() const { return mOrder; }
    /// True once the bike at the head of the order has finished.
    bool LeaderFinished() const { return !mOrder.empty() && mOrder.front()->mProgress.mFinished; }

    /// The standings alone: the running order and classification, and the event bytes.
    void UpdateStandings();

private:
    std::vector<std::unique_ptr<cRaceBike>> mBikes;
    std::vector<cRaceBike*> mOrder;
};
