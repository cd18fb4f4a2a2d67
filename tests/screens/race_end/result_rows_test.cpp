// The rows of the results table read from a race's standings, and the table's scrolling.
#include "screens/race_end/result_rows.h"
#include "screens/race_end/results_scroll.h"
#include "test_texts.h"

#include "game/settings/player_blocks.h"

#include "core/language_table.h"
#include "gen/text_ids.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

class ResultRowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gGameSettings.mScoringMode.Set(int(eScoringMode::ChampionshipFixedLength));
        mRules.mLapTarget = 2;
        RegisterTexts({{TextId::kLapsBehind, "+%1 lap"}});
    }
    void TearDown() override
    {
        gGameSettings.mScoringMode.Set(int(eScoringMode::ChampionshipFixedLength));
        for (int slot = 0; slot < 4; ++slot)
            CompetitorBlock(slot).mType.Set(int(eBikeType::Off));
    }

    // A bike of a two-lap race: finished when its lap count is past 2, at `steps` race steps.
    void AddBike(int slot, eBikeType type, const char* name, int32_t lap, int32_t steps)
    {
        PlayerGameData& block = CompetitorBlock(slot);
        block.mType.Set(int(type));
        block.mFullName.SetText(name);
        auto bike = std::make_unique<cRaceBike>(slot, block, nullptr, mSpline);
        bike->SetRules(mRules);
        bike->mProgress.mGridIndex = slot;
        bike->mProgress.mLap = lap;
        bike->mProgress.mDistance = int64_t(lap - 1) * kLapUnits;
        bike->mProgress.mFinished = lap > mRules.mLapTarget;
        bike->mProgress.mRaceTime = bike->mProgress.mFinished ? steps : kNoTime;
        mBikes.Add(std::move(bike));
        mBikes.UpdateStandings();
    }

    sResultRows Rows()
    {
        sRaceStandings standings;
        BuildRaceStandings(mBikes, standings);
        sResultRows rows;
        BuildResultRows(standings, gGameSettings.mScoringMode.Get(), rows);
        return rows;
    }

    TrackSpline mSpline;
    sRaceRules mRules;
    RaceBikeList mBikes;
};

TEST_F(ResultRowsTest, FinishersReadTheWinnersTimeThenTheirGapsWhileOthersRideOn)
{
    AddBike(0, eBikeType::Ai, "Cy Marrow", 3, 7290);
    AddBike(1, eBikeType::Human, "Ann Vesta", 3, 7200);
    AddBike(2, eBikeType::Ai, "Bo Kettle", 2, 0); // still on his last lap: not listed yet
    AddBike(3, eBikeType::Ai, "Di Quorn", 3, 9000);

    const sResultRows rows = Rows();
    ASSERT_EQ(rows.mCount, 3);
    const struct
    {
        const char* name;
        int32_t position;
        bool local;
        const char* result;
    } expected[] = {
        {"Ann Vesta", 0, true, "2:00.00"},
        {"Cy Marrow", 1, false, "+1.50"},
        {"Di Quorn", 2, false, "+30.00"},
    };
    for (int i = 0; i < rows.mCount; ++i)
    {
        const sResultRow& row = rows.mRows[size_t(i)];
        EXPECT_EQ(row.mKind, eResultRow::Rider) << i;
        EXPECT_STREQ(row.mName, expected[i].name) << i;
        EXPECT_EQ(row.mPosition, expected[i].position) << i;
        EXPECT_EQ(row.mLocal, expected[i].local) << i;
        EXPECT_STREQ(row.mResult, expected[i].result) << i;
    }
    EXPECT_EQ(rows.FirstLocal(), 0);
}

TEST_F(ResultRowsTest, OtherScoringsListTheHumansWithoutAResult)
{
    gGameSettings.mScoringMode.Set(int(eScoringMode::None));
    AddBike(0, eBikeType::Ai, "Cy Marrow", 3, 7290);
    AddBike(1, eBikeType::Human, "Ann Vesta", 2, 0);
    const sResultRows rows = Rows();
    ASSERT_EQ(rows.mCount, 1);
    EXPECT_STREQ(rows.mRows[0].mName, "Ann Vesta");
    EXPECT_STREQ(rows.mRows[0].mResult, "");
}

TEST_F(ResultRowsTest, StuntAndTagRacesShowEachRidersScore)
{
    AddBike(0, eBikeType::Ai, "Cy Marrow", 3, 7290);
    AddBike(1, eBikeType::Human, "Ann Vesta", 3, 7200);
    mBikes.Bike(0).mScores.mStuntScore = 8000;
    mBikes.Bike(1).mScores.mStuntScore = 12500;
    mBikes.Bike(1).mScores.mTagParticipant = true;
    mBikes.Bike(1).mScores.mTagScore = 42;
    gGameSettings.mScoringMode.Set(int(eScoringMode::Stunt));
    sResultRows rows = Rows();
    ASSERT_EQ(rows.mCount, 2);
    EXPECT_STREQ(rows.mRows[0].mName, "Ann Vesta");
    EXPECT_STREQ(rows.mRows[0].mResult, "12500");
    EXPECT_STREQ(rows.mRows[1].mResult, "8000");
    gGameSettings.mScoringMode.Set(int(eScoringMode::Tag));
    rows = Rows();
    ASSERT_EQ(rows.mCount, 1);
    EXPECT_STREQ(rows.mRows[0].mResult, "42");
}

