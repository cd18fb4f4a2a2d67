#include "../platform/unattended_platform.h"
#include "../platform/virtual_pad.h"
#include "pc/controller_ports.h"
#include "pc/game_window.h"
#include "pc/input_settings.h"
#include "pc/text_input.h"
#include "platform/platform.h"
#include "private_display.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{

using KorvanTest::cVirtualPad;

// Drains the events as the message loop does, until until() holds or a second has gone.
template <typename F>
void PumpUntil(F&& until)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    int quit = 0;
    do
    {
        SDL_JoystickUpdate();
        Platform::sEvent event;
        while (Platform::PollEvent(event))
            HandleWindowEvent(event, quit);
        if (until())
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < end);
}

void Pump()
{
    PumpUntil([] { return false; });
}

void PumpOnce()
{
    PumpUntil([] { return true; });
}

Input& Port(int port)
{
    return *gControllerPorts[port];
}

class PadPortsTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(KorvanTest::StartUnattendedPlatform()); }
    void TearDown() override
    {
        StopControllerPorts();
        Platform::Shutdown();
    }
};

TEST_F(PadPortsTest, PadServesPortOneAndShortPressesReachIt)
{
    cVirtualPad pad;
    PumpOnce();
    StartControllerPorts();
    UpdateControllerPorts();
    ASSERT_EQ(gControllerPortCount, 4);
    EXPECT_TRUE(Port(0).IsConnected()) << "the keyboard";
    EXPECT_TRUE(Port(1).IsConnected()) << "pad slot 0 belongs to port 1";
    EXPECT_FALSE(Port(2).IsConnected());

    pad.SetButton(SDL_CONTROLLER_BUTTON_A, true);
    PumpOnce();
    UpdateControllerPorts();
    EXPECT_TRUE(Port(1).mPressed & kButtonAccept);
    EXPECT_FALSE(Port(0).mButtons & kButtonAccept);
    pad.SetButton(SDL_CONTROLLER_BUTTON_A, false);

    // Down and up again between two game steps.
    pad.SetButton(SDL_CONTROLLER_BUTTON_START, true);
    SDL_JoystickUpdate();
    pad.SetButton(SDL_CONTROLLER_BUTTON_START, false);
    PumpOnce();
    UpdateControllerPorts();
    EXPECT_TRUE(Port(1).mPressed & kButtonStart);
    PumpOnce();
    UpdateControllerPorts();
    EXPECT_FALSE(Port(1).mButtons & kButtonStart);
}

// The system reads a software pad as levels when the game pumps its events, once a frame: a press let go
// before the next pump leaves no trace, which a slow frame makes likely. A tap held until its press is
// queued counts exactly once however late the pump comes, and is gone by the next step.
TEST_F(PadPortsTest, ATapHeldUntilQueuedCountsOnceHoweverLongTheFrame)
{
    cVirtualPad pad;
    PumpOnce();
    StartControllerPorts();
    UpdateControllerPorts();

    pad.SetButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    pad.SetButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
    PumpOnce();
    UpdateControllerPorts();
    EXPECT_FALSE(Port(1).mPressed & kButtonDown) << "a press between two pumps is lost";

    std::thread tapper([&pad] { EXPECT_TRUE(pad.Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN, 5000)); });
    int pressed = 0;
    for (int frame = 0; frame < 6; ++frame)
    {
        // A long frame, then its pump and one step.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        PumpOnce();
        UpdateControllerPorts();
        pressed += (Port(1).mPressed & kButtonDown) ? 1 : 0;
    }
    tapper.join();
    EXPECT_EQ(pressed, 1);
    EXPECT_FALSE(Port(1).mButtons & kButtonDown);
}

TEST_F(PadPortsTest, RumbleReachesThePadAndStopsWhenNoLongerAsked)
{
    cVirtualPad pad;
    PumpOnce();
    StartControllerPorts();
    pad.mRumble.clear();
    for (int update = 0; update < 8; ++update)
    {
        PumpOnce();
        UpdateControllerPorts();
        // What the race bike's rumble computation does each step.
        Port(1).SetRumble(0.25f, 0.5f);
        Port(1).mFramesSinceRumble = 0;
    }
    ASSERT_EQ(pad.mRumble.size(), 1u) << "the system passes on changes only";
    EXPECT_EQ(pad.mRumble[0].mLow, 32767) << "the large motor";
    EXPECT_EQ(pad.mRumble[0].mHigh, 16383);
    for (int update = 0; update < 7; ++update)
        UpdateControllerPorts();
    EXPECT_EQ(pad.mRumble.size(), 1u);
    UpdateControllerPorts();
    ASSERT_EQ(pad.mRumble.size(), 2u) << "motors stop on the 8th update after the last request";
    EXPECT_EQ(pad.mRumble.back().mLow, 0);
    EXPECT_EQ(pad.mRumble.back().mHigh, 0);
}

