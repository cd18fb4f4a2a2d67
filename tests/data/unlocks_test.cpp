#include "../text_table_block.h"
#include "data/profile_slots.h"
#include "data/race_options.h"
#include "data/settings_block.h"
#include "data/unlock_goals.h"
#include "data/unlocks.h"

#include "core/language_table.h"
#include "game/flow/cheats.h"
#include "game/settings/career_settings.h"
#include "gen/text_ids.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

void RegisterTexts(const std::vector<std::pair<int32_t, const char*>>& entries)
{
    ASSERT_TRUE(KorvanTest::RegisterTestTexts(entries));
}

class SignedInProfile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* names[kMaxLocalPlayers] = {"Alpha", nullptr, nullptr, nullptr};
        ASSERT_EQ(CreateProfiles(names, nullptr, nullptr, eProfileLoadKind::Any), LanguageTable::kNoText);
    }
    void TearDown() override { ResetLocalPlayers(nullptr, nullptr); }
    PlayerProfile& Profile() { return GetPlayerProfile(0); }
};

TEST_F(SignedInProfile, ANewProfileRacesTheFirstCircuitsAndStreetCoursesOnly)
{
    for (int track = 0; track < kTrackCount; ++track)
    {
        const bool open = track <= 5 || (track >= 18 && track <= 21);
        EXPECT_EQ(IsTrackAvailable(track, 0), open) << track;
        EXPECT_FALSE(IsTrackAvailable(track, kFlipMirrored)) << track;
        EXPECT_FALSE(IsTrackAvailable(track, kFlipReversed)) << track;
    }
    EXPECT_FALSE(IsTrackAvailable(kTrackCount, 0));
    EXPECT_TRUE(AnyStreetTrackAvailable());
    EXPECT_EQ(ValidTrackForType(Profile(), -1, 1), 18);
    EXPECT_EQ(ValidTrackForType(Profile(), 3, 1), 18); // a circuit is not of the street class

    const uint32_t* bits = Profile().mUnlockBits;
    EXPECT_TRUE(IsUnlockBitSet(bits, 0, true));
    EXPECT_FALSE(IsUnlockBitSet(bits, 1, true)); // the street career stays locked
    for (int livery = 0; livery < kCustomLiveryCount; ++livery)
        EXPECT_EQ(IsCustomLiveryUnlocked(bits, livery), livery <= 2) << livery;
    const int locked[] = {3, 6, 10, 13, 17, 20, 24, 27, 31, 34, 38, 41};
    for (int rider = 0; rider < kBuiltInRiderCount; ++rider)
        EXPECT_EQ(IsRiderUnlocked(bits, rider),
                  std::find(std::begin(locked), std::end(locked), rider) == std::end(locked))
            << rider;

    gUnlockOverrides.mUnlockAll = 1;
    EXPECT_TRUE(IsTrackAvailable(30, kFlipReversed));
    EXPECT_FALSE(IsTrackAvailable(3, kFlipReversed)); // never a reversed circuit
    EXPECT_TRUE(IsUnlockBitSet(bits, 1, false));
    EXPECT_FALSE(IsUnlockBitSet(bits, 1, true));
    gUnlockOverrides = {};
}

