// The stunt scoring's rules, step by step on a bike whose state is set by hand.
#include "game/race/arcade_score.h"

#include "game/settings/game_settings.h"
#include "tweak/tweak.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

constexpr int kHoldSteps = 60; // "arcade/time_between_bonus"

class ArcadeScoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sStuntSettings& s = gGameSettings.mStunts;
        s.mWheelie.SetClamped(10);
        s.mOvertake.SetClamped(500);
        s.mCleanSection.SetClamped(1000);
        s.mCleanSectionAccumulate.SetClamped(250);
        s.mKill.SetClamped(3000);
        s.mFinishPositionScore.SetClamped(100);
        s.mTimeLimitScale.SetClamped(50);
        mRace.mCrashed = mCrashed;
        mRace.mHumanLap = &mHumanLap;
        mRace.mLapTime = 30;
        mScore.Reset(0, 100000);
    }
    void TearDown() override
    {
        sStuntSettings& s = gGameSettings.mStunts;
        for (IntTweakVariable* v : {&s.mWheelie, &s.mOvertake, &s.mCleanSection, &s.mCleanSectionAccumulate, &s.mKill,
                                    &s.mFinishPositionScore, &s.mTimeLimitScale})
            v->SetClamped(0);
    }

    void Step(int steps = 1)
    {
        for (int i = 0; i < steps; ++i)
        {
            UpdateArcadeScore(mScore, mBike, mRace);
            ++mRace.mFrame;
        }
    }

    bool mCrashed[2] = {false, false};
    int32_t mHumanLap = 1;
    sArcadeBikeState mBike;
    sArcadeRaceState mRace;
    cArcadeScore mScore;
};

TEST_F(ArcadeScoreTest, AHeldWheelieIsOneChainBankedAMomentAfterItEndsOrLostInACrash)
{
    mBike.mWheelie = true;
    Step(25);
    mBike.mWheelie = false;
    Step(kHoldSteps);
    EXPECT_EQ(mScore.mTotal, 0) << "still held open";
    Step();
    EXPECT_EQ(mScore.mTotal, 250);
    EXPECT_EQ(mScore.mBanked[size_t(eArcadeEvent::Wheelie)], 250);

    mBike.mWheelie = true;
    Step(12);
    mBike.mWheelie = false;
    Step(10);
    mBike.mCrashed = true;
    Step();
    EXPECT_EQ(mScore.mTotal, 250);
    EXPECT_EQ(mScore.mLost[size_t(eArcadeEvent::Wheelie)], 120);
    mBike.mCrashed = false;
    Step(2 * kHoldSteps);
    EXPECT_EQ(mScore.mTotal, 250) << "a lost chain is never banked";
}

TEST_F(ArcadeScoreTest, EachOvertakeInARowIsWorthMoreUntilACrash)
{
    // Overtakes far enough apart that each one's chain is banked on its own.
    const auto overtake = [&] {
        --mBike.mPosition;
        Step(kHoldSteps + 2);
    };
    mBike.mPosition = 10;
    Step();
    overtake();
    EXPECT_EQ(mScore.mTotal, 500);
    overtake();
    EXPECT_EQ(mScore.mTotal, 500 + 1000);
    mBike.mCrashed = true;
    Step();
    mBike.mCrashed = false;
    overtake();
    EXPECT_EQ(mScore.mTotal, 500 + 1000 + 500);
}

TEST_F(ArcadeScoreTest, ACleanSectionScoresAtTheNextAndRaisesTheOneAfter)
{
    mBike.mSection = 1;
    Step(kHoldSteps + 2);
    EXPECT_EQ(mScore.mTotal, 1000);
    mBike.mSection = 2;
    Step(kHoldSteps + 2);
    EXPECT_EQ(mScore.mTotal, 1000 + 1250);
    // A crash spoils the section under way, and the value starts again.
    mBike.mCrashed = true;
    Step();
    mBike.mCrashed = false;
    mBike.mSection = 3;
    Step(kHoldSteps + 2);
    EXPECT_EQ(mScore.mTotal, 1000 + 1250) << "the spoilt section scores nothing";
    mBike.mSection = 4;
    Step(kHoldSteps + 2);
    EXPECT_EQ(mScore.mTotal, 1000 + 1250 + 1000);
}

