// The career's sessions on the player's own rider and bike, and the career taking its last session back
// in the menus: a race quit from the pause menu, a race whose points went in, the money it paid; and the
// bikes it buys and chooses on the bike picker.
#include "../../text_table_block.h"
#include "../screen_context_test.h"
#include "season_profile_fixture.h"

#include "screens/career/career_flow.h"
#include "screens/career/career_screens.h"
#include "screens/career/season_sessions.h"
#include "screens/challenge/menus/challenge_screens.h"
#include "screens/framework/screen_data.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"

#include "frontend/carousel/carousel.h"
#include "frontend/carousel/picker_carousel.h"
#include "screens/front_end/bike_select_screen.h"

#include "data/game_tables.h"
#include "data/profile_slots.h"
#include "data/unlocks.h"
#include "game/season/career.h"
#include "game/season/running_season.h"
#include "game/season/season_garage.h"
#include "game/season/season_rewards.h"
#include "game/season/season_rules.h"
#include "game/settings/career_settings.h"
#include "gen/text_ids.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{

class CareerFlowTest : public SeasonProfileFixture
{
protected:
    void SetUp() override
    {
        SeasonProfileFixture::SetUp();
        ProfileSlot& slot = GetProfileSlot(0);
        slot.mGuest = true;
        PlayerProfile& profile = slot.mProfile;
        StartNewCareer(profile);
        profile.mSeasonKind = 1;
        ASSERT_EQ(BuyBike(profile, 1, StreetLivery(), false), eBikePurchase::Bought);
        profile.mRiderCreated = 1;
        profile.mSeasons[1].mLevel = 2;
        profile.mRiderSave.mTopSpeed = 7;
        profile.mRiderSave.mAcceleration = 3;
        AcknowledgeCredits(profile.mCareerCredits);
        Season(eSeasonKind::CareerEx, -1);
    }
    void TearDown() override
    {
        if (mMenus)
            CloseMenus();
        SeasonProfileFixture::TearDown();
    }

    using Keys = ScreenTest::cScreenContextTest;

