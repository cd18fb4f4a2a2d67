// The rider editor's helmet list and leathers editor driven by their buttons: what the rider wears while
// the cursor moves, what backing out puts back, and which screen each step returns to.
#include "../screen_context_test.h"

#include "screens/custom/custom_screens.h"

#include "data/game_tables.h"
#include "data/player_profile.h"
#include "frontend/draw/shapes.h"
#include "race/custom_livery/custom_participant.h"

#include <gtest/gtest.h>

namespace
{

using ScreenTest::cScreenContextTest;

enum eRiderRow
{
    Helmet,
    Leathers,
    PersonalLogo,
    Name,
    Number,
    Nationality,
};

enum eLeathersRow
{
    Style,
    FrontLogo,
    RearLogo,
    Colour,
};

constexpr int32_t kChildLayer = 4;
constexpr int32_t kPickerLayer = 5;

class RiderEditorTest : public cScreenContextTest
{
protected:
    void SetUp() override
    {
        StartContext(ScreenContext::kFrontEnd, uint32_t(kGameFlagFrontEnd));
        GetPlayerProfile(0).Reset();
        sGameTables& tables = GameTables();
        for (const char* name : {"custom", "Tor", "Ana"})
        {
            auto helmet = std::make_unique<HelmetData>();
            helmet->mName = Scripting::Spaghetto(Scripting::Intern(name));
            tables.mRacerHelmets.push_back(std::move(helmet));
        }
        for (int customisable : {1, 0})
        {
            auto look = std::make_unique<RiderLiveryData>();
            look->mCustomizable = customisable;
            tables.mKvRiderLooks.push_back(std::move(look));
        }
        ShowCreateRider(0, 0, nullptr);
        Settle();
    }
    void TearDown() override
    {
        ClearGameTables();
        GetPlayerProfile(0).Reset();
        cScreenContextTest::TearDown();
    }