TEST_F(PadPortsTest, UnpluggedPadReportsNothingAndComesBackToItsPort)
{
    cVirtualPad pad;
    PumpOnce();
    StartControllerPorts();
    pad.SetButton(SDL_CONTROLLER_BUTTON_X, true);
    PumpOnce();
    UpdateControllerPorts();
    EXPECT_TRUE(Port(1).mButtons & kButtonCloseView);

    pad.Unplug();
    PumpOnce();
    UpdateControllerPorts();
    EXPECT_FALSE(Port(1).IsConnected());
    EXPECT_EQ(Port(1).mButtons, 0u);

    pad.Plug();
    pad.SetButton(SDL_CONTROLLER_BUTTON_B, true);
    PumpOnce();
    UpdateControllerPorts();
    EXPECT_TRUE(Port(1).IsConnected());
    EXPECT_TRUE(Port(1).mButtons & kButtonBack);
}

class KeyboardPortsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mDisplay.IsRunning());
        Platform::sStartOptions options;
        ASSERT_TRUE(Platform::Startup(options));
        ASSERT_TRUE(CreateGameWindow(Platform::eWindowApi::None));
        gGameWindow.Show();
        StartControllerPorts();
        const std::string window = KorvanTest::ShellOutput("xdotool search --onlyvisible --name '^Korvan$'");
        ASSERT_FALSE(window.empty());
        // On a loaded machine the new window may not take the focus at the first asking, and a waiting
        // focus request can wait for ever: each one is bounded and asked again.
        for (int attempt = 0; attempt < 5 && !gGameWindow.HasKeyboardFocus(); ++attempt)
        {
            KorvanTest::RunShell("timeout 10 xdotool windowfocus --sync " + window);
            PumpUntil([] { return gGameWindow.HasKeyboardFocus(); });
        }
        ASSERT_TRUE(gGameWindow.HasKeyboardFocus());
        while (TextInputPop() != 0)
        {
        }
    }
    void TearDown() override
    {
        StopControllerPorts();
        gGameWindow.Destroy();
        Platform::Shutdown();
    }

    KorvanTest::cPrivateDisplay mDisplay;
};

TEST_F(KeyboardPortsTest, RealKeysReachPortZeroIncludingAPressShorterThanAFrame)
{
    ASSERT_EQ(KorvanTest::RunShell("xdotool keydown Left"), 0);
    PumpUntil([] { return KeyTable[kGameKeyLeft] == 1; });
    UpdateControllerPorts();
    EXPECT_EQ(Port(0).mSteer, -127);
    EXPECT_TRUE(Port(0).mButtons & kButtonLeft);
    EXPECT_EQ(Port(0).mLeftStickX, -127);
    ASSERT_EQ(KorvanTest::RunShell("xdotool keyup Left"), 0);
    PumpUntil([] { return KeyTable[kGameKeyLeft] == 0; });
    UpdateControllerPorts();
    EXPECT_EQ(Port(0).mSteer, 0);

    // Accelerate (up) and shift up (S) pressed and let go before the next game step.
    ASSERT_EQ(KorvanTest::RunShell("xdotool keydown Up keydown s keyup s keyup Up"), 0);
    Pump();
    UpdateControllerPorts();
    EXPECT_EQ(Port(0).mAccelerate, 255);
    EXPECT_TRUE(Port(0).mPressed & kButtonAction1);
    EXPECT_TRUE(Port(0).mPressed & kButtonUp) << "the immediate state saw it too";
    UpdateControllerPorts();
    EXPECT_EQ(Port(0).mAccelerate, 0);
    EXPECT_FALSE(Port(0).mButtons & kButtonAction1);
}

TEST_F(KeyboardPortsTest, TypedTextArrivesOnce)
{
    ASSERT_EQ(KorvanTest::RunShell("xdotool type --delay 20 'Go!'"), 0);
    std::u32string typed;
    PumpUntil([&typed] {
        for (uint32_t c; (c = TextInputPop()) != 0;)
            typed += char32_t(c);
        return typed.size() >= 3;
    });
    UpdateControllerPorts();
    Pump();
    for (uint32_t c; (c = TextInputPop()) != 0;)
        typed += char32_t(c);
    EXPECT_EQ(typed, U"Go!");
}

} // namespace
