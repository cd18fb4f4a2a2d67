// The track achievements a race earns: each rule on a small field of bikes whose progress the test moves
// as the race rules would, and an achievement earned once however often its rule holds.

#include "game/race/track_achievements.h"

#include <gtest/gtest.h>

namespace
{

class TrackAchievements : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int i = 0; i < 6; ++i)
            mBikes[i].mGridIndex = mBikes[i].mPosition = i;
        mRules.Reset(6);
    }
    void Step()
    {
        std::vector<sAchievementBike> bikes;
        for (int i = 0; i < 6; ++i)
            bikes.push_back({&mBikes[i], mCrashed[i]});
        mRules.Step(bikes);
        for (sRaceProgress& p : mBikes)
            p.mLaps.mLineCrossed = false;
    }
    // Every bike starts its first lap; then bike b completes laps of `time` steps, the last one finishing.
    void StartAll()
    {
        for (sRaceProgress& p : mBikes)
            p.mLap = 1;
        Step();
    }
    void CompleteLap(int b, int32_t time, bool finish, bool counted = true)
    {
        sRaceProgress& p = mBikes[b];
        p.mLaps.mLineCrossed = true;
        p.mLaps.mLastLap = counted ? time : kNoTime;
        if (counted && (p.mLaps.mBestLap == kNoTime || time < p.mLaps.mBestLap))
            p.mLaps.mBestLap = time;
        ++p.mLap;
        if (finish)
            p.mFinished = true, p.mClassification = p.mPosition;
    }
    bool Has(int b, eTrackAchievement a) const { return (mRules.Earned(size_t(b)) & AchievementBit(a)) != 0; }

    sRaceProgress mBikes[6];
    bool mCrashed[6] = {};
    cTrackAchievements mRules;
};

TEST_F(TrackAchievements, AWinFromPoleLeadingEveryLapEarnsItsSet)
{
    StartAll();
    EXPECT_TRUE(Has(0, eTrackAchievement::Pole));
    EXPECT_FALSE(Has(1, eTrackAchievement::Pole));
    CompleteLap(0, 3600, false);
    CompleteLap(1, 3700, false);
    Step();
    EXPECT_TRUE(Has(0, eTrackAchievement::CleanLap));
    EXPECT_EQ(mRules.EarnedLastStep(0), AchievementBit(eTrackAchievement::CleanLap));
    CompleteLap(0, 3500, true);
    CompleteLap(1, 3400, true);
    Step();
    EXPECT_TRUE(Has(0, eTrackAchievement::Win));
    EXPECT_TRUE(Has(0, eTrackAchievement::AllLapsLed));
    EXPECT_TRUE(Has(0, eTrackAchievement::NoCrash));
    EXPECT_FALSE(Has(0, eTrackAchievement::FastestLap)) << "the second bike's 3400 is faster";
    EXPECT_TRUE(Has(1, eTrackAchievement::FastestLap));
    EXPECT_FALSE(Has(1, eTrackAchievement::Win));
    EXPECT_FALSE(Has(0, eTrackAchievement::FromBack)) << "pole is no back row";
    EXPECT_FALSE(Has(0, eTrackAchievement::GoldLap)) << "tracks have no gold times";
    Step();
    EXPECT_EQ(mRules.EarnedLastStep(0), 0u) << "each is earned once";
}

TEST_F(TrackAchievements, OffTrackCrashesAndLostLeadsWithholdTheirs)
{
    StartAll();
    // A lap with steps off the track, or one that does not count, is no clean lap.
    mBikes[5].mOffTrackSteps = 12;
    CompleteLap(5, 3600, false);
    CompleteLap(4, 3600, false, false);
    Step();
    EXPECT_FALSE(Has(5, eTrackAchievement::CleanLap));
    EXPECT_FALSE(Has(4, eTrackAchievement::CleanLap));
    // The back-row bike crashes, then takes the lead and wins, but did not lead the first lap.
    mCrashed[5] = true;
    Step();
    mCrashed[5] = false;
    mBikes[5].mPosition = 0, mBikes[0].mPosition = 5;
    CompleteLap(5, 3300, true);
    Step();
    EXPECT_TRUE(Has(5, eTrackAchievement::Win));
    EXPECT_TRUE(Has(5, eTrackAchievement::FromBack)) << "grid slot 5 of 6 is in the back row";
    EXPECT_FALSE(Has(5, eTrackAchievement::AllLapsLed));
    EXPECT_FALSE(Has(5, eTrackAchievement::NoCrash));
    EXPECT_TRUE(Has(5, eTrackAchievement::CleanLap)) << "its last lap stayed on the track";
    mRules.Reset(6);
    EXPECT_EQ(mRules.Earned(5), 0u);
    EXPECT_EQ(mRules.Earned(9), 0u);
}

TEST(TrackAchievementsAlone, ABikeAloneOnTheGridOrWithGhostsTakesNoPole)
{
    // A time trial: the player in grid slot 0, then the same with two ghosts riding stored laps.
    for (const int ghosts : {0, 2})
    {
        sRaceProgress bikes[3];
        std::vector<sAchievementBike> field;
        for (int i = 0; i <= ghosts; ++i)
        {
            bikes[i].mGridIndex = bikes[i].mPosition = i;
            bikes[i].mLap = 1;
            field.push_back({&bikes[i], false, i == 0});
        }
        cTrackAchievements rules;
        rules.Reset(field.size());
        rules.Step(field);
        EXPECT_EQ(rules.Earned(0) & AchievementBit(eTrackAchievement::Pole), 0u) << ghosts << " ghosts";
    }
}

} // namespace
