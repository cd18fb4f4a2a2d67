// The bike and gearbox set-up screens driven by their buttons, in the menus and in a race: what reaches
// the profile's active set-up, when the set-up counts as changed, and the named set-ups.
#include "../screen_context_test.h"

#include "screens/custom/bike_setup.h"

#include "data/bike_setup_store.h"
#include "data/player_profile.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

using ScreenTest::cScreenContextTest;

enum eSetupRow
{
    Load,
    FrontTyres,
    RearTyres,
    Gearbox,
    FrontSuspension,
    RearSuspension,
    RakeTrail,
    Save,
};

class BikeSetupScreensTest : public cScreenContextTest, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        const bool race = GetParam();
        StartContext(race ? ScreenContext::kRace : ScreenContext::kFrontEnd,
                     race ? uint32_t(kGameFlagRace) : uint32_t(kGameFlagFrontEnd));
        Profile().Reset();
    }
    void TearDown() override
    {
        Profile().Reset();
        cScreenContextTest::TearDown();
    }

    static PlayerProfile& Profile() { return GetPlayerProfile(0); }
    static BikeSetup& Active() { return Profile().mActiveSetup; }

    // Each press waits for the transitions before it to end.
    static void Tap(uint32_t buttons, int times = 1)
    {
        for (int t = 0; t < times; ++t)
        {
            for (int i = 0; i < 40; ++i)
                UpdateScreens();
            Press(buttons);
        }
    }
    static void Settle()
    {
        for (int i = 0; i < 60; ++i)
            UpdateScreens();
    }
    static void Choose(int row)
    {
        Tap(MenuButton::kDown, row);
        Tap(MenuButton::kAccept);
    }
    static void OpenSetup()
    {
        OpenBikeSetup(0);
        Settle();
    }
    // From the set-up screen: the gearbox with custom ratios switched on.
    static void OpenCustomGearbox()
    {
        Choose(Gearbox);
        Tap(MenuButton::kAccept);
        Tap(MenuButton::kDown);
        Tap(MenuButton::kAccept);
    }
};

TEST_P(BikeSetupScreensTest, GearboxEditsReachTheProfileWhenItIsLeft)
{
    OpenSetup();
    OpenCustomGearbox();
    Tap(MenuButton::kDown); // the final drive
    Tap(MenuButton::kAccept);
    Tap(MenuButton::kRight, 2);
    Tap(MenuButton::kAccept);
    Tap(MenuButton::kDown); // gear 1
    Tap(MenuButton::kAccept);
    Tap(MenuButton::kLeft, 3);
    Tap(MenuButton::kAccept);
    EXPECT_FALSE(IsCustomGearbox(Active())) << "nothing is written while the gearbox is shown";
    Tap(MenuButton::kBack);
    Settle();
    EXPECT_FLOAT_EQ(Active().mRatioMultiplier, 27.0f);
    EXPECT_FLOAT_EQ(Active().mGearRatios[1], 1.65f);
    const float defaults[] = {2.30f, 2.65f, 3.00f, 3.40f, 3.90f};
    for (int gear = 2; gear < 7; ++gear)
        EXPECT_FLOAT_EQ(Active().mGearRatios[gear], defaults[gear - 2]) << gear;
    EXPECT_EQ(Profile().mSetupChanged, 1);

    // Reopened, the ratios read back; switched off, the standard gearbox is stored.
    Profile().mSetupChanged = 0;
    Choose(0);
    Tap(MenuButton::kAccept);
    Tap(MenuButton::kUp);
    Tap(MenuButton::kAccept);
    Tap(MenuButton::kBack);
    Settle();
    EXPECT_FALSE(IsCustomGearbox(Active()));
    EXPECT_FLOAT_EQ(Active().mRatioMultiplier, -1.0f);
    EXPECT_FLOAT_EQ(Active().mGearRatios[4], -0.01f);
    EXPECT_EQ(Profile().mSetupChanged, 1);
}

TEST_P(BikeSetupScreensTest, AStandardGearboxLeftAsItWasIsNoChange)
{
    OpenSetup();
    Choose(Gearbox);
    Tap(MenuButton::kBack);
    Tap(MenuButton::kBack);
    Settle();
    EXPECT_EQ(Profile().mSetupChanged, 0);
    EXPECT_FALSE(IsCustomGearbox(Active()));
}

