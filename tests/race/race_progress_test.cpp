#include "race/race_progress.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace
{

/// A 1000 m lap ridden at a steady speed; metres are measured from the start line.
class RaceProgress : public ::testing::Test
{
protected:
    RaceProgress()
    {
        mRules.mTrackLength = 1000.0f;
        mRules.mLapTarget = 2;
        mRules.mSplitCount = 1;
        mRules.mSplit[0] = 32768; // half way
    }
    static uint16_t At(double metres)
    {
        const double laps = metres / 1000.0;
        return static_cast<uint16_t>(static_cast<int64_t>(std::llround((laps - std::floor(laps)) * 65536.0)) & 0xFFFF);
    }
    /// Rides from one distance to another at speed metres per step (negative to reverse).
    void Ride(sRaceProgress& bike, double& at, double to, double speed)
    {
        while ((speed > 0 && at < to) || (speed < 0 && at > to))
        {
            at += speed;
            StepProgress(bike, At(at), false, ++mFrame, mLeaderFinished, mRules);
        }
    }

    sRaceRules mRules;
    int32_t mFrame = 0;
    bool mLeaderFinished = false;
};

TEST_F(RaceProgress, LapsAreTimedFromTheStartAndCountAtTheLine)
{
    sRaceProgress bike;
    double at = -10.0; // on the grid, behind the line
    PlaceAtStart(bike, At(at), true, 0);
    EXPECT_EQ(bike.mLap, 0);
    Ride(bike, at, 0.0, 1.0);
    EXPECT_EQ(bike.mLap, 1);
    EXPECT_EQ(bike.mLaps.mLastLap, kNoTime); // crossing from the grid completes no lap
    Ride(bike, at, 500.0, 1.0);
    EXPECT_EQ(bike.mSplits.mTime[0], 510); // the first lap's clock started with the race
    Ride(bike, at, 1000.0, 1.0);
    EXPECT_EQ(bike.mLap, 2);
    EXPECT_EQ(bike.mLaps.mLastLap, 1010);
    Ride(bike, at, 2000.0, 2.0);
    EXPECT_EQ(bike.mLaps.mLastLap, 500);
    EXPECT_EQ(bike.mLaps.mBestLap, 500);
    EXPECT_EQ(bike.mSplits.mBest[0], 250);
    EXPECT_TRUE(bike.HasFinishedRace(mRules));
    EXPECT_TRUE(bike.mFinished);
    EXPECT_EQ(bike.mRaceTime, bike.mFinishFrame);
}

TEST_F(RaceProgress, ABikePutOnTheGridBeforeTheLightsTimesItsFirstLapFromTheStart)
{
    sRaceProgress bike;
    double at = -10.0;
    PlaceAtStart(bike, At(at), true, INT32_MIN); // the race frames have not begun counting yet
    EXPECT_EQ(bike.mLap, 0);
    EXPECT_LT(bike.mDistance, 0);
    Ride(bike, at, 1000.0, 1.0);
    EXPECT_EQ(bike.mLap, 2);
    EXPECT_EQ(bike.mLaps.mLastLap, 1010);
}

TEST_F(RaceProgress, AFlyingLapIsTimedFromItsFirstCrossing)
{
    sRaceProgress bike;
    double at = -60.0; // a rolling start, run up to the line at speed
    PlaceForFlyingLap(bike, At(at), 0);
    EXPECT_EQ(bike.mLap, 0);
    EXPECT_FALSE(bike.mLaps.mTimingActive);
    Ride(bike, at, 0.0, 4.0); // 15 steps to the line
    EXPECT_TRUE(bike.mLaps.mLineCrossed);
    EXPECT_EQ(bike.mLap, 1);
    EXPECT_EQ(bike.mLaps.mLastLap, kNoTime); // the run-up is no lap
    EXPECT_EQ(bike.mLaps.mBestLap, kNoTime);
    Ride(bike, at, 1000.0, 2.0);
    EXPECT_EQ(bike.mLap, 2);
    EXPECT_EQ(bike.mLaps.mLastLap, 500); // timed from the line, not from the placement
    EXPECT_FALSE(bike.mFinished);        // the run-up counted none of the two laps

    sRaceProgress ahead; // placed on the front half of the lap it is already on its lap
    PlaceForFlyingLap(ahead, At(20.0), 0);
    EXPECT_EQ(ahead.mLap, 1);
    EXPECT_EQ(ahead.mLaps.mLapStartFrame, 0);
}

TEST_F(RaceProgress, TheGridBehindTheLineRecordsNoSplits)
{
    mRules.mSplitCount = 3;
    mRules.mSplit[0] = 16384, mRules.mSplit[1] = 32768, mRules.mSplit[2] = 49152;
    sRaceProgress bike;
    double at = -30.0;
    PlaceAtStart(bike, At(at), true, 0);
    Ride(bike, at, 5.0, 1.0); // off the grid and over the line
    EXPECT_EQ(bike.mLap, 1);
    EXPECT_EQ(bike.mSplits.mLastPassed, -1);
    for (int32_t time : bike.mSplits.mTime)
        EXPECT_EQ(time, kNoTime);
    Ride(bike, at, 260.0, 1.0);
    EXPECT_EQ(bike.mSplits.mLastPassed, 0);
    EXPECT_EQ(bike.mSplits.mTime[0], 280);
    EXPECT_EQ(bike.mSplits.mBest[0], 280);
}

TEST_F(RaceProgress, ARaceAgainstTheClockStopsEveryBikeAtTheLimit)
{
    mRules.mLapTarget = 1;
    mRules.mTimeLimitFrame = 1200;
    std::vector<sRaceProgress> bikes(2);
    double at[2] = {-12.0, -2.0};
    const double speed[2] = {2.0, 1.5}; // the bike behind on the grid rides faster
    for (int i = 0; i < 2; ++i)
    {
        bikes[size_t(i)].mGridIndex = i;
        PlaceAtStart(bikes[size_t(i)], At(at[i]), true, 0);
    }
    std::vector<int> order;
    for (int step = 1; step <= 1300; ++step)
    {
        for (size_t i = 0; i < 2; ++i)
        {
            at[i] += speed[i];
            StepProgress(bikes[i], At(at[i]), false, step, false, mRules);
        }
        UpdateStandings(bikes, order);
        if (step == 1199)
        {
            // Past the lap target, but only the clock ends this race.
            ASSERT_GE(bikes[0].mLap, 3);
            ASSERT_FALSE(bikes[0].mFinished);
            ASSERT_FALSE(bikes[0].HasFinishedRace(mRules));
        }
    }
    for (const sRaceProgress& bike : bikes)
    {
        EXPECT_TRUE(bike.mFinished);
        EXPECT_TRUE(bike.HasFinishedRace(mRules));
        EXPECT_EQ(bike.mFinishFrame, 1200);
    }
    EXPECT_EQ(bikes[0].mClassification, 0); // further round the track when the clock stopped
    EXPECT_EQ(bikes[1].mClassification, 1);
    EXPECT_EQ(LapsBehind(bikes[0], bikes[1]), 0); // 2388 m against 1798 m
}

// Two bikes from the grid, the one behind faster; each rule ends them differently.
TEST_F(RaceProgress, DistanceEventAndNeverRacesEndAsTheirRuleSays)
{
    const struct
    {
        eRaceEndRule rule;
        bool endedByEvent;   ///< The session's end arrives at step 1500
        int32_t finishFrame; ///< kNoTime: nobody finishes by step 3000
    } cases[] = {
        // Bike 1 from 12 m behind the line at 2 m a step rides the 2000 m first: at step 1000.
        {eRaceEndRule::Distance, false, 1000},
        {eRaceEndRule::Event, true, 1500},
        {eRaceEndRule::Event, false, kNoTime},
        {eRaceEndRule::Never, false, kNoTime},
    };
    for (const auto& c : cases)
    {
        mRules.mEnd = c.rule;
        std::vector<sRaceProgress> bikes(2);
        std::vector<sRaceProgress*> pointers = {&bikes[0], &bikes[1]};
        double at[2] = {-2.0, -12.0};
        const double speed[2] = {1.5, 2.0};
        for (int i = 0; i < 2; ++i)
        {
            bikes[size_t(i)].mGridIndex = i;
            PlaceAtStart(bikes[size_t(i)], At(at[i]), true, 0);
        }
        std::vector<int> order;
        for (int step = 1; step <= 3000; ++step)
        {
            for (size_t i = 0; i < 2; ++i)
            {
                at[i] += speed[i];
                StepProgress(bikes[i], At(at[i]), false, step, false, mRules);
            }
            StopAtDistance(pointers, step, mRules);
            if (c.endedByEvent && step == 1500)
                EndRunWhereTheyStand(pointers, step);
            UpdateStandings(bikes, order);
        }
        for (const sRaceProgress& bike : bikes)
        {
            EXPECT_EQ(bike.HasFinishedRace(mRules), c.finishFrame != kNoTime) << int(c.rule);
            EXPECT_EQ(bike.mFinishFrame, c.finishFrame) << int(c.rule);
        }
        if (c.finishFrame == kNoTime)
        {
            EXPECT_GE(bikes[1].mLap, 6) << "laps go on being counted past the target";
            continue;
        }
        EXPECT_EQ(bikes[1].mClassification, 0) << int(c.rule);
        EXPECT_EQ(bikes[0].mClassification, 1) << int(c.rule);
    }
}

TEST_F(RaceProgress, ReversingOverTheLineGainsNoLap)
{
    sRaceProgress bike;
    double at = 900.0;
    PlaceAtStart(bike, At(at), false, 0); // a rolling start, on lap 1
    Ride(bike, at, 1005.0, 1.0);
    ASSERT_EQ(bike.mLap, 2);
    for (int i = 0; i < 3; ++i)
    {
        Ride(bike, at, 990.0, -1.0);
        Ride(bike, at, 1005.0, 1.0);
    }
    EXPECT_EQ(bike.mLap, 2);
    Ride(bike, at, 900.0, -1.0);
    EXPECT_TRUE(bike.mWrongWay);
    Ride(bike, at, 1000.0 + 900.0, 1.0);
    EXPECT_FALSE(bike.mWrongWay);
    EXPECT_EQ(bike.mLap, 2); // the ground covered backwards has to be ridden again first
}

TEST_F(RaceProgress, CuttingAcrossTheInfieldIsNotCreditedAndSpoilsTheLap)
{
    sRaceProgress cutter, rider;
    double cutAt = 100.0, rideAt = 100.0;
    PlaceAtStart(cutter, At(cutAt), false, 0);
    PlaceAtStart(rider, At(rideAt), false, 0);
    Ride(cutter, cutAt, 300.0, 1.0);
    cutAt = 700.0; // the tracker jumps to the far side of the infield
    StepProgress(cutter, At(cutAt), true, ++mFrame, false, mRules);
    EXPECT_TRUE(cutter.mCornerCut);
    EXPECT_TRUE(cutter.mLaps.mLapInvalid);
    Ride(cutter, cutAt, 1001.0, 1.0);
    EXPECT_EQ(cutter.mLap, 1); // the 400 m it skipped still stand between it and the lap
    Ride(cutter, cutAt, 1401.0, 1.0);
    EXPECT_EQ(cutter.mLap, 2);
    EXPECT_EQ(cutter.mLaps.mLastLap, kNoTime);
    EXPECT_GT(cutter.mLaps.mRawLastLap, 0);

    mFrame = 0;
    Ride(rider, rideAt, 1001.0, 1.0);
    std::vector<sRaceProgress> bikes = {cutter, rider};
    std::vector<int> order;
    UpdateStandings(bikes, order);
    EXPECT_EQ(order[0], 1); // ridden the same distance in less time
}

TEST_F(RaceProgress, OrderAndGapsHoldAcrossTheLineAndWithLappedRiders)
{
    // Leader at 2 m per step, second 5 m behind at the same speed, a slow rider at 1 m per step.
    std::vector<sRaceProgress> bikes(3);
    double at[3] = {-2.0, -7.0, -12.0};
    const double speed[3] = {2.0, 2.0, 1.0};
    for (int i = 0; i < 3; ++i)
    {
        bikes[static_cast<size_t>(i)].mGridIndex = i;
        PlaceAtStart(bikes[static_cast<size_t>(i)], At(at[i]), true, 0);
    }
    std::vector<int> order;
    mRules.mLapTarget = 5;
    for (int step = 1; step <= 1400; ++step)
    {
        mFrame = step;
        for (size_t i = 0; i < 3; ++i)
        {
            at[i] += speed[i];
            StepProgress(bikes[i], At(at[i]), false, step, false, mRules);
        }
        UpdateStandings(bikes, order);
        // The line lies between the leader and the others every lap: the order never flickers.
        ASSERT_EQ(order, (std::vector<int>{0, 1, 2})) << "step " << step;
        if (step > 10)
        {
            ASSERT_NEAR(GapToBike(bikes[0], bikes[1]), 2, 1) << "step " << step;
        }
    }
    EXPECT_EQ(LapsBehind(bikes[0], bikes[2]), 1);
    // The slow rider is at 1388 m, which the leader passed 700 steps ago.
    EXPECT_NEAR(GapToBike(bikes[0], bikes[2]), 700, 2);
    EXPECT_EQ(bikes[2].mPosition, 2);
}

TEST_F(RaceProgress, LappedRidersFinishBehindTheLeaderAtTheirNextCrossing)
{
    std::vector<sRaceProgress> bikes(3);
    double at[3] = {-2.0, -4.0, -6.0};
    const double speed[3] = {4.0, 3.0, 1.5};
    for (int i = 0; i < 3; ++i)
    {
        bikes[static_cast<size_t>(i)].mGridIndex = i;
        PlaceAtStart(bikes[static_cast<size_t>(i)], At(at[i]), true, 0);
    }
    std::vector<int> order;
    bool leaderFinished = false;
    for (int step = 1; step <= 2000 && !(bikes[1].mFinished && bikes[2].mFinished); ++step)
    {
        for (size_t i = 0; i < 3; ++i)
        {
            at[i] += speed[i];
            StepProgress(bikes[i], At(at[i]), false, step, leaderFinished, mRules);
        }
        UpdateStandings(bikes, order);
        leaderFinished = bikes[order[0]].mFinished;
    }
    ASSERT_TRUE(bikes[0].mFinished);
    EXPECT_EQ(bikes[0].mLap, 3);
    EXPECT_TRUE(bikes[2].mFinished);
    EXPECT_EQ(bikes[2].mLap, 2); // one lap down, flagged at its next crossing
    EXPECT_EQ(bikes[0].mClassification, 0);
    EXPECT_EQ(bikes[1].mClassification, 1); // still on the leader's lap when the slow bike was flagged
    EXPECT_EQ(bikes[2].mClassification, 2);
}

TEST_F(RaceProgress, ARepositionGainsNothingAndVoidsTheLap)
{
    sRaceProgress back, ahead;
    double backAt = 100.0, aheadAt = 100.0;
    PlaceAtStart(back, At(backAt), false, 0);
    PlaceAtStart(ahead, At(aheadAt), false, 0);
    Ride(back, backAt, 400.0, 1.0);
    Ride(ahead, aheadAt, 400.0, 1.0);
    backAt = 380.0;
    Reposition(back, At(backAt)); // put back 20 m: the count follows it
    aheadAt = 450.0;
    Reposition(ahead, At(aheadAt)); // put 50 m ahead: not credited
    Ride(back, backAt, 999.0, 1.0);
    Ride(ahead, aheadAt, 1049.0, 1.0);
    EXPECT_EQ(back.mLap, 1);
    EXPECT_EQ(ahead.mLap, 1);
    Ride(back, backAt, 1000.0, 1.0);
    Ride(ahead, aheadAt, 1050.0, 1.0);
    EXPECT_EQ(back.mLap, 2);
    EXPECT_EQ(ahead.mLap, 2);
    EXPECT_EQ(back.mLaps.mLastLap, kNoTime);
}

} // namespace

