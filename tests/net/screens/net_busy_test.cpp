// The network busy pop-up over a search of the local network: how long it stays and how back ends the
// search, with the game's own network layer on a simulated machine.

#include <gtest/gtest.h>

#include "../../scratch_folder.h"
#include "../../screens/screen_context_test.h"
#include "game/flow/game_flags.h"
#include "net/game/net_game.h"
#include "net/game/net_modes.h"
#include "net/lib/interface_list.h"
#include "net/lib/sim_network.h"
#include "net/screens/net_front_end.h"

namespace
{
int32_t gClosed = 0;
void BusyDone()
{
    ++gClosed;
}

class NetBusy : public ScreenTest::cScreenContextTest
{
protected:
    void SetUp() override
    {
        gClosed = 0;
        StartContext(ScreenContext::kFrontEnd, kGameFlagFrontEnd);
        Net::SetSystem(&mMachine);
        Net::NetInterfaceList::Forget();
        StartNetwork(mHome.c_str());
        mGame = NetGame::cNetGame::Get();
        ASSERT_NE(mGame, nullptr);
        mGame->SetCurrentMode(&mGame->Lan());
    }
    void TearDown() override
    {
        StopNetwork();
        Net::SetSystem(nullptr);
        Net::NetInterfaceList::Forget();
        cScreenContextTest::TearDown();
    }
    /// One frame of the menus and the network, with the buttons pressed.
    void Frame(uint32_t buttons = 0)
    {
        ScreenTest::gInput.mPressed = buttons;
        UpdateScreens();
        ScreenTest::gInput.mPressed = 0;
        mClock += 1.0f / 60.0f;
        mGame->Update(mClock);
        mNetwork.Advance(1000 / 60);
    }
    /// Frames until the pop-up's completion runs; -1 when it does not within the limit.
    int32_t FramesUntilClosed(int32_t limit)
    {
        for (int32_t frames = 1; frames <= limit; ++frames)
        {
            Frame();
            if (gClosed > 0)
                return frames;
        }
        return -1;
    }
    NetGame::INetFindSession* Find() { return mGame->Lan().FindSession(); }
    void Search()
    {
        // Nobody answers at this address: the search runs its whole time.
        mGame->Lan().SetSearchTarget(Net::MakeIp(10, 0, 0, 9));
        Find()->Find(nullptr);
        ASSERT_TRUE(Find()->Searching());
    }

    std::string mHome = MakeScratchFolder("net_busy").string();
    Net::cSimNetwork mNetwork{3};
    Net::cSimMachine mMachine{mNetwork, Net::MakeIp(10, 0, 0, 2), Net::MakeIp(255, 255, 255, 0)};
    NetGame::cNetGame* mGame = nullptr;
    float mClock = 0.0f;
};

// With nothing left to wait for, the pop-up still takes ten input calls before it closes; over a search it
// waits for the search's end.
TEST_F(NetBusy, StaysTenInputCallsAndThenUntilTheSearchIsOver)
{
    ShowNetBusy(&BusyDone);
    AwaitShown(ScreenLayer::kOverPopup);
    const int32_t frames = FramesUntilClosed(60);
    EXPECT_GE(frames, 10);
    EXPECT_LE(frames, 12);

    gClosed = 0;
    Search();
    ShowNetBusy(&BusyDone);
    AwaitShown(ScreenLayer::kOverPopup);
    EXPECT_EQ(FramesUntilClosed(200), -1) << "closed while the search still ran";
    EXPECT_TRUE(Find()->Searching());
    EXPECT_GT(FramesUntilClosed(200), 0);
    EXPECT_FALSE(Find()->Searching());
}

// Back ends the search at the network's next step; the pop-up closes once the search is idle, and not
// before its ten input calls.
TEST_F(NetBusy, BackEndsASearchEarlyAndThePopUpClosesOnceItIsIdle)
{
    Search();
    ShowNetBusy(&BusyDone);
    AwaitShown(ScreenLayer::kOverPopup);
    Frame(MenuButton::kBack);
    Frame();
    // Five seconds of search are cut short within two frames.
    EXPECT_FALSE(Find()->Searching());
    const int32_t frames = FramesUntilClosed(60);
    EXPECT_GE(frames, 8);
    EXPECT_LE(frames, 12);
    EXPECT_EQ(Find()->Count(), 0);
}
} // namespace
