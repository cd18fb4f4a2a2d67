#include "game/flow/port_rumble.h"

#include "pc/controller_ports.h"

#include <gtest/gtest.h>

namespace
{

struct cRumbleInput : Input
{
    bool IsConnected() override { return mConnected; }
    void SetRumble(float small, float large) override
    {
        mSmall = small;
        mLarge = large;
    }
    bool mConnected = true;
    float mSmall = -1.0f;
    float mLarge = -1.0f;
};

// Four ports of fake controllers in place of the game's, put back afterwards.
class PortRumbleTest : public testing::Test
{
protected:
    void SetUp() override
    {
        for (int i = 0; i < kMaxControllerPorts; ++i)
        {
            mSaved[i] = gControllerPorts[i];
            gControllerPorts[i] = &mPorts[i];
        }
        mSavedCount = gControllerPortCount;
        gControllerPortCount = kMaxControllerPorts;
    }
    void TearDown() override
    {
        for (int i = 0; i < kMaxControllerPorts; ++i)
            gControllerPorts[i] = mSaved[i];
        gControllerPortCount = mSavedCount;
    }

    cRumbleInput mPorts[kMaxControllerPorts];
    Input* mSaved[kMaxControllerPorts] = {};
    int mSavedCount = 0;
};

TEST_F(PortRumbleTest, RequestRenewsThePortAndReachesItsMotors)
{
    gControllerPortCount = 2;
    mPorts[1].mFramesSinceRumble = 9;

    SetPortRumble(1, 0.25f, 0.5f);
    EXPECT_EQ(mPorts[1].mFramesSinceRumble, 0u);
    EXPECT_FLOAT_EQ(mPorts[1].mSmall, 0.25f);
    EXPECT_FLOAT_EQ(mPorts[1].mLarge, 0.5f);
    SetPortRumble(2, 1.0f, 1.0f); // no such port: nothing happens
    SetPortRumble(-1, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(mPorts[2].mSmall, -1.0f);
}

// The keyboard player on port 0 rides with the pad on port 1 as well: the pad feels the bike. In split
// screen each player's rumble stays on that player's port.
TEST_F(PortRumbleTest, ALonePlayersRumbleReachesEveryPortItReads)
{
    mPorts[3].mConnected = false;
    mPorts[1].mFramesSinceRumble = 9;
    SetPlayerRumble(0, true, 0.25f, 0.5f);
    for (int port : {0, 1, 2})
    {
        EXPECT_FLOAT_EQ(mPorts[port].mSmall, 0.25f) << "port " << port;
        EXPECT_FLOAT_EQ(mPorts[port].mLarge, 0.5f) << "port " << port;
    }
    EXPECT_EQ(mPorts[1].mFramesSinceRumble, 0u) << "the request is renewed on the pad's port too";
    EXPECT_FLOAT_EQ(mPorts[3].mSmall, -1.0f) << "a port with nothing connected is not read";
}

TEST_F(PortRumbleTest, ASplitScreenPlayersRumbleStaysOnItsOwnPort)
{
    SetPlayerRumble(1, false, 0.25f, 0.5f);
    EXPECT_FLOAT_EQ(mPorts[1].mLarge, 0.5f);
    for (int port : {0, 2, 3})
        EXPECT_FLOAT_EQ(mPorts[port].mLarge, -1.0f) << "port " << port;
}

} // namespace
