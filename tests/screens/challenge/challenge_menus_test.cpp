// The challenge menus over the real tables: which rows a profile sees and the walk from a list index to its
// challenge, the first challenge still to win, the medal totals, the rider a chase follows, and the race a
// challenge chosen in the menus is set up with.
#include "../career/season_profile_fixture.h"

#include "screens/challenge/menus/challenge_flow.h"
#include "screens/challenge/menus/challenge_lists.h"

#include "data/game_tables.h"
#include "data/profile_slots.h"
#include "data/unlocks.h"
#include "game/challenge/challenge_table.h"
#include "game/flow/cheats.h"
#include "game/settings/career_settings.h"
#include "game/settings/game_settings.h"
#include "game/settings/player_blocks.h"
#include "scripting/records/records.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

class ChallengeMenusTest : public SeasonProfileFixture
{
protected:
    void SetUp() override
    {
        SeasonProfileFixture::SetUp();
        BuildChallengeTable();
        // Ashford (0) and Caldera (2) are the profile's; Brenmoor (1) and the rest are not.
        std::memset(Profile().mUnlockBits, 0, sizeof Profile().mUnlockBits);
        SetUnlockBit(Profile().mUnlockBits, TrackVariantBit(0, 0));
        SetUnlockBit(Profile().mUnlockBits, TrackVariantBit(2, 0));
    }
    void TearDown() override
    {
        gCareerSettings.mUnlocks.mAllChallenges.Set(false);
        gDebugCheats.mUnlockChallenges.Set(false);
        SetCurrentChallengeRow(-1);
        SeasonProfileFixture::TearDown();
    }
    static PlayerProfile& Profile() { return GetProfileSlot(0).mProfile; }
};

TEST_F(ChallengeMenusTest, TheProgressListWalksOnlyTheTracksTheProfileHas)
{
    const PlayerProfile& profile = Profile();
    EXPECT_TRUE(ChallengeRowListed(profile, kTrainingRow));
    EXPECT_FALSE(ChallengeRowListed(profile, 1));
    EXPECT_FALSE(ChallengeRowListed(profile, kChallengeTableRows));
    EXPECT_EQ(CountListedChallenges(profile, 0, kTrainingRow), 6);

    struct sCase
    {
        int mIndex, mRow, mNumber;
    };
    // Index 3 is Caldera's first: Brenmoor's three are not in the list.
    for (const sCase c : {sCase{0, 0, 0}, sCase{2, 0, 2}, sCase{3, 2, 0}, sCase{5, 2, 2}})
    {
        int row = -1, number = -1;
        ASSERT_TRUE(FindListedChallenge(profile, 0, c.mIndex, row, number)) << c.mIndex;
        EXPECT_EQ(row, c.mRow) << c.mIndex;
        EXPECT_EQ(number, c.mNumber) << c.mIndex;
    }
    int row = -1, number = -1;
    // Past the circuits the walk reaches training, and stops at its end.
    ASSERT_TRUE(FindListedChallenge(profile, 0, 6, row, number));
    EXPECT_EQ(row, kTrainingRow);
    EXPECT_FALSE(FindListedChallenge(profile, 0, 6 + ChallengeCount(kTrainingRow), row, number));
    EXPECT_FALSE(FindListedChallenge(profile, 0, -1, row, number));

    // Either unlock-all option lists every circuit.
    gDebugCheats.mUnlockChallenges.Set(true);
    EXPECT_EQ(CountListedChallenges(profile, 0, kTrainingRow), 54);
    gDebugCheats.mUnlockChallenges.Set(false);
    gCareerSettings.mUnlocks.mAllChallenges.Set(true);
    ASSERT_TRUE(FindListedChallenge(profile, 0, 3, row, number));
    EXPECT_EQ(row, 1);
}

TEST_F(ChallengeMenusTest, AListOpensOnTheFirstChallengeStillToWinAndCountsMedalsOfTheCircuitsOnly)
{
    PlayerProfile& profile = Profile();
    EXPECT_EQ(FirstChallengeWithoutMedal(profile, 0), 0);
    profile.mChallenges[0][0].mMedal = 3;
    profile.mChallenges[0][1].mMedal = 1;
    EXPECT_EQ(FirstChallengeWithoutMedal(profile, 0), 2);
    profile.mChallenges[0][2].mMedal = 2;
    EXPECT_EQ(FirstChallengeWithoutMedal(profile, 0), 0) << "every one won: the first";
    profile.mChallenges[5][1].mMedal = 3;
    profile.mChallenges[kTrainingRow][0].mMedal = 3; // a lesson passed is no medal
    const sMedalCounts counts = CountMedalsByKind(profile);
    EXPECT_EQ(counts.mGold, 2);
    EXPECT_EQ(counts.mSilver, 1);
    EXPECT_EQ(counts.mBronze, 1);
}

TEST_F(ChallengeMenusTest, AChaseFollowsTheRiderOfItsNameOrOfItsKeyWrittenWithSpaces)
{
    const BuiltInRiderData* third = GetBuiltInRiderData(2);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(FollowedRiderIndex(third->mName.Text()), 2);
    ASSERT_STREQ(third->mKey.Text(), "rider_03");
    EXPECT_EQ(FollowedRiderIndex("Rider 03"), 2);
    EXPECT_EQ(FollowedRiderIndex("rider_0"), kBuiltInRiderCount) << "a key's start is not the key";
    EXPECT_EQ(FollowedRiderIndex("Nobody Known"), kBuiltInRiderCount);
    EXPECT_EQ(FollowedRiderIndex(""), 0);
}

TEST_F(ChallengeMenusTest, AChallengeChosenInTheMenusRacesAloneInTrainingOnTheProfilesControls)
{
    gGameSettings.mStoreReplay.Set(true);
    ASSERT_TRUE(SetUpMenuChallengeRace(0, kTrainingRow, 1));
    EXPECT_EQ(gGameSettings.Mode(), eGameMode::Training);
    EXPECT_EQ(CurrentChallengeRow(), kTrainingRow);
    EXPECT_EQ(gGameSettings.mChallengeNumber.Value(), 1);
    EXPECT_STREQ(gGameSettings.mTrack.Text(), TrackKey(kTrainingTrackId));
    EXPECT_EQ(gGameSettings.mRaceEnd.Get(), eRaceEnd::Never);
    EXPECT_FALSE(gGameSettings.mStoreReplay.Value());
    EXPECT_STREQ(gGameSettings.mInstancesFile.Text(), "challenges|training_02/instances.clg");
    const PlayerGameData& player = CompetitorBlock(0);
    EXPECT_EQ(player.mType.Get(), eBikeType::Human);
    EXPECT_EQ(player.mPlayerNumber.Value(), 0);
    for (int slot = 1; slot < kCompetitorSlots; ++slot)
        EXPECT_EQ(CompetitorBlock(slot).mType.Get(), eBikeType::Off) << slot;

    // Outside the table, or for a slot nobody plays in, nothing is set up.
    EXPECT_FALSE(SetUpMenuChallengeRace(0, kTrainingRow, 5));
    EXPECT_FALSE(SetUpMenuChallengeRace(0, kChallengeTableRows, 0));
    EXPECT_FALSE(SetUpMenuChallengeRace(1, 0, 0));
}

} // namespace