TEST_P(BikeSetupScreensTest, OnlyAChangeThatStaysMarksTheSetUp)
{
    OpenSetup();
    Choose(FrontSuspension);
    Tap(MenuButton::kRight, 2);
    Tap(MenuButton::kAccept);
    EXPECT_EQ(Active().mSuspensionFront, 7);
    Tap(MenuButton::kAccept);
    Tap(MenuButton::kLeft, 2);
    Tap(MenuButton::kAccept);
    Tap(MenuButton::kBack);
    Settle();
    EXPECT_EQ(Profile().mSetupChanged, 0);

    OpenSetup();
    Choose(RearTyres);
    Tap(MenuButton::kDown);
    Tap(MenuButton::kAccept);
    Tap(MenuButton::kBack);
    Settle();
    EXPECT_EQ(Active().mTyresRear, 2);
    EXPECT_EQ(Profile().mSetupChanged, 1);
}

TEST_P(BikeSetupScreensTest, ASavedSetUpLoadsOnlyWhenTheQuestionIsAccepted)
{
    BikeSetup wet;
    wet.mTyresFront = wet.mTyresRear = 0;
    wet.mSuspensionRear = 9;
    Active() = wet;
    ASSERT_TRUE(SaveBikeSetup(Profile(), 1, "Wet"));
    Active() = BikeSetup{};
    Profile().mLastSavedSetup = 0;

    OpenSetup();
    Choose(Load);
    Tap(MenuButton::kDown);
    Tap(MenuButton::kAccept);
    Tap(MenuButton::kBack); // the question, refused
    Settle();
    EXPECT_EQ(Active().mSuspensionRear, 5);

    Tap(MenuButton::kAccept);
    Tap(MenuButton::kDown);
    Tap(MenuButton::kAccept);
    Tap(MenuButton::kAccept);
    Settle();
    EXPECT_EQ(Active().mSuspensionRear, 9);
    EXPECT_EQ(Active().mTyresFront, 0);
    EXPECT_EQ(Profile().mLastSavedSetup, 1);
}

TEST_P(BikeSetupScreensTest, SavingOntoANamedEntryAsksAndKeepsItsName)
{
    ASSERT_TRUE(SaveBikeSetup(Profile(), 1, "Dry"));
    Active().mRakeTrail = 2;
    OpenSetup();
    Choose(Save);
    // The list starts at the entry last saved; the default above it cannot be chosen.
    Tap(MenuButton::kUp);
    Tap(MenuButton::kAccept);
    Settle();
    EXPECT_EQ(Profile().mSavedSetups[1].mSetup.Unpack().mRakeTrail, 5) << "nothing asked, nothing saved";
    Tap(MenuButton::kDown);
    Tap(MenuButton::kAccept);
    Tap(MenuButton::kAccept); // overwrite
    Settle();
    EXPECT_STREQ(Profile().mSavedSetups[1].mName, "Dry");
    EXPECT_EQ(Profile().mSavedSetups[1].mSetup.Unpack().mRakeTrail, 2);
    EXPECT_EQ(ListedSetupCount(Profile()), 2);
}

TEST_P(BikeSetupScreensTest, ANewEntryIsNamedAndANameInUseIsRefused)
{
    ASSERT_TRUE(SaveBikeSetup(Profile(), 1, "1")); // the keyboard's first key
    Active().mSuspensionFront = 1;
    const auto nameAndSave = [] {
        Choose(Save);
        Tap(MenuButton::kDown); // the new entry
        Tap(MenuButton::kAccept);
        Tap(MenuButton::kAccept); // the keyboard's first key
        Tap(MenuButton::kUp);
        Tap(MenuButton::kLeft); // done
        Tap(MenuButton::kAccept);
        Settle();
    };
    OpenSetup();
    nameAndSave();
    EXPECT_EQ(ListedSetupCount(Profile()), 2) << "\"" << Profile().mSavedSetups[2].mName << "\" is taken";
    Tap(MenuButton::kBack); // the message; the name entry opens again with the refused name
    Tap(MenuButton::kDown);
    Tap(MenuButton::kAccept); // a second letter
    Tap(MenuButton::kUp, 2);
    Tap(MenuButton::kLeft);
    Tap(MenuButton::kAccept);
    Settle();
    ASSERT_EQ(ListedSetupCount(Profile()), 3);
    EXPECT_EQ(std::strlen(Profile().mSavedSetups[2].mName), 2u);
    EXPECT_EQ(Profile().mSavedSetups[2].mSetup.Unpack().mSuspensionFront, 1);
    EXPECT_EQ(Profile().mLastSavedSetup, 2);
}

INSTANTIATE_TEST_SUITE_P(MenusAndRace, BikeSetupScreensTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Race" : "Menus"; });

} // namespace
