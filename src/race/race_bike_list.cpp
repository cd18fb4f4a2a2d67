#include "race/race_bike_list.h"

void RaceBikeList::Add(std::unique_ptr<cRaceBike> bike)
{
    mBikes.push_back(std::move(bike));
    mOrder.push_back(mBikes.back().get());
}

void RaceBikeList::Clear()
{
    mOrder.clear();
    mBikes.clear();
}

void RaceBikeList::UpdateProgress(int32_t frame)
{
    // Every bike sees whether the leader had finished before this step, whatever its grid order.
    const bool leaderFinished = LeaderFinished();
    for (const auto& bike : mBikes)
        bike->UpdateProgress(frame, leaderFinished);
    UpdateStandings();
}

void RaceBikeList::UpdateStandings()
{
    std::vector<sRaceProgress*> progress;
    progress.reserve(mBikes.size());
    for (const auto& bike : mBikes)
        progress.push_back(&bike->mProgress);
    std::vector<int> order;
    ::UpdateStandings(progress, order);
    mOrder.clear();
    for (int index : order)
    {
        cRaceBike& bike = *mBikes[static_cast<size_t>(index)];
        mOrder.push_back(&bike);
        sBikeEvents& events = bike.mEvents;
        const int32_t place = bike.mProgress.mPosition;
        events.mDirector[sBikeEvents::Overtake] = place < events.mPreviousPlace ? 1 : 0;
        events.mPreviousPlace = place;
        if (bike.HasFinishedRace())
        {
            events.mDirector[sBikeEvents::Finish] = 1;
            if (bike.mProgress.mClassification == 0)
                events.mDirector[sBikeEvents::Victory] = 1;
        }
    }
}
