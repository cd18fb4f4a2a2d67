#include "race/race_bike.h"
#include "race/race_bike_list.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

/// A circle of 200 nodes, 1 m apart; the start line at node 50.
TrackSpline Circle()
{
    constexpr int kCount = 200;
    const float radius = static_cast<float>(kCount) / 6.2831853f;
    std::vector<sSplinePoint> points(kCount);
    for (int i = 0; i < kCount; ++i)
    {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(kCount);
        sSplinePoint& p = points[static_cast<size_t>(i)];
        p.mPosition = {radius * std::cos(a), 0.0f, radius * std::sin(a)};
        p.mSecondPoint = p.mPosition;
        p.mForward = {-std::sin(a), 0.0f, std::cos(a)};
        p.mSide = {std::cos(a), 0.0f, std::sin(a)};
        p.mLeftExtent = -5.0f;
        p.mRightExtent = 5.0f;
    }
    TrackSpline spline;
    spline.SetPoints(points);
    spline.SetStartSegment(50);
    return spline;
}

TEST(RaceBike, RidingRoundTheSplineCountsLapsFromTheStartLine)
{
    const TrackSpline spline = Circle();
    sRaceRules rules;
    rules.mTrackLength = spline.Length();
    rules.mLapTarget = 2;
    PlayerGameData& data = CompetitorBlock(4);
    cRaceBike bike(0, data, nullptr, spline);
    bike.SetRules(rules);
    EXPECT_EQ(bike.mRider->Bike().Index(), 0);
    const float radius = 200.0f / 6.2831853f;
    const auto place = [&](float node) {
        const float a = 6.2831853f * node / 200.0f;
        bike.mPose.mPosition = {radius * std::cos(a), 0.0f, radius * std::sin(a)};
    };
    place(45.0f); // on the grid, 5 m behind the line
    bike.mTracker.Update(bike.mPose.mPosition);
    PlaceAtStart(bike.mProgress, static_cast<uint16_t>(bike.mTracker.LapPosition() - spline.StartLapPosition()), true,
                 0);
    int frame = 0;
    for (float node = 45.5f; node < 45.0f + 2 * 200.0f + 10.0f; node += 0.5f)
    {
        place(node);
        bike.UpdateProgress(++frame, false);
    }
    EXPECT_TRUE(bike.HasFinishedRace());
    EXPECT_EQ(bike.mProgress.mLap, 3);
    EXPECT_NEAR(bike.mProgress.mLaps.mLastLap, 400, 2); // 200 m at 0.5 m a step
    EXPECT_TRUE(bike.mRacer.mFinishedRace);
    EXPECT_FALSE(bike.mProgress.mOffTrack);
}

TEST(RaceBike, TheListOrdersBikesAndRaisesTheirEvents)
{
    const TrackSpline spline = Circle();
    sRaceRules rules;
    rules.mTrackLength = spline.Length();
    rules.mLapTarget = 1;
    RaceBikeList list;
    const float radius = 200.0f / 6.2831853f;
    const auto place = [&](cRaceBike& bike, float node) {
        const float a = 6.2831853f * node / 200.0f;
        bike.mPose.mPosition = {radius * std::cos(a), 0.0f, radius * std::sin(a)};
    };
    float at[2] = {44.0f, 46.0f}; // the bike on slot 1 starts ahead
    const float speed[2] = {0.6f, 0.5f};
    for (int i = 0; i < 2; ++i)
    {
        auto bike = std::make_unique<cRaceBike>(i, CompetitorBlock(i), nullptr, spline);
        bike->SetRules(rules);
        bike->mProgress.mGridIndex = i;
        place(*bike, at[i]);
        bike->mTracker.Update(bike->mPose.mPosition);
        PlaceAtStart(bike->mProgress, static_cast<uint16_t>(bike->mTracker.LapPosition() - spline.StartLapPosition()),
                     true, 0);
        list.Add(std::move(bike));
    }
    bool overtaken = false;
    for (int frame = 1; frame < 600 && !list.Bike(1).mProgress.mFinished; ++frame)
    {
        for (int i = 0; i < 2; ++i)
        {
            at[i] += speed[i];
            place(list.Bike(i), at[i]);
        }
        list.UpdateProgress(frame);
        overtaken = overtaken || list.Bike(0).mEvents.mDirector[sBikeEvents::Overtake] == 1;
    }
    EXPECT_TRUE(overtaken);
    EXPECT_EQ(list.CurrentRaceOrder().front(), &list.Bike(0));
    EXPECT_EQ(list.Bike(0).mEvents.mDirector[sBikeEvents::Victory], 1);
    EXPECT_EQ(list.Bike(1).mEvents.mDirector[sBikeEvents::Finish], 1);
    EXPECT_EQ(list.Bike(1).mEvents.mDirector[sBikeEvents::Victory], 0);
    EXPECT_EQ(list.Bike(1).mProgress.mClassification, 1);
}

} // namespace
