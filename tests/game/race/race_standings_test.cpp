// The results list, its texts and the rating changes, on bikes whose progress is set by hand.
#include "game/race/race_standings.h"

#include "game/settings/player_blocks.h"

#include "core/language_table.h"
#include "gen/text_ids.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <memory>
#include <string>

namespace
{

// A string table whose only text is the laps-behind template.
void RegisterLapsBehindText()
{
    const char text[] = "+%1 lap";
    const uint32_t count = uint32_t(TextId::kLapsBehind) + 1;
    std::vector<uint8_t> block(4 + 4 * count + 1 + sizeof(text));
    std::memcpy(block.data(), &count, 4);
    for (uint32_t i = 0; i < count; ++i)
    {
        // Offsets count from the first offset; every other entry is the empty text after them.
        const uint32_t offset = 4 * count + (i == count - 1 ? 1 : 0);
        std::memcpy(block.data() + 4 + 4 * i, &offset, 4);
    }
    std::memcpy(block.data() + 4 + 4 * count + 1, text, sizeof(text));
    ASSERT_TRUE(LanguageTable::RegisterTable(block, 0));
    ASSERT_STREQ(LanguageTable::GetString(TextId::kLapsBehind), text);
}

class RaceStandingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gGameSettings.mScoringMode.Set(int(eScoringMode::ChampionshipFixedLength));
        RegisterLapsBehindText();
    }
    void TearDown() override
    {
        for (int slot = 0; slot < 4; ++slot)
            CompetitorBlock(slot).mType.Set(int(eBikeType::Off));
        gGameSettings.mScoringMode.Set(int(eScoringMode::Championship));
    }

    // A bike that finished lap `laps` (of a one-lap race) after `steps` race steps.
    cRaceBike& AddBike(int slot, int32_t laps, int32_t steps)
    {
        CompetitorBlock(slot).mType.Set(int(eBikeType::Ai));
        auto bike = std::make_unique<cRaceBike>(slot, CompetitorBlock(slot), nullptr, mSpline);
        bike->SetRules(mRules);
        bike->mProgress.mGridIndex = slot;
        bike->mProgress.mLap = laps;
        bike->mProgress.mDistance = int64_t(laps) * kLapUnits;
        bike->mProgress.mRaceTime = steps;
        bike->mProgress.mFinished = laps > mRules.mLapTarget;
        cRaceBike& added = *bike;
        mBikes.Add(std::move(bike));
        return added;
    }

    TrackSpline mSpline;
    sRaceRules mRules;
    RaceBikeList mBikes;
};

TEST_F(RaceStandingsTest, FixedLengthRacesSortByTimeAndShowTheLappedBikesLaps)
{
    mRules.mLapTarget = 3;
    AddBike(0, 4, 3000);
    AddBike(1, 4, 2900);
    AddBike(2, 2, 2990); // brought home by the leader's finish, two laps down
    AddBike(3, 4, 3060);
    mBikes.UpdateStandings();
    sRaceStandings standings;
    BuildRaceStandings(mBikes, standings);
    // Only finishers are taken in this scoring; the lapped bike has not finished.
    ASSERT_EQ(standings.mCount, 3);
    EXPECT_EQ(standings.mEntries[0].mBike->Index(), 1);
    EXPECT_EQ(standings.mEntries[1].mBike->Index(), 0);
    EXPECT_EQ(standings.mEntries[2].mBike->Index(), 3);
    EXPECT_STREQ(standings.mTime[0], "0:48.33");
    EXPECT_STREQ(standings.mTime[1], "+1.67");
    EXPECT_EQ(standings.mName[4][0], 0); // unused rows are empty
}

TEST_F(RaceStandingsTest, ALappedFinisherSortsLastAndReadsItsLapsBehind)
{
    mRules.mLapTarget = 0; // every bike past the line has finished
    AddBike(0, 3, 3100);
    AddBike(1, 1, 3000);
    AddBike(2, 3, 3050);
    mBikes.UpdateStandings();
    sRaceStandings standings;
    BuildRaceStandings(mBikes, standings);
    ASSERT_EQ(standings.mCount, 3);
    EXPECT_EQ(standings.mEntries[2].mBike->Index(), 1);
    EXPECT_EQ(standings.mEntries[2].mFinishingWord >> kLapsBehindShift, 2u);
    EXPECT_STREQ(standings.mTime[2], "+2 lap");
}

TEST_F(RaceStandingsTest, StuntAndTagRacesListByDescendingScoreWithTiesByGrid)
{
    mRules.mLapTarget = 1;
    cRaceBike& a = AddBike(0, 1, 0);
    cRaceBike& b = AddBike(1, 1, 0);
    cRaceBike& c = AddBike(2, 1, 0);
    a.mScores.mStuntScore = 400, b.mScores.mStuntScore = 900, c.mScores.mStuntScore = 400;
    // Only b and c take part in the tag; a computer rider outside it is not listed.
    b.mScores.mTagParticipant = c.mScores.mTagParticipant = true;
    b.mScores.mTagScore = 3, c.mScores.mTagScore = 7;
    mBikes.UpdateStandings();
    const struct
    {
        eScoringMode scoring;
        std::vector<int> order;
    } cases[] = {{eScoringMode::Stunt, {1, 0, 2}}, {eScoringMode::Tag, {2, 1}}};
    for (const auto& row : cases)
    {
        gGameSettings.mScoringMode.Set(int(row.scoring));
        sRaceStandings standings;
        BuildRaceStandings(mBikes, standings);
        ASSERT_EQ(standings.mCount, int(row.order.size())) << int(row.scoring);
        for (size_t i = 0; i < row.order.size(); ++i)
        {
            EXPECT_EQ(standings.mEntries[i].mBike->Index(), row.order[i]) << int(row.scoring) << " row " << i;
            EXPECT_EQ(standings.mEntries[i].mPosition, int(i));
        }
    }
}

TEST(EloChanges, EqualRatingsExpectAnEvenResultAndTheClampLimitsTheDifference)
{
    bool part[kEloEntrants] = {true, true, true, true};
    float ratings[kEloEntrants] = {1500, 1500, 1500, 1500};
    float changes[kEloEntrants] = {};
    ComputeEloChanges(part, ratings, changes);
    // S = 10; the winner: sum over k of (k+1) * 25 / 10 * (1 - e), e = 0.5 but 1 for the last.
    EXPECT_NEAR(changes[0], (1 + 2 + 3) * 2.5f * 0.5f, 1e-4f);
    EXPECT_NEAR(changes[3], 4 * 2.5f * (1.0f - 1.0f) + (1 + 2 + 3) * 2.5f * (0.0f - 0.5f), 1e-4f);
    EXPECT_EQ(changes[4], 0.0f);

    float far[kEloEntrants] = {2500, 1500};
    float clamped[kEloEntrants] = {1700, 1500};
    bool two[kEloEntrants] = {true, true};
    float a[kEloEntrants] = {}, b[kEloEntrants] = {};
    ComputeEloChanges(two, far, a);
    ComputeEloChanges(two, clamped, b);
    EXPECT_FLOAT_EQ(a[0], b[0]);
    EXPECT_FLOAT_EQ(a[1], b[1]);
}

} // namespace
