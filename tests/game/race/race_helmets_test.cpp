// The helmets of the split points and the line: their colours against the field's and the rider's best,
// a lap that does not count, and a new lap clearing the last one's.

#include "game/race/race_helmets.h"

#include <gtest/gtest.h>

namespace
{

sRaceRules TwoSplits()
{
    sRaceRules rules;
    rules.mSplitCount = 2;
    return rules;
}

// Makes the bike pass its next split after `time` steps of the lap, as the race rules record it.
void PassSplit(sRaceProgress& p, int32_t time)
{
    const int32_t s = p.mSplits.mNext++;
    p.mSplits.mTime[s] = time;
    if (!p.mLaps.mLapInvalid && (p.mSplits.mBest[s] == kNoTime || time < p.mSplits.mBest[s]))
        p.mSplits.mBest[s] = time;
}

void CrossLine(sRaceProgress& p, int32_t time)
{
    p.mLaps.mLineCrossed = true;
    p.mLaps.mLastLap = p.mLaps.mLapInvalid ? kNoTime : time;
    if (p.mLaps.mLastLap != kNoTime && (p.mLaps.mBestLap == kNoTime || time < p.mLaps.mBestLap))
        p.mLaps.mBestLap = time;
    p.mLaps.mLapInvalid = false;
    p.mSplits.mNext = 0;
    ++p.mLap;
}

class RaceHelmets : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mBikes[0].mLap = mBikes[1].mLap = 1;
        mHelmets.Reset(2);
    }
    void Step(int32_t frame)
    {
        mHelmets.Step({&mBikes[0], &mBikes[1]}, mRules, frame);
        for (sRaceProgress& p : mBikes)
            p.mLaps.mLineCrossed = false;
    }
    int32_t Kind(int bike, int slot) const { return mHelmets.Slots(size_t(bike))[slot].kind; }

    sRaceRules mRules = TwoSplits();
    sRaceProgress mBikes[2];
    cRaceHelmets mHelmets;
};

TEST_F(RaceHelmets, ColourComparesWithTheFieldAndTheRidersOwnBest)
{
    PassSplit(mBikes[0], 600);
    Step(600);
    EXPECT_EQ(Kind(0, 0), int32_t(eHelmetKind::FieldBest));
    EXPECT_EQ(mHelmets.Slots(0)[0].startFrame, 600);
    EXPECT_EQ(mHelmets.Slots(0)[0].endFrame, -1);
    EXPECT_EQ(Kind(0, 1), int32_t(eHelmetKind::None));

    // Slower than the field's best, but the second bike's first time there is its own best.
    PassSplit(mBikes[1], 650);
    Step(650);
    EXPECT_EQ(Kind(1, 0), int32_t(eHelmetKind::OwnBest));

    PassSplit(mBikes[0], 1300);
    PassSplit(mBikes[1], 1250);
    Step(1300);
    EXPECT_EQ(Kind(0, 1), int32_t(eHelmetKind::FieldBest));
    EXPECT_EQ(Kind(1, 1), int32_t(eHelmetKind::FieldBest)) << "the later bike in the same step beats it";

    // The line fills the slot after the splits.
    CrossLine(mBikes[0], 2000);
    Step(2000);
    EXPECT_EQ(Kind(0, 2), int32_t(eHelmetKind::FieldBest));
    EXPECT_EQ(Kind(0, 0), int32_t(eHelmetKind::FieldBest)) << "the lap's helmets stay up after the line";

    // The next lap's first split clears the last lap's; slower than both bests is grey.
    PassSplit(mBikes[0], 700);
    Step(2700);
    EXPECT_EQ(Kind(0, 0), int32_t(eHelmetKind::Slower));
    EXPECT_EQ(Kind(0, 1), int32_t(eHelmetKind::None));
    EXPECT_EQ(Kind(0, 2), int32_t(eHelmetKind::None));
}

TEST_F(RaceHelmets, LapThatDoesNotCountShowsGreyAndSetsNoBest)
{
    mBikes[0].mLaps.mLapInvalid = true;
    PassSplit(mBikes[0], 500);
    Step(500);
    EXPECT_EQ(Kind(0, 0), int32_t(eHelmetKind::Slower));
    PassSplit(mBikes[1], 650);
    Step(650);
    EXPECT_EQ(Kind(1, 0), int32_t(eHelmetKind::FieldBest)) << "the cut lap's time is no field best";
}

TEST_F(RaceHelmets, SplitsBeyondTheSlotsAndBikesBeyondTheResetAreIgnored)
{
    mRules.mSplitCount = kMaxSplitPoints;
    for (int s = 0; s < kMaxSplitPoints; ++s)
        PassSplit(mBikes[0], 100 * (s + 1));
    sRaceProgress extra;
    mHelmets.Step({&mBikes[0], &mBikes[1], &extra}, mRules, 500);
    // Four splits fill the four slots; the line has none left.
    CrossLine(mBikes[0], 900);
    Step(900);
    for (int slot = 0; slot < kHelmetSlots; ++slot)
    {
        EXPECT_EQ(Kind(0, slot), int32_t(eHelmetKind::FieldBest));
        EXPECT_EQ(mHelmets.Slots(0)[slot].startFrame, 500);
    }
    EXPECT_EQ(mHelmets.Slots(2), nullptr);
}

TEST_F(RaceHelmets, NothingBeforeTheFirstLapAndNothingAfterAReset)
{
    mBikes[0].mLap = 0;
    PassSplit(mBikes[0], 100);
    Step(100);
    EXPECT_EQ(Kind(0, 0), int32_t(eHelmetKind::None));

    mBikes[1].mSplits.mNext = 0;
    PassSplit(mBikes[1], 300);
    Step(300);
    EXPECT_EQ(Kind(1, 0), int32_t(eHelmetKind::FieldBest));
    mHelmets.Reset(2);
    EXPECT_EQ(Kind(1, 0), int32_t(eHelmetKind::None));
}

} // namespace
