// The pause menu stays shut while a failed challenge's screen waits for its first press, and opens once
// that press has been taken.
#include "screens/race/pause_menu.h"

#include "game/flow/game_flags.h"
#include "screens/challenge/challenge_result_screen.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"

#include "screen_context_test.h"

#include <gtest/gtest.h>

namespace
{

class PauseMenu : public ScreenTest::cScreenContextTest
{
};

TEST_F(PauseMenu, AFailedChallengeScreenKeepsItShutUntilItHasTakenAPress)
{
    StartContext(ScreenContext::kRace, kGameFlagRace);
    ChallengeFailedScreen failed;
    ShowScreen(&failed, &NoScreenCallback, 0, ScreenLayer::kMenu, false, true);
    AwaitShown(ScreenLayer::kMenu);
    ASSERT_TRUE(ChallengeFailedScreenWaiting());

    ShowPauseMenu(0);
    AwaitShown(ScreenLayer::kMenu);
    EXPECT_EQ(GetLayerScreen(ScreenLayer::kMenu), &failed);

    Press(MenuButton::kAccept);
    EXPECT_FALSE(ChallengeFailedScreenWaiting());
    ShowPauseMenu(0);
    AwaitShown(ScreenLayer::kMenu);
    EXPECT_NE(GetLayerScreen(ScreenLayer::kMenu), &failed);
    EXPECT_NE(GetLayerScreen(ScreenLayer::kMenu), nullptr);
    ClearScreenStack();
}

} // namespace