// Going back three steps in four never raises the wrong-way flag by its run of backward steps; with no
// riding backwards, the ground lost over the history raises it, and riding on clears it again.
TEST_F(RaceProgress, NoRidingBackwardsMarksABikeThatLosesGroundBetweenForwardSteps)
{
    for (const bool rule : {false, true})
    {
        mRules.mNoBackwardRiders = rule;
        sRaceProgress bike;
        double at = 300.0;
        PlaceAtStart(bike, At(at), false, 0);
        for (int step = 0; step < 60; ++step)
            StepProgress(bike, At(at), false, ++mFrame, false, mRules);
        EXPECT_FALSE(bike.mWrongWay) << "standing still, rule " << rule;
        Ride(bike, at, 400.0, 0.5);
        EXPECT_FALSE(bike.mWrongWay) << "riding on, rule " << rule;

        bool marked = false;
        for (int cycle = 0; cycle < 30; ++cycle)
        {
            Ride(bike, at, at - 1.5, -0.5);
            Ride(bike, at, at + 0.5, 0.5);
            marked = marked || bike.mWrongWay;
        }
        EXPECT_EQ(marked, rule);
        EXPECT_EQ(bike.mWrongWay, rule);
        Ride(bike, at, at + 40.0, 0.5);
        EXPECT_FALSE(bike.mWrongWay) << "forward again, rule " << rule;

        // A reposition forgets the ground lost before it.
        Ride(bike, at, at - 30.0, -0.5);
        EXPECT_TRUE(bike.mWrongWay);
        Reposition(bike, At(at));
        StepProgress(bike, At(at), false, ++mFrame, false, mRules);
        EXPECT_FALSE(bike.mWrongWay);
    }
}