// Each switch that a code word or a hidden option turns on opens its own kind of lock and no other.
TEST_F(SignedInProfile, EachUnlockSwitchOpensItsOwnLocks)
{
    struct sCase
    {
        BoolTweakVariable* mSwitch;
        bool mTracks, mGoalRider, mSecretRider, mLiveries;
    } const cases[] = {
        {&gCareerSettings.mUnlocks.mTracks, true, false, false, false},
        {&gDebugCheats.mUnlockTracks, true, false, false, false},
        {&gCareerSettings.mUnlocks.mAllRiders, false, true, false, false},
        {&gDebugCheats.mUnlockRiders, false, true, false, false},
        {&gCareerSettings.mUnlocks.mUsSecretRider, false, false, true, false},
        {&gCareerSettings.mUnlocks.mLiveries, false, false, false, true},
        {&gDebugCheats.mUnlockLiveries, false, false, false, true},
        {&gCareerSettings.mUnlocks.mVideos, false, false, false, false},
    };
    const uint32_t* bits = Profile().mUnlockBits;
    for (const sCase& c : cases)
    {
        c.mSwitch->Set(true);
        const char* name = c.mSwitch->Name();
        EXPECT_EQ(IsTrackAvailable(10, 0), c.mTracks) << name;
        EXPECT_EQ(IsTrackAvailable(30, kFlipReversed), c.mTracks) << name;
        EXPECT_FALSE(IsTrackAvailable(3, kFlipReversed)) << name; // never a reversed circuit
        EXPECT_FALSE(IsTrackAvailable(10, kFlipMirrored)) << name;
        EXPECT_FALSE(IsTrackAvailable(kTrackCount, 0)) << name;
        EXPECT_EQ(IsRiderUnlocked(bits, 3), c.mGoalRider) << name;
        EXPECT_EQ(IsRiderUnlocked(bits, kSecretRider), c.mSecretRider) << name;
        EXPECT_FALSE(IsRiderUnlocked(bits, kBuiltInRiderCount)) << name;
        EXPECT_EQ(IsCustomLiveryUnlocked(bits, 10), c.mLiveries) << name;
        EXPECT_FALSE(IsCustomLiveryUnlocked(bits, kCustomLiveryCount)) << name;
        c.mSwitch->Set(false);
    }
}

TEST_F(SignedInProfile, NoTrackIsAvailableWithoutASignedInPlayer)
{
    ResetLocalPlayers(nullptr, nullptr);
    EXPECT_FALSE(IsTrackAvailable(0, 0));
    EXPECT_FALSE(AnyStreetTrackAvailable());
}

// Every goal: its condition fails on a new profile, holds once the profile has done what it asks, and
// unlocking it opens what it names and no other goal's unlock.
TEST_F(SignedInProfile, EveryGoalUnlocksWhatItNamesOnceItsConditionHolds)
{
    RegisterTexts({{TextId::kGoalPodium, "Finish in the top three at %1"},
                   {TextId::kGoalLapWithin, "Lap %1 in a time trial within %2"},
                   {TextId::kGoalWinRaces, "Win %1 races"},
                   {TextId::kGoalMedalPoints, "Collect %1 challenge medal points"},
                   {TextId::kGoalStreetWins, "Win on three different street courses"},
                   {TextId::kGoalRating, "Reach a rating of %1"},
                   {TextId::kAnnounceHardest, "The hardest difficulty is open"}});
    struct sCase
    {
        int mFirst, mLast;
        const char* mText;
    } const cases[] = {
        {0, 11, "Finish in the top three at "},
        {12, 24, "Finish in the top three at "},
        {25, 41, "Lap "},
        {42, 52, "Win "},
        {53, 76, "Collect "},
        {77, 77, "Win on three different street courses"},
        {78, 78, "Reach a rating of 80"},
    };
    int count = 0;
    const UnlockableGoal* goals = UnlockableGoals(count);
    ASSERT_EQ(count, kGoalCount);
    for (const sCase& c : cases)
        for (int i = c.mFirst; i <= c.mLast; ++i)
        {
            const UnlockableGoal& goal = goals[i];
            Profile().Reset();
            PlayerProfile& p = Profile();
            EXPECT_FALSE(goal.ConditionHolds(p)) << i;
            switch (goal.mCondition)
            {
            case eGoalCondition::Podium: p.mBestPlace[goal.mTrack] = 3; break;
            case eGoalCondition::TimeTrialLap:
                p.mTimeTrialBest[goal.mTrack] = 1; // any lap beats a reference it needs
                break;
            case eGoalCondition::RaceWins:
                p.mRacesWon = goal.mAmount - 1;
                EXPECT_FALSE(goal.ConditionHolds(p)) << i;
                p.mRacesWon = goal.mAmount;
                break;
            case eGoalCondition::MedalPoints:
                for (int m = 0; m < goal.mAmount; ++m)
                    p.mChallenges[m / 6][m % 6].mMedal = 1;
                p.mChallenges[kChallengeRows - 1][0].mMedal = 3; // the training row counts nothing
                break;
            case eGoalCondition::StreetWins:
                p.mTrackWins[18] = 2;
                p.mTrackWins[19] = 1;
                EXPECT_FALSE(goal.ConditionHolds(p)) << i;
                p.mTrackWins[30] = 1;
                break;
            case eGoalCondition::Rating: p.mBestRating = 100000.0f; break;
            }
            // The lap goals need every track's reference lap; without the scripts none is known.
            if (goal.mCondition != eGoalCondition::TimeTrialLap)
            {
                EXPECT_TRUE(goal.ConditionHolds(p)) << i;
            }
            goal.Unlock(p);
            EXPECT_TRUE(goal.Reached(p)) << i;
            if (goal.mKind == eGoalKind::Difficulty)
            {
                EXPECT_TRUE(p.mFlags & PlayerProfile::kHardestDifficultyBit);
            }
            else
            {
                EXPECT_TRUE(TestUnlockBit(p.mUnlockBits, goal.mUnlock)) << i;
            }
            char text[kGoalTextSize];
            goal.Text(text);
            EXPECT_EQ(std::strncmp(text, c.mText, std::strlen(c.mText)), 0) << i << ": " << text;
        }
    EXPECT_EQ(goals[0].mUnlock, TrackVariantBit(6, 0));
    EXPECT_EQ(goals[0].mTrack, 5);
    EXPECT_EQ(goals[25].mUnlock, TrackVariantBit(18, kFlipReversed));
    EXPECT_EQ(goals[42].mUnlock, kRiderBit + 3);
    EXPECT_EQ(goals[76].mUnlock, kCustomLiveryBit + 26);
    EXPECT_EQ(goals[77].mUnlock, kClassBit + 1);
}