    /// The front end's screens and the pickers' carousel, driven by the test's controller. The season's
    /// questions are answered Yes or No: without those texts they would offer no answer to accept.
    void ShowMenus()
    {
        ASSERT_TRUE(KorvanTest::RegisterTestTexts({{TextId::kYes, "Yes"}, {TextId::kNo, "No"}}));
        mSavedFlags = GameFlags;
        GameFlags = kGameFlagFrontEnd;
        ScreenTest::gInput = {};
        SetMenuInputSource(&ScreenTest::TestInput, 1);
        InitScreenStack(kScreenHistoryDepth);
        CreateScreens(ScreenContext::kFrontEnd);
        CreateCarousel();
        mMenus = true;
    }
    void CloseMenus()
    {
        ReleaseCarousel();
        ReleaseScreens();
        SetMenuInputSource(nullptr, 0);
        GameFlags = mSavedFlags;
        ASSERT_TRUE(KorvanTest::RegisterTestTexts({}));
        mMenus = false;
    }
    /// Frames until the ring may turn onto the item: its loader has built the bike or given up on it.
    static bool AwaitRingMove(int32_t item)
    {
        for (int i = 0; i < 500 && !PickerCarouselAllowsMove(item); ++i)
        {
            UpdateScreens();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return PickerCarouselAllowsMove(item);
    }

    static int StreetLivery()
    {
        for (int i = 0; const BikeLiveryData* livery = GetBikeLiveryData(i); ++i)
            if (livery->mType == GameType::Extreme)
                return i;
        return -1;
    }

    PlayerProfile& Profile() { return GetProfileSlot(0).mProfile; }
    ChampionshipState& Record() { return Profile().mSeasons[1].mChampionship; }

    void Start(eSeasonSession session)
    {
        sSeasonSessionStart start;
        start.mKind = eSeasonKind::CareerEx;
        start.mSession = session;
        ASSERT_TRUE(StartSeasonSession(start));
        Profile().mSeasons[1].mCareer.mPendingSession = int32_t(session);
    }

    bool mMenus = false;
    uint32_t mSavedFlags = 0;
};

TEST_F(CareerFlowTest, ASessionCarriesThePlayersOwnRiderOnTheSeasonsBike)
{
    Start(eSeasonSession::Practice);
    const PlayerGameData& player = CompetitorBlock(0);
    ASSERT_EQ(player.mType.Get(), eBikeType::Human);
    EXPECT_TRUE(player.mCustomRider.Value());
    EXPECT_TRUE(player.mCustomBike.Value());
    EXPECT_EQ(player.mCustomBikeRecord.mLivery, StreetLivery());
    // The physics reads top speed through the throttle value and acceleration through the transmission.
    EXPECT_EQ(player.mExpThrottle.Value(), 7);
    EXPECT_EQ(player.mExpTransmission.Value(), 3);
    const BikeLiveryData* livery = GetBikeLiveryData(StreetLivery());
    const BikeModelData* model = GetBikeModelData(livery->mModel.mIndex);
    EXPECT_STREQ(player.mBikeModel.Text(), model->mKey.Text()) << "the bike is the livery's model";
}

TEST_F(CareerFlowTest, ARaceQuitFromThePauseMenuWaitsForASkipAndAFinishedOneClosesTheRound)
{
    Start(eSeasonSession::Race);
    EXPECT_TRUE(MarkRunningRaceQuit());
    EXPECT_EQ(Record().mStage, int(eSeasonStage::RaceAbandoned));
    CareerNextStep(false, true);
    EXPECT_EQ(Record().mStage, int(eSeasonStage::RaceAbandoned));
    EXPECT_EQ(Record().mCompletedRounds, 0);
    EXPECT_EQ(Profile().mSeasons[1].mCareer.mPendingSession, 0) << "the session is taken once";

    // The round skipped, the next race's points go in at the race's end: the pause menu no longer marks
    // it, and the menus close the round and pay what the race earned.
    SkipRound(Record(), 0, -1, 1, ReferenceLap(RoundTrackId(GameType::Extreme, 0)), false);
    ASSERT_EQ(Record().mCurrentRound, 1);
    Start(eSeasonSession::Race);
    sSessionResult results[1] = {{eStandingsKind::Profile, 0, 100000, 0}};
    RecordRaceAndAward(Record(), results, 0);
    EXPECT_FALSE(MarkRunningRaceQuit());
    const int32_t money = Profile().mCredits;
    Profile().mPendingCredits = 750;
    CareerNextStep(false, true);
    EXPECT_EQ(Record().mCompletedRounds, 2);
    EXPECT_EQ(StandingsPoints(Record(), 1, eStandingsKind::Profile, 0), PointsForPosition(0, 1));
    EXPECT_EQ(Profile().mCredits, money + 750);
    EXPECT_EQ(Profile().mPendingCredits, 0);
    EXPECT_FALSE(RunningSeason().mActive);
}

TEST_F(CareerFlowTest, ThePendingWordTakesASessionLeftBeforeTheMenusCameBack)
{
    // The program ended during practice: the record's own word names the session on the next visit.
    Start(eSeasonSession::Practice);
    ClearRunningSeason();
    ASSERT_EQ(Record().mStage, int(eSeasonStage::Practice));
    CareerNextStep(false, true);
    EXPECT_EQ(Record().mStage, int(eSeasonStage::Qualifying));
    CareerNextStep(false, true);
    EXPECT_EQ(Record().mStage, int(eSeasonStage::Qualifying)) << "taken once";
}

TEST_F(CareerFlowTest, AProgramEndedInAChallengeFromTheProgressListComesBackToThatListOnce)
{
    CreateScreens(ScreenContext::kFrontEnd);
    InitScreenStack();
    int32_t& pending = Profile().mSeasons[1].mCareer.mPendingSession;
    pending = sCareerSeasonWords::kChallengeSession;
    CareerEntry();
    EXPECT_TRUE(IsScreenShown(ChallengeProgressScreenObject()));
    EXPECT_FALSE(IsScreenShown(SeasonChoiceScreenObject()));
    EXPECT_EQ(pending, 0) << "taken once";
    CareerEntry();
    EXPECT_TRUE(IsScreenShown(SeasonChoiceScreenObject())) << "the next visit opens on the season choice";
    ReleaseScreens();
}

TEST_F(CareerFlowTest, LevelsOpenBySeasonAndTheStreetSeasonByItsGoal)
{
    EXPECT_TRUE(CareerLevelOpen(0, 1, 0));
    EXPECT_TRUE(CareerLevelOpen(0, 1, 1));
    EXPECT_FALSE(CareerLevelOpen(0, 1, 2));
    EXPECT_FALSE(CareerLevelOpen(0, 1, 3));
    Profile().mSeasons[1].mCareer.mLevelUnlocked[2] = 1;
    EXPECT_TRUE(CareerLevelOpen(0, 1, 2));
    EXPECT_FALSE(CareerLevelOpen(0, 0, 2)) << "each season opens its own";
    Profile().mFlags |= 0x20;
    EXPECT_TRUE(CareerLevelOpen(0, 0, 3));
    EXPECT_FALSE(CareerLevelOpen(0, 0, 4));

    EXPECT_FALSE(StreetSeasonOpen(0));
    gCareerSettings.mUnlocks.mChampionships.ApplyAllowed(true);
    EXPECT_TRUE(StreetSeasonOpen(0)) << "the code word's switch opens every championship";
    EXPECT_FALSE(StreetSeasonOpen(3)) << "still no season for an empty slot";
    gCareerSettings.mUnlocks.mChampionships.ApplyAllowed(false);
    EXPECT_FALSE(StreetSeasonOpen(0));
    SetUnlockBit(Profile().mUnlockBits, kClassBit + 1);
    EXPECT_TRUE(StreetSeasonOpen(0));
    EXPECT_FALSE(StreetSeasonOpen(3)) << "an empty slot";
}

TEST_F(CareerFlowTest, TheSeasonsBikeIsChosenOnTheBikePickerByItsGarageSlot)
{
    // Two street bikes bought and the first sold: the one bike left sits in the garage's second slot, first
    // on the picker.
    ASSERT_EQ(BuyBike(Profile(), 1, StreetLivery(), false), eBikePurchase::Bought);
    Profile().mSeasons[1].mBike = 1;
    ASSERT_GE(SellBike(Profile(), 1, 0), 0);
    Profile().mSeasons[1].mBike = -1;

    ShowMenus();
    CareerNextStep(true, false);
    Keys::AwaitShown(ScreenLayer::kMenu);
    Keys::Press(MenuButton::kAccept);
    EXPECT_EQ(Profile().mSeasons[1].mBike, 1);
}

TEST_F(CareerFlowTest, ABikeNotBoughtComesBackOnTheRingWhereThePlayerLeftItAndYesThenBuysIt)
{
    // A new career buys its first bike from every street bike.
    StartNewCareer(Profile());
    Profile().mSeasonKind = 1;
    AcknowledgeCredits(Profile().mCareerCredits);
    const int32_t credits = Profile().mCredits;
    const sBikeChoices list = ListBikeChoices(Profile(), GameType::Extreme, BikePickerFlags::kFirstBike);
    ASSERT_GT(list.mChoices.size(), 2u);
    ShowMenus();
    CareerNextStep(true, false);
    ASSERT_TRUE(BikePickerShown());
    const cCarousel& ring = *cCarousel::Get();
    ASSERT_EQ(ring.Count(), int32_t(list.mChoices.size()));

    // The player turns the ring onto the second bike and chooses it, and answers the question's default,
    // "No".
    Keys::AwaitShown(ScreenLayer::kMenu);
    ASSERT_TRUE(AwaitRingMove(1));
    Keys::Press(MenuButton::kDown);
    ASSERT_EQ(ring.Selection(), 1);
    Keys::Press(MenuButton::kAccept);
    Keys::Answer(MenuButton::kAccept);
    EXPECT_EQ(ring.Count(), int32_t(list.mChoices.size())) << "the bikes are back on the ring";
    EXPECT_EQ(ring.Selection(), 1) << "on the bike the player was on";
    EXPECT_EQ(Profile().mSeasons[1].mBike, -1);
    EXPECT_EQ(Profile().mCredits, credits);

    // Short of money, the notice that says so gives the bikes back as well.
    Profile().mCredits = 0;
    Keys::Press(MenuButton::kAccept);
    Keys::Answer(MenuButton::kAccept);
    EXPECT_EQ(ring.Count(), int32_t(list.mChoices.size())) << "after the notice";
    EXPECT_EQ(ring.Selection(), 1) << "after the notice";
    Profile().mCredits = credits;

    // Chosen again and answered Yes (the answers stand in a row or a column, by their width), it is bought.
    Keys::Press(MenuButton::kAccept);
    Keys::AwaitShown(ScreenLayer::kPopup);
    Keys::Press(MenuButton::kUp);
    Keys::Press(MenuButton::kLeft);
    Keys::Press(MenuButton::kAccept);
    const int32_t livery = list.mChoices[1].mLivery;
    ASSERT_EQ(Profile().mSeasons[1].mBike, 0);
    EXPECT_EQ(GarageLivery(Profile().mSeasons[1], 0), livery);
    EXPECT_EQ(Profile().mCredits, credits - GetBikeLiveryData(livery)->mBuyingCost);
}

} // namespace
