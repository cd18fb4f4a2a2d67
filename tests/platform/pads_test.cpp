#include "platform/events.h"
#include "platform/pads.h"
#include "platform/platform.h"
#include "unattended_platform.h"
#include "virtual_pad.h"

#include <gtest/gtest.h>

namespace
{

using KorvanTest::cVirtualPad;

class PadsTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(KorvanTest::StartUnattendedPlatform()); }
    void TearDown() override { Platform::Shutdown(); }

    // Lets the system deliver what the virtual pads did, as the game's loop does each frame.
    static void Pump()
    {
        SDL_JoystickUpdate();
        Platform::sEvent event;
        while (Platform::PollEvent(event))
        {
        }
    }
};

TEST_F(PadsTest, PadStateReachesItsSlot)
{
    cVirtualPad pad;
    ASSERT_TRUE(pad.IsAttached());
    Pump();
    Platform::sPadState state;
    ASSERT_TRUE(Platform::ReadPad(0, state));
    EXPECT_FALSE(Platform::ReadPad(1, state));

    pad.SetButton(SDL_CONTROLLER_BUTTON_A, true);
    pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768); // pushed fully up
    pad.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    Pump();
    ASSERT_TRUE(Platform::ReadPad(0, state));
    EXPECT_EQ(state.mButtons, Platform::kPadA);
    EXPECT_EQ(state.mLeftY, 32767);
    EXPECT_EQ(state.mRightTrigger, 255);
    const uint32_t packet = state.mPacket;

    Pump();
    ASSERT_TRUE(Platform::ReadPad(0, state));
    EXPECT_EQ(state.mPacket, packet) << "an unchanged pad keeps its packet number";
}

TEST_F(PadsTest, PressShorterThanOneReadIsSeenOnce)
{
    cVirtualPad pad;
    Pump();
    pad.SetButton(SDL_CONTROLLER_BUTTON_START, true);
    SDL_JoystickUpdate();
    pad.SetButton(SDL_CONTROLLER_BUTTON_START, false);
    Pump();
    Platform::sPadState state;
    ASSERT_TRUE(Platform::ReadPad(0, state));
    EXPECT_EQ(state.mButtons, Platform::kPadStart);
    ASSERT_TRUE(Platform::ReadPad(0, state));
    EXPECT_EQ(state.mButtons, 0);
}

TEST_F(PadsTest, RumbleReachesThePad)
{
    cVirtualPad pad;
    Pump();
    ASSERT_TRUE(Platform::SetPadRumble(0, 40000, 1000));
    ASSERT_FALSE(pad.mRumble.empty());
    EXPECT_EQ(pad.mRumble.back().mLow, 40000);
    EXPECT_EQ(pad.mRumble.back().mHigh, 1000);
    EXPECT_FALSE(Platform::SetPadRumble(2, 1, 1));
}

TEST_F(PadsTest, UnpluggedPadComesBackToItsSlot)
{
    cVirtualPad first(0x0101);
    cVirtualPad second(0x0202);
    Pump();
    Platform::sDeviceId firstId;
    Platform::sDeviceId secondId;
    ASSERT_TRUE(Platform::GetPadDeviceId(0, firstId));
    ASSERT_TRUE(Platform::GetPadDeviceId(1, secondId));

    first.Unplug();
    Pump();
    Platform::sPadState state;
    EXPECT_FALSE(Platform::ReadPad(0, state));
    EXPECT_TRUE(Platform::ReadPad(1, state));

    // A pad never seen takes a slot never used, not the first pad's.
    cVirtualPad third(0x0303);
    Pump();
    EXPECT_TRUE(Platform::ReadPad(2, state));
    EXPECT_FALSE(Platform::ReadPad(0, state));

    first.Plug();
    Pump();
    EXPECT_TRUE(Platform::ReadPad(0, state));
    EXPECT_EQ(Platform::FindPadSlot(firstId), 0);
}

TEST_F(PadsTest, EqualPadsHaveDistinctIds)
{
    cVirtualPad first(0x0505);
    cVirtualPad second(0x0505);
    Pump();
    Platform::sDeviceId a;
    Platform::sDeviceId b;
    ASSERT_TRUE(Platform::GetPadDeviceId(0, a));
    ASSERT_TRUE(Platform::GetPadDeviceId(1, b));
    EXPECT_NE(a, b);
    EXPECT_EQ(a.mPortion[0], b.mPortion[0]);
}

TEST_F(PadsTest, ControllerReaderSeesButtonEventsInOrder)
{
    cVirtualPad pad;
    Pump();
    Platform::sDeviceId id;
    ASSERT_TRUE(Platform::GetPadDeviceId(0, id));
    Platform::cDeviceReader reader;
    ASSERT_TRUE(reader.Open(id));
    EXPECT_TRUE(reader.IsAttached());
    EXPECT_TRUE(reader.IsPad());

    pad.SetButton(SDL_CONTROLLER_BUTTON_B, true);
    SDL_JoystickUpdate();
    pad.SetButton(SDL_CONTROLLER_BUTTON_B, false);
    Pump();
    Platform::sDeviceEvent events[8];
    bool overflowed = true;
    const int count = reader.ReadEvents(events, 8, overflowed);
    EXPECT_FALSE(overflowed);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(events[0].mControl, (Platform::sControl{Platform::eControlKind::Button, SDL_CONTROLLER_BUTTON_B}));
    EXPECT_EQ(events[0].mValue, 1);
    EXPECT_EQ(events[1].mValue, 0);

    Platform::sDeviceState state;
    ASSERT_TRUE(reader.ReadState(state));
    EXPECT_EQ(state.mButtons[SDL_CONTROLLER_BUTTON_B], 0x80) << "the short press reads as down once";
    ASSERT_TRUE(reader.ReadState(state));
    EXPECT_EQ(state.mButtons[SDL_CONTROLLER_BUTTON_B], 0);
}

} // namespace