TEST(ResultRows, AfterTwoSeparatorsTheRidersAreNotClassifiedAndShowNoResult)
{
    sRaceStandings standings;
    TrackSpline spline;
    PlayerGameData& block = CompetitorBlock(5);
    cRaceBike rider(5, block, nullptr, spline);
    cRaceBike ghost(6, CompetitorBlock(6), nullptr, spline);
    standings.mEntries[0] = {&rider, 0, 100};
    standings.mEntries[1] = {};
    standings.mEntries[2] = {};
    standings.mEntries[3] = {&ghost, 0, 90};
    standings.mCount = 4;
    std::strcpy(standings.mTime[0], "0:01.67");
    std::strcpy(standings.mTime[3], "0:01.50");
    std::strcpy(standings.mName[3], "Ghost Rider");

    sResultRows rows;
    BuildResultRows(standings, eScoringMode::ChampionshipFixedLength, rows);
    ASSERT_EQ(rows.mCount, 4);
    EXPECT_EQ(rows.mRows[0].mKind, eResultRow::Rider);
    EXPECT_EQ(rows.mRows[1].mKind, eResultRow::Separator);
    EXPECT_EQ(rows.mRows[2].mKind, eResultRow::Heading);
    EXPECT_EQ(rows.mRows[3].mKind, eResultRow::Unranked);
    EXPECT_STREQ(rows.mRows[3].mName, "Ghost Rider");
    EXPECT_STREQ(rows.mRows[3].mResult, "") << "a rider who is not classified has no result";
    EXPECT_EQ(rows.FirstLocal(), rows.mCount) << "no local human among them";
}

TEST(ResultsScroll, EntryShowsTheBlockOfTheFirstLocalRider)
{
    const struct
    {
        int32_t firstLocal, length, target;
    } cases[] = {
        {0, 20, 0},   {1, 20, 0},   {7, 20, 0},   {8, 20, 6},
        {14, 20, 12}, {19, 20, 12}, {20, 20, 12}, // no local rider: the list's length; never past the last block of 8
        {5, 5, 0},    {0, 0, 0},    {3, 22, 0},   {21, 22, 14},
    };
    for (const auto& c : cases)
    {
        const sResultsScroll scroll = InitialResultsScroll(c.firstLocal, c.length);
        EXPECT_EQ(scroll.mTarget, c.target) << c.firstLocal << " of " << c.length;
        EXPECT_EQ(scroll.mCurrent, float(c.target));
    }
}

TEST(ResultsScroll, ScrollingMovesByBlocksWithinTheListAndWaitsForTheAnimation)
{
    sResultsScroll scroll = InitialResultsScroll(0, 20);
    EXPECT_FALSE(ScrollResults(scroll, true, false, 20)) << "already at the top";
    EXPECT_TRUE(ScrollResults(scroll, false, true, 20));
    EXPECT_EQ(scroll.mTarget, 6);
    EXPECT_FALSE(ScrollResults(scroll, false, true, 20)) << "the table is still moving";
    int frames = 0;
    while (scroll.mCurrent != 6.0f && frames < 1000)
    {
        StepResultsScroll(scroll, 3, 0.0408f);
        ++frames;
    }
    // Six rows of 0.0408 at three 640ths of the screen a frame: 52 steps and the last bit.
    EXPECT_EQ(frames, 53);
    EXPECT_TRUE(ScrollResults(scroll, false, true, 20));
    EXPECT_EQ(scroll.mTarget, 12);
    scroll.mCurrent = 12.0f;
    EXPECT_FALSE(ScrollResults(scroll, false, true, 20)) << "12 + 8 rows reach the end";

    sResultsScroll few = InitialResultsScroll(0, 8);
    EXPECT_FALSE(ScrollResults(few, false, true, 8)) << "eight rows fit: nothing to scroll";
    EXPECT_FALSE(ScrollResults(few, true, false, 8));
}

TEST(ResultsScroll, ARowPitchOrSpeedOfZeroMovesAtOnce)
{
    sResultsScroll scroll{6, 0.0f};
    StepResultsScroll(scroll, 3, 0.0f);
    EXPECT_EQ(scroll.mCurrent, 6.0f);
    sResultsScroll still{6, 2.0f};
    StepResultsScroll(still, 0, 0.0408f);
    EXPECT_EQ(still.mCurrent, 6.0f) << "a speed of 0 would never arrive: it moves at once too";
}

} // namespace
