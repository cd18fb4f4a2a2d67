// The menus' buttons of a player who sits out a single-player mode: his presses reach no menu, while the
// player who rides, and everyone once both play again, are heard.
#include "pc/controller_ports.h"
#include "pc/input.h"
#include "screens/framework/screen_data.h"
#include "screens/framework/screen_stack.h"
#include "screens/front_end/front_end_ports.h"
#include "screens/front_end/local_players.h"

#include <gtest/gtest.h>

namespace
{

class SittingOutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int port = 0; port < 2; ++port)
            mSaved[port] = gControllerPorts[port];
        mSavedCount = gControllerPortCount;
        gControllerPorts[0] = &mKeys;
        gControllerPorts[1] = &mPad;
        gControllerPortCount = 2;
        SetMenuInputSource(&ReadControllerPortMenus, 2);
        // The pad's player chose single player: the keyboard's sits out.
        LocalPlayers::Slot(0).mState = eLocalSlot::SittingOut;
        LocalPlayers::Slot(1).mState = eLocalSlot::Playing;
        LocalPlayers::RebuildOrder();
    }
    void TearDown() override
    {
        SetMenuInputSource(nullptr, 0);
        for (int port = 0; port < 2; ++port)
        {
            gControllerPorts[port] = mSaved[port];
            LocalPlayers::Slot(port) = {};
        }
        gControllerPortCount = mSavedCount;
        LocalPlayers::RebuildOrder();
    }

    // What the menus read for a player this frame when only the one port pressed the buttons.
    uint32_t Read(int32_t player, Input& pressing, uint32_t buttons)
    {
        mKeys.mPressed = mPad.mPressed = 0;
        pressing.mPressed = buttons;
        return ReadMenuButtons(player, nullptr);
    }

    Input mKeys;
    Input mPad;
    Input* mSaved[2] = {};
    int32_t mSavedCount = 0;
};

TEST_F(SittingOutTest, OnlyTheRidingPlayersPressesReachTheMenus)
{
    // Any player's screen hears the rider and not the one who sits out, nor does his own port read.
    EXPECT_EQ(Read(-1, mKeys, kButtonAccept), 0u);
    EXPECT_EQ(Read(0, mKeys, kButtonBack), 0u);
    EXPECT_EQ(Read(-1, mPad, kButtonAccept), MenuButton::kAccept);
    EXPECT_EQ(Read(1, mPad, kButtonBack), MenuButton::kBack);
    // Nor do the held buttons and the stick that some screens steer with.
    sMenuInput raw;
    mKeys.mButtons = kButtonAccept;
    mKeys.mLeftStickX = 100;
    EXPECT_FALSE(ReadMenuInput(0, raw));

    // Back at the main menu both play again, and the keyboard is heard.
    LocalPlayers::Slot(0).mState = eLocalSlot::Playing;
    EXPECT_EQ(Read(-1, mKeys, kButtonAccept), MenuButton::kAccept);
    EXPECT_EQ(Read(0, mKeys, kButtonBack), MenuButton::kBack);
}

} // namespace
