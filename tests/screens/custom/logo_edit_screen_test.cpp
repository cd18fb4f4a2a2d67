// The logo editor driven by its buttons and a pad's stick: how far a held direction moves a value, within
// its range, and backing out of the value.
#include "../screen_context_test.h"

#include "screens/custom/child_screens.h"

#include <gtest/gtest.h>

namespace
{

using ScreenTest::cScreenContextTest;
using ScreenTest::gInput;

constexpr int kSizeProperty = 3; // type, colour, position, size

class LogoEditScreenTest : public cScreenContextTest
{
protected:
    void SetUp() override
    {
        StartContext(ScreenContext::kFrontEnd, uint32_t(kGameFlagFrontEnd));
        mDecals.mLayers[0].SetType(eDecalType::Square);
        ShowLogoEditor(mDecals, nullptr, eLogoTarget::BikeLogos);
        Settle();
        Tap(MenuButton::kAccept);
        for (int i = 0; i < kSizeProperty; ++i)
            Tap(MenuButton::kDown);
        Tap(MenuButton::kAccept);
    }

    static void Settle()
    {
        for (int i = 0; i < 60; ++i)
            UpdateScreens();
    }
    static void Tap(uint32_t buttons)
    {
        Settle();
        Press(buttons);
    }
    // A frame in which a direction held past the repeat delay repeats, without a new press.
    static void Repeat(uint32_t buttons)
    {
        gInput.mPressed = 0;
        gInput.mRepeat = buttons;
        UpdateScreens();
        gInput.mRepeat = 0;
    }

    LiveryDecals mDecals;
};

TEST_F(LogoEditScreenTest, APressMovesAValueOneStepAndEachRepeatFive)
{
    const DecalLayer& layer = mDecals.mLayers[0];
    ASSERT_EQ(layer.mSizeX, 64);
    Press(MenuButton::kRight);
    EXPECT_EQ(layer.mSizeX, 65);
    Repeat(MenuButton::kRight);
    Repeat(MenuButton::kRight);
    EXPECT_EQ(layer.mSizeX, 75);
    // The second axis of the size is up and down.
    Repeat(MenuButton::kUp);
    EXPECT_EQ(layer.mSizeY, 69);
    Press(MenuButton::kDown);
    EXPECT_EQ(layer.mSizeY, 68);
    EXPECT_EQ(layer.mSizeX, 75);
}

TEST_F(LogoEditScreenTest, RepeatsStopAtTheRangeAndBackRestoresTheValue)
{
    const DecalLayer& layer = mDecals.mLayers[0];
    for (int i = 0; i < 60; ++i)
        Repeat(MenuButton::kLeft);
    EXPECT_EQ(layer.mSizeX, DecalLayer::kMinSize);
    for (int i = 0; i < 60; ++i)
        Repeat(MenuButton::kRight);
    EXPECT_EQ(layer.mSizeX, 255);
    Press(MenuButton::kBack);
    EXPECT_EQ(layer.mSizeX, 64);
    EXPECT_EQ(layer.mSizeY, 64);
}

// A pad's stick held off centre moves the value by 0.002 a frame for each step of its deflection, in place
// of the buttons' steps, and the buttons count again once it is centred.
TEST_F(LogoEditScreenTest, AStickOffCentreMovesTheValueByItsDeflectionInPlaceOfTheButtons)
{
    const DecalLayer& layer = mDecals.mLayers[0];
    gInput.mStickX = 127;
    gInput.mStickY = -64;
    for (int i = 0; i < 40; ++i)
        Repeat(MenuButton::kRight);
    gInput.mStickX = gInput.mStickY = 0;
    EXPECT_EQ(layer.mSizeX, 74); // 64 + 40 x 0.254
    EXPECT_EQ(layer.mSizeY, 58); // 64 - 40 x 0.128
    Press(MenuButton::kRight);
    EXPECT_EQ(layer.mSizeX, 75);
}

} // namespace