    static RiderAppearance& Look() { return CustomLookOf(GetPlayerProfile(0), false); }
    static void Settle()
    {
        for (int i = 0; i < 60; ++i)
            UpdateScreens();
    }
    static void Tap(uint32_t buttons, int times = 1)
    {
        for (int t = 0; t < times; ++t)
        {
            Settle();
            Press(buttons);
        }
        Settle();
    }
};

TEST_F(RiderEditorTest, TheHelmetListDressesTheRiderAsItMovesAndBackingOutPutsTheHelmetBack)
{
    Tap(MenuButton::kAccept);
    ASSERT_NE(GetLayerScreen(kChildLayer), nullptr);
    Tap(MenuButton::kRight, 2);
    EXPECT_EQ(Look().mRacerHelmet, 2);
    Tap(MenuButton::kRight); // past the end to the painted helmet
    EXPECT_EQ(Look().mRacerHelmet, 0);
    Tap(MenuButton::kLeft);
    Tap(MenuButton::kBack);
    EXPECT_EQ(Look().mRacerHelmet, 0);
    EXPECT_EQ(GetLayerScreen(kChildLayer), nullptr);

    Tap(MenuButton::kAccept);
    Tap(MenuButton::kRight);
    Tap(MenuButton::kAccept);
    EXPECT_EQ(Look().mRacerHelmet, 1);
    EXPECT_EQ(GetLayerScreen(kChildLayer), nullptr);
    EXPECT_EQ(Look().mFighterHelmet, 0) << "the other table's helmet is left alone";
}

TEST_F(RiderEditorTest, ThePaintedHelmetTakesItsColourAndClosesTheListWithThePicker)
{
    Look().mHelmetColour = {255, 255, 255, 255};
    Tap(MenuButton::kAccept);
    Tap(MenuButton::kAccept); // on the painted helmet
    ASSERT_NE(GetLayerScreen(kPickerLayer), nullptr);
    Tap(MenuButton::kDown, 3);
    Tap(MenuButton::kLeft, 4);
    const sColour4 chosen = Look().mHelmetColour;
    Tap(MenuButton::kAccept);
    EXPECT_EQ(GetLayerScreen(kPickerLayer), nullptr);
    EXPECT_EQ(GetLayerScreen(kChildLayer), nullptr);
    EXPECT_EQ(Look().mRacerHelmet, 0);
    const sColour4 kept = Look().mHelmetColour;
    EXPECT_EQ(kept.r, chosen.r);
    EXPECT_EQ(kept.g, chosen.g);
    EXPECT_EQ(kept.b, chosen.b);
    EXPECT_FALSE(kept.r == 255 && kept.g == 255 && kept.b == 255);
}

TEST_F(RiderEditorTest, TheLookListRestoresOnBackAndAFixedLookOffersOnlyItsChoice)
{
    Tap(MenuButton::kDown);
    Tap(MenuButton::kAccept);
    Screen* leathers = GetLayerScreen(kChildLayer);
    ASSERT_NE(leathers, nullptr);
    Tap(MenuButton::kAccept);
    ASSERT_NE(GetLayerScreen(kPickerLayer), nullptr);
    Tap(MenuButton::kDown);
    EXPECT_EQ(Look().mLook, 1);
    Tap(MenuButton::kBack);
    EXPECT_EQ(Look().mLook, 0);
    EXPECT_EQ(GetLayerScreen(kPickerLayer), nullptr);

    Tap(MenuButton::kAccept);
    Tap(MenuButton::kDown);
    Tap(MenuButton::kAccept);
    EXPECT_EQ(Look().mLook, 1);
    // The look takes no logos or colour: the cursor stays on its choice.
    Tap(MenuButton::kDown);
    Tap(MenuButton::kAccept);
    EXPECT_NE(GetLayerScreen(kPickerLayer), nullptr) << "the look list again";
    Tap(MenuButton::kUp);
    Tap(MenuButton::kAccept);
    EXPECT_EQ(Look().mLook, 0);

    // A logo opens over the leathers editor and backing out of it returns there.
    Tap(MenuButton::kDown);
    Tap(MenuButton::kAccept);
    EXPECT_NE(GetLayerScreen(kChildLayer), leathers);
    Tap(MenuButton::kBack);
    EXPECT_EQ(GetLayerScreen(kChildLayer), leathers);
    Tap(MenuButton::kBack);
    EXPECT_EQ(GetLayerScreen(kChildLayer), nullptr);
}

// A look past the table, as a damaged profile holds, opens as the table's first, whose logos can be edited.
TEST_F(RiderEditorTest, ALookPastTheTableOpensAsTheFirstOneWithItsLogos)
{
    Tap(MenuButton::kBack); // the editor that opened on a good look
    Look().mLook = 9;
    ShowCreateRider(0, 0, nullptr);
    Settle();
    EXPECT_EQ(Look().mLook, 0);
    EXPECT_EQ(Look().mLookKind, eLookKind::ChampionshipRider);
    Tap(MenuButton::kDown);
    Tap(MenuButton::kAccept);
    Screen* leathers = GetLayerScreen(kChildLayer);
    ASSERT_NE(leathers, nullptr);
    Tap(MenuButton::kDown);
    Tap(MenuButton::kAccept);
    EXPECT_EQ(GetLayerScreen(kPickerLayer), nullptr) << "not the look list";
    EXPECT_NE(GetLayerScreen(kChildLayer), leathers) << "the front logo's editor";
}

int32_t gNewRiderResult = 0;

TEST_F(RiderEditorTest, ANewRiderIsKeptByDoneAndDroppedByBackingOut)
{
    Tap(MenuButton::kBack); // the editor of an existing rider, which this test does not use
    PlayerProfile& profile = GetPlayerProfile(0);
    profile.mRiderSave.mNumber = 7;
    CustomBikeRecordOf(profile, false).mPaint.mBaseColour = {1, 2, 3, 255};
    auto showNew = [] {
        gNewRiderResult = ScreenResult::kNothing;
        ShowCreateRider(
            0, 0, [](sScreenData&, int32_t result) { gNewRiderResult = result; }, true);
        Settle();
    };
    // Done comes first, so the helmet is one row further down than in the editor of an existing rider.
    auto changeEverything = [&] {
        Tap(MenuButton::kDown);
        Tap(MenuButton::kAccept);
        Tap(MenuButton::kRight);
        Tap(MenuButton::kAccept);
        profile.mRiderSave.mNumber = 12;
        CustomBikeRecordOf(profile, false).mPaint.mBaseColour = {200, 0, 0, 255};
        Tap(MenuButton::kUp);
    };

    showNew();
    changeEverything();
    ASSERT_EQ(Look().mRacerHelmet, 1);
    Tap(MenuButton::kBack);
    EXPECT_EQ(gNewRiderResult, ScreenResult::kBack);
    EXPECT_EQ(Look().mRacerHelmet, 0);
    EXPECT_EQ(profile.mRiderSave.mNumber, 7);
    EXPECT_EQ(CustomBikeRecordOf(profile, false).mPaint.mBaseColour.r, 1);

    showNew();
    changeEverything();
    Tap(MenuButton::kAccept); // Done
    EXPECT_EQ(gNewRiderResult, 0);
    EXPECT_EQ(Look().mRacerHelmet, 1);
    EXPECT_EQ(profile.mRiderSave.mNumber, 12);
    EXPECT_EQ(CustomBikeRecordOf(profile, false).mPaint.mBaseColour.r, 200);
}

TEST_F(RiderEditorTest, TheCountryChangesOnlyWhenOneIsAccepted)
{
    int32_t& country = GetPlayerProfile(0).mRiderSave.mCountry;
    country = kCountryCount - 1;
    Tap(MenuButton::kDown, Nationality);
    Tap(MenuButton::kAccept);
    Tap(MenuButton::kRight, 2);
    EXPECT_EQ(country, kCountryCount - 1);
    Tap(MenuButton::kBack);
    EXPECT_EQ(country, kCountryCount - 1);
    EXPECT_EQ(GetLayerScreen(kChildLayer), nullptr);
    Tap(MenuButton::kAccept);
    Tap(MenuButton::kRight, 2); // past the end to the start of the table
    Tap(MenuButton::kAccept);
    EXPECT_EQ(country, 1);
    EXPECT_EQ(GetLayerScreen(kChildLayer), nullptr);
}

TEST_F(RiderEditorTest, TheNumberListSkipsTheBuiltInRidersAndBackingOutPutsTheNumberBack)
{
    auto rider = std::make_unique<BuiltInRiderData>();
    rider->mSaveData.mNumber = 2;
    GameTables().mRiders.push_back(std::move(rider));
    int32_t& number = GetPlayerProfile(0).mRiderSave.mNumber;
    number = 1;
    Tap(MenuButton::kDown, Number);
    Tap(MenuButton::kAccept);
    Tap(MenuButton::kRight);
    EXPECT_EQ(number, 3) << "worn at once, past the built-in rider's 2";
    Tap(MenuButton::kBack);
    EXPECT_EQ(number, 1);
    Tap(MenuButton::kAccept);
    Tap(MenuButton::kLeft); // from the first free number round to the last
    Tap(MenuButton::kAccept);
    EXPECT_EQ(number, 99);
    EXPECT_EQ(GetLayerScreen(kChildLayer), nullptr);
}

} // namespace