TEST_F(SignedInProfile, APodiumAtCircuitFiveOpensCircuitSixOnce)
{
    RegisterTexts({{TextId::kAnnounceTrack, "New track: %1"}});
    Profile().mBestPlace[5] = 2;
    char announcement[kGoalTextSize];
    EXPECT_FALSE(IsTrackAvailable(6, 0));
    CheckUnlockGoals(false, announcement);
    EXPECT_TRUE(IsTrackAvailable(6, 0));
    EXPECT_FALSE(IsTrackAvailable(7, 0));
    // The race unlocked it without a word; the menus that follow announce it, once.
    EXPECT_TRUE(CheckUnlockGoals(true, announcement));
    EXPECT_EQ(std::string(announcement).rfind("New track: ", 0), 0u) << announcement;
    EXPECT_FALSE(CheckUnlockGoals(true, announcement));
}

TEST_F(SignedInProfile, TheOpenGoalListFitsTheMode)
{
    const UnlockableGoal* list[8];
    int n = BuildOpenGoalList(list, 8, Profile(), 18, eGameMode::TimeTrial);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(list[0]->mIndex, 25);
    n = BuildOpenGoalList(list, 8, Profile(), 21, eGameMode::QuickRace);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(list[0]->mIndex, 12 + 0); // a podium at street course 21 opens course 22
    Profile().mBestPlace[21] = 1;
    EXPECT_EQ(BuildOpenGoalList(list, 8, Profile(), 21, eGameMode::QuickRace), 0);
    Profile().mRating = 100000.0f;
    n = BuildOpenGoalList(list, 8, Profile(), 21, eGameMode::QuickRace);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(list[0]->mIndex, kRatingGoal);
}

