// The race's pause by a controller's buttons, as the race step sees them: Start and Escape open the pause
// menu and hold the race, the menu's buttons let it run on.
#include "game/race/race_screens.h"

#include "game/flow/game_flags.h"
#include "pc/controller_ports.h"
#include "pc/game_window.h"
#include "screens/framework/screen.h"
#include "screens/framework/screen_stack.h"

#include <gtest/gtest.h>

namespace
{

class RaceScreensTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mSavedFlags = GameFlags;
        mSavedPort = gControllerPorts[0];
        mSavedCount = gControllerPortCount;
        gControllerPorts[0] = &mPort;
        gControllerPortCount = 1;
        GameFlags = kGameFlagRace;
        StartRaceScreenStack();
    }
    void TearDown() override
    {
        StopRaceScreenStack();
        gControllerPorts[0] = mSavedPort;
        gControllerPortCount = mSavedCount;
        GameFlags = mSavedFlags;
    }

    // One race step with the buttons newly pressed.
    void Step(uint32_t pressed = 0)
    {
        mPort.mPressed = pressed;
        mPort.mButtons = pressed;
        UpdateRaceScreenStack();
        mPort.mPressed = mPort.mButtons = 0;
    }
    void StepUntilTheMenuIsShown()
    {
        for (int i = 0; i < 100 && LayerPosition(ScreenLayer::kMenu) < 0.0f; ++i)
            Step();
    }
    bool Paused() const { return (GameFlags & kGameFlagPaused) != 0; }

    Input mPort;
    uint32_t mSavedFlags = 0;
    Input* mSavedPort = nullptr;
    int mSavedCount = 0;
};

TEST_F(RaceScreensTest, StartOrEscapePausesAndTheMenusButtonsRunTheRaceOn)
{
    struct sCase
    {
        uint32_t pause;
        uint32_t resume;
    };
    const sCase cases[] = {
        {kButtonStart, kButtonStart},               // the pad's Start pauses and, on Continue, accepts
        {kButtonStart, kButtonAccept},              // pad A
        {kButtonStart, kButtonBack},                // pad B
        {kButtonEscape | kButtonBack, kButtonBack}, // the keyboard's Escape, twice
        {kButtonEscape | kButtonBack, kButtonAccept},
    };
    for (const sCase& c : cases)
    {
        Step(c.pause);
        EXPECT_TRUE(Paused()) << c.pause;
        EXPECT_NE(GetLayerScreen(ScreenLayer::kMenu), nullptr);
        // The press that opened the menu does not also answer it.
        Step();
        EXPECT_TRUE(Paused());
        StepUntilTheMenuIsShown();
        EXPECT_TRUE(Paused());
        Step(c.resume);
        EXPECT_FALSE(Paused()) << c.pause << " then " << c.resume;
        EXPECT_EQ(GetLayerScreen(ScreenLayer::kMenu), nullptr);
        for (int i = 0; i < 40; ++i)
            Step();
    }
}

TEST_F(RaceScreensTest, APauseLeftAloneByTheScreensIsKept)
{
    GameFlags |= kGameFlagPaused;
    Step();
    EXPECT_TRUE(Paused());
    Step(kButtonStart);
    StepUntilTheMenuIsShown();
    Step(kButtonBack);
    EXPECT_TRUE(Paused()) << "the screens did not set this pause";
}

TEST_F(RaceScreensTest, AWindowThatLosesTheFocusPausesTheRace)
{
    HasFocus = 0;
    Step();
    HasFocus = 1;
    EXPECT_TRUE(Paused());
    EXPECT_NE(GetLayerScreen(ScreenLayer::kMenu), nullptr);
}

TEST_F(RaceScreensTest, NoPauseWhileTheRaceIsLeft)
{
    GameFlags |= kGameFlagLeaving;
    Step(kButtonStart);
    EXPECT_EQ(GetLayerScreen(ScreenLayer::kMenu), nullptr);
}

} // namespace
