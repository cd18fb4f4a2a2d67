// The active set-up as the race reads it, and the profile's list of named set-ups.
#include "data/bike_setup_store.h"

#include "core/language_table.h"
#include "gen/text_ids.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

BikeSetup CustomSetup()
{
    BikeSetup setup;
    setup.mTyresFront = 0;
    setup.mTyresRear = 2;
    setup.mSuspensionFront = 10;
    setup.mSuspensionRear = 0;
    setup.mRakeTrail = 7;
    setup.mRatioMultiplier = 31.0f;
    for (int gear = 1; gear < 7; ++gear)
        setup.mGearRatios[gear] = 1.5f + 0.25f * float(gear);
    return setup;
}

TEST(BikeSetupStore, TheRaceReadsTyresStepsAndACustomGearbox)
{
    PlayerGameData& racer = CompetitorBlock(11);
    SetBikeSetup(racer, CustomSetup());
    EXPECT_FLOAT_EQ(racer.mTyresFront.Value(), -1.0f);
    EXPECT_FLOAT_EQ(racer.mTyresRear.Value(), 1.0f);
    EXPECT_FLOAT_EQ(racer.mSuspensionFront.Value(), 1.0f);
    EXPECT_FLOAT_EQ(racer.mSuspensionRear.Value(), -1.0f);
    EXPECT_FLOAT_EQ(racer.mRakeTrail.Value(), 0.4f);
    EXPECT_FLOAT_EQ(racer.mGearRatioMultiplier.Value(), 31.0f);
    EXPECT_FLOAT_EQ(racer.mGearRatios[0].Value(), -1.0f); // never edited: the bike's own
    EXPECT_FLOAT_EQ(racer.mGearRatios[1].Value(), 1.75f);
    EXPECT_FLOAT_EQ(racer.mGearRatios[6].Value(), 3.0f);
}

TEST(BikeSetupStore, AStandardGearboxLeavesTheBikesDesign)
{
    PlayerGameData& racer = CompetitorBlock(12);
    SetBikeSetup(racer, CustomSetup());
    // A new profile's set-up (zero ratios) and the stored standard form both read as standard.
    BikeSetup fresh;
    BikeSetup standard = CustomSetup();
    SetStandardGearbox(standard);
    for (const BikeSetup& setup : {fresh, standard})
    {
        EXPECT_FALSE(IsCustomGearbox(setup));
        SetBikeSetup(racer, setup);
        EXPECT_FLOAT_EQ(racer.mGearRatioMultiplier.Value(), -1.0f);
        for (int gear = 0; gear < kGearRatios; ++gear)
            EXPECT_FLOAT_EQ(racer.mGearRatios[gear].Value(), -1.0f) << gear;
    }
    EXPECT_FLOAT_EQ(standard.mGearRatios[3], -0.01f);
    EXPECT_FLOAT_EQ(racer.mTyresFront.Value(), -1.0f);
    EXPECT_FLOAT_EQ(racer.mRakeTrail.Value(), 0.4f);
}

TEST(BikeSetupStore, ASettingGivenOnTheCommandLineStands)
{
    PlayerGameData& racer = CompetitorBlock(13);
    racer.mTyresRear.SetClamped(-1.0f);
    racer.mTyresRear.Lock();
    SetBikeSetup(racer, CustomSetup());
    EXPECT_FLOAT_EQ(racer.mTyresRear.Value(), -1.0f);
    EXPECT_FLOAT_EQ(racer.mTyresFront.Value(), -1.0f);
    EXPECT_FLOAT_EQ(racer.mSuspensionFront.Value(), 1.0f);
}

class SavedSetupTest : public ::testing::Test
{
protected:
    void SetUp() override { mProfile.Reset(); }
    PlayerProfile mProfile;
};

TEST_F(SavedSetupTest, EntriesAreSavedLoadedAndListedUpToTheFirstWithoutAName)
{
    EXPECT_EQ(ListedSetupCount(mProfile), 1);
    EXPECT_STREQ(SetupName(mProfile, 0), LanguageTable::GetString(TextId::kDefaultSetup));
    mProfile.mActiveSetup = CustomSetup();
    ASSERT_TRUE(SaveBikeSetup(mProfile, 1, "Wet"));
    EXPECT_EQ(mProfile.mLastSavedSetup, 1);
    EXPECT_EQ(ListedSetupCount(mProfile), 2);
    EXPECT_STREQ(SetupName(mProfile, 1), "Wet");
    EXPECT_EQ(mProfile.mSavedSetups[1].mDefault, 0);
    // Only the next entry can be added: a gap would end the list before it.
    EXPECT_FALSE(SaveBikeSetup(mProfile, 3, "Gap"));
    EXPECT_EQ(mProfile.mSavedSetups[3].mName[0], '\0');

    ASSERT_TRUE(LoadBikeSetup(mProfile, 0));
    EXPECT_FALSE(IsCustomGearbox(mProfile.mActiveSetup));
    EXPECT_EQ(mProfile.mActiveSetup.mTyresRear, 1);
    EXPECT_EQ(mProfile.mLastSavedSetup, 0);
    ASSERT_TRUE(LoadBikeSetup(mProfile, 1));
    const BikeSetup expected = CustomSetup();
    EXPECT_EQ(std::memcmp(&mProfile.mActiveSetup, &expected, sizeof expected), 0);
    EXPECT_FALSE(LoadBikeSetup(mProfile, 2));
    EXPECT_FALSE(LoadBikeSetup(mProfile, -1));
}

TEST_F(SavedSetupTest, TheDefaultIsNeverOverwritten)
{
    EXPECT_FALSE(SaveBikeSetup(mProfile, 0, "Mine"));
    EXPECT_EQ(mProfile.mSavedSetups[0].mName[0], '\0');
    EXPECT_FALSE(SaveBikeSetup(mProfile, 1, ""));
    EXPECT_EQ(ListedSetupCount(mProfile), 1);
}

TEST_F(SavedSetupTest, AFullListTakesNoNewEntry)
{
    for (int i = 1; i < kListedSetups; ++i)
        ASSERT_TRUE(SaveBikeSetup(mProfile, i, ("Set " + std::to_string(i)).c_str())) << i;
    EXPECT_EQ(ListedSetupCount(mProfile), kListedSetups);
    EXPECT_FALSE(CanAddSetup(mProfile));
    EXPECT_FALSE(SaveBikeSetup(mProfile, kListedSetups, "One more"));
    // The table's last entry stays out of the list even when a damaged save names it.
    std::strcpy(mProfile.mSavedSetups[kListedSetups].mName, "Stray");
    EXPECT_EQ(ListedSetupCount(mProfile), kListedSetups);
    EXPECT_TRUE(SaveBikeSetup(mProfile, kListedSetups - 1, "Renamed"));
}

TEST_F(SavedSetupTest, ALongNameIsCutToWholeCharacters)
{
    std::string name(kSavedNameLength - 2, 'a');
    name += "\xC3\xA9\xC3\xA9"; // two-byte letters across the end
    ASSERT_TRUE(SaveBikeSetup(mProfile, 1, name.c_str()));
    const std::string saved = mProfile.mSavedSetups[1].mName;
    EXPECT_EQ(saved, std::string(kSavedNameLength - 2, 'a'));
}

} // namespace