TEST(ProfileSlots, SignInChecksThePlayerCountAndNamesGuests)
{
    RegisterTexts({{TextId::kGuestProfile, "Guest"}});
    const char* none[kMaxLocalPlayers] = {};
    const char* two[kMaxLocalPlayers] = {"", nullptr, "", nullptr};
    const char* bad[kMaxLocalPlayers] = {"a/b", nullptr, nullptr, nullptr};
    EXPECT_EQ(CreateProfiles(none, nullptr, nullptr, eProfileLoadKind::SomePlayer), TextId::kOnePlayerMode);
    EXPECT_EQ(CreateProfiles(two, nullptr, nullptr, eProfileLoadKind::OnePlayer), TextId::kOnePlayerMode);
    EXPECT_EQ(CreateProfiles(bad, nullptr, nullptr, eProfileLoadKind::Any), kProfileNameRefused);
    int ready = 0;
    EXPECT_EQ(CreateProfiles(
                  two, [](void* c) { ++*static_cast<int*>(c); }, &ready, eProfileLoadKind::SplitScreen),
              LanguageTable::kNoText);
    EXPECT_EQ(ready, 1);
    EXPECT_STREQ(GetPlayerProfile(0).mName, "Guest 1");
    EXPECT_STREQ(GetPlayerProfile(2).mName, "Guest 2");
    EXPECT_TRUE(GetProfileSlot(2).mGuest);
    EXPECT_EQ(GetProfileSlot(2).mSavePath[0], '\0');
    EXPECT_EQ(LocalPlayerOrder().mCount, 2);
    EXPECT_EQ(LocalPlayerOrder().mSlots[1], 2);
    for (const char* name : {"", ".", "..", "a|b", "a\\b", "a*", "a?", "Seventeen letters"})
        EXPECT_FALSE(IsValidProfileName(name)) << name;
    EXPECT_TRUE(IsValidProfileName("Alpha 2"));
    ResetLocalPlayers(nullptr, nullptr);
}

TEST(GameTypes, SixPresetsAreListedAndUserSlotsFollowUpToTheFirstUnnamed)
{
    RegisterTexts({{TextId::kGameTypeRace, "Race"},
                   {TextId::kGameTypeTimedSession, "Timed Session"},
                   {TextId::kOwnership, "Ownership"},
                   {TextId::kKingOfTheHill, "King of the Hill"},
                   {TextId::kMonopoly, "Monopoly"},
                   {TextId::kGameTypeStunts, "Stunts"}});
    GameSettings& settings = GetGameSettingsBlock();
    settings.Reset();
    EXPECT_STREQ(settings.mGameTypes[3].mName, "King of the Hill");
    EXPECT_EQ(settings.mGameTypes[4].mScoring, uint8_t(eScoringMode::Tag));
    EXPECT_EQ(settings.mGameTypes[4].mTagMode, uint8_t(eTagMode::Monopoly));
    EXPECT_EQ(settings.mGameTypes[5].mScoring, uint8_t(eScoringMode::Stunt));
    EXPECT_EQ(settings.mGameTypes[1].mSessionMinutes, 10);
    sGameTypeList list = BuildSavedGameTypeList(true);
    EXPECT_EQ(list.mCount, 7);
    EXPECT_EQ(list.mSlots[6], -1);

    CopySavedText(settings.mGameTypes[6].mName, "Mine");
    settings.mGameTypes[6].mHasName = 1;
    settings.mGameTypes[8].mHasName = 1; // after an unnamed slot: not listed
    settings.mSelectedGameType = 12;
    list = BuildSavedGameTypeList(false);
    EXPECT_EQ(list.mCount, 7);
    EXPECT_EQ(settings.mSelectedGameType, 6);
    RaceOptions options;
    options.mLaps = 7;
    options.SetDefaults();
    EXPECT_EQ(std::memcmp(&options, &settings.mGameTypes[7], sizeof options), 0); // preset 0 without a name
    EXPECT_EQ(options.mStunt[5], 500);
    settings.Reset();
}

TEST(BestTimes, TablesStaySortedAndTiesKeepTheOlderHolder)
{
    GameSettings& settings = GetGameSettingsBlock();
    settings.Reset();
    EXPECT_TRUE(settings.EnterBestTime(4, "B", 500));
    EXPECT_TRUE(settings.EnterBestTime(4, "A", 400));
    EXPECT_TRUE(settings.EnterBestTime(4, "C", 500));
    EXPECT_FALSE(settings.EnterBestTime(4, "D", 0));
    EXPECT_STREQ(settings.mBestTimes[4][0].mHolder, "A");
    EXPECT_STREQ(settings.mBestTimes[4][1].mHolder, "B");
    EXPECT_STREQ(settings.mBestTimes[4][2].mHolder, "C");
    for (int i = 0; i < kBestTimesPerTrack; ++i)
        settings.EnterBestTime(4, "E", 300);
    EXPECT_FALSE(settings.EnterBestTime(4, "F", 301));
    settings.Reset();
}

} // namespace