TEST_F(ArcadeScoreTest, ABikeHitThatCrashesSoonIsAKill)
{
    // Bike 1 is hit, then crashes that many steps later.
    const auto hitThenCrash = [&](int steps) {
        mCrashed[1] = false;
        mBike.mBikeHit = 1;
        Step();
        mBike.mBikeHit = kArcadeNoBike;
        Step(steps);
        mCrashed[1] = true;
        Step(kHoldSteps + 2);
        return mScore.mBanked[size_t(eArcadeEvent::Kill)];
    };
    EXPECT_EQ(hitThenCrash(50), 3000);
    EXPECT_EQ(hitThenCrash(130), 3000) << "too late: the window of a hit is 120 steps";
}

TEST_F(ArcadeScoreTest, TimeUpWipesTheBankAndAHumanLapRestartsTheClockFromNow)
{
    mBike.mHuman = true;
    mBike.mLap = 1;
    mRace.mLapTarget = 3;
    mScore.Reset(0, 300);
    mBike.mWheelie = true;
    Step(10);
    mBike.mWheelie = false;
    Step(kHoldSteps + 2);
    ASSERT_EQ(mScore.mTotal, 100);
    Step(301 - mRace.mFrame);
    EXPECT_TRUE(mScore.TimeUp());
    EXPECT_EQ(mScore.mTotal, 0);
    EXPECT_EQ(mScore.mBanked[size_t(eArcadeEvent::Wheelie)], 0);
    mBike.mWheelie = true;
    Step(20);
    EXPECT_EQ(mScore.mChain[size_t(eArcadeEvent::Wheelie)], 0.0f) << "out of time nothing scores";

    // The next lap: ArcadeLapTime(track 0) = trunc(97 x 1.4) x 50 / 100 = 67 s from this frame.
    mRace.mLapTime = ArcadeLapTime(0);
    ASSERT_EQ(mRace.mLapTime, 67);
    mBike.mLap = 2;
    const int32_t now = mRace.mFrame;
    Step();
    EXPECT_FALSE(mScore.TimeUp());
    EXPECT_EQ(mScore.mTimeLimit, now + 67 * 60);
    EXPECT_EQ(mHumanLap, 2);
    Step(10);
    mBike.mWheelie = false;
    Step(kHoldSteps + 2);
    EXPECT_GT(mScore.mTotal, 0) << "scoring resumes";
}

TEST_F(ArcadeScoreTest, ALapWithTimeLeftAddsTheLapTimeToTheLimit)
{
    mBike.mHuman = true;
    mBike.mLap = 1;
    mScore.Reset(0, 1000);
    Step();
    mBike.mLap = 2;
    Step();
    EXPECT_EQ(mScore.mTimeLimit, 1000 + 30 * 60);
    mRace.mTurbo = true;
    mBike.mLap = 3;
    Step();
    EXPECT_EQ(mScore.mTimeLimit, 1000 + 30 * 60 + 15 * 60) << "the turbo cheat halves it";
}

TEST_F(ArcadeScoreTest, TheFinishingBonusGoesToTheFirstNinePlacesWithTimeLeft)
{
    const struct
    {
        int32_t place;
        int32_t bonus;
    } cases[] = {{0, 50000}, {1, 30000}, {8, 1000}, {9, 0}, {15, 0}};
    for (const auto& c : cases)
    {
        cArcadeScore score;
        score.Reset(0, 100000);
        AwardArcadeFinishPosition(score, c.place);
        EXPECT_EQ(score.mTotal, c.bonus) << "place " << c.place;
    }
    cArcadeScore late;
    late.Reset(0, 0);
    UpdateArcadeScore(late, mBike, mRace); // frame 0: the time runs out
    AwardArcadeFinishPosition(late, 0);
    EXPECT_EQ(late.mTotal, 0);
}

TEST_F(ArcadeScoreTest, AFinishedBikeBanksItsOpenChainsAndItsRunningCleanSectionOnce)
{
    mBike.mWheelie = true;
    Step(5);
    mBike.mWheelie = false;
    mBike.mFinished = true;
    mBike.mFinishPosition = 2;
    Step(3);
    // 20000 for third place, the wheelie's 50 without waiting for its hold, and the clean section under way.
    EXPECT_EQ(mScore.mTotal, 20000 + 50 + 1000);
    EXPECT_TRUE(mScore.mFinishBanked);
}

TEST(ArcadeTimes, TheTracksInitialTimesFollowTheModifier)
{
    EXPECT_EQ(ArcadeInitialTime(0), 135);  // ashford: 97 x 1.4
    EXPECT_EQ(ArcadeInitialTime(19), 54);  // boulevard: 39 x 1.4
    EXPECT_EQ(ArcadeInitialTime(16), 151); // quarry: 108 x 1.4
    EXPECT_EQ(ArcadeInitialTime(-1), 0);
    EXPECT_EQ(ArcadeInitialTime(35), 0);
}

} // namespace
