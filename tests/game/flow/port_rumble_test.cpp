#include "game/flow/port_rumble.h"

#include "pc/controller_ports.h"

#include <gtest/gtest.h>

namespace
{

struct cRumbleInput : Input
{
    void SetRumble(float small, float large) override
    {
        mSmall = small;
        mLarge = large;
    }
    float mSmall = -1.0f;
    float mLarge = -1.0f;
};

TEST(PortRumbleTest, RequestRenewsThePortAndReachesItsMotors)
{
    Input* const saved[kMaxControllerPorts] = {gControllerPorts[0], gControllerPorts[1], gControllerPorts[2],
                                               gControllerPorts[3]};
    const int savedCount = gControllerPortCount;
    cRumbleInput pad;
    pad.mFramesSinceRumble = 9;
    gControllerPorts[1] = &pad;
    gControllerPortCount = 2;

    SetPortRumble(1, 0.25f, 0.5f);
    EXPECT_EQ(pad.mFramesSinceRumble, 0u);
    EXPECT_FLOAT_EQ(pad.mSmall, 0.25f);
    EXPECT_FLOAT_EQ(pad.mLarge, 0.5f);
    SetPortRumble(2, 1.0f, 1.0f); // no such port: nothing happens
    SetPortRumble(-1, 1.0f, 1.0f);

    for (int i = 0; i < kMaxControllerPorts; ++i)
        gControllerPorts[i] = saved[i];
    gControllerPortCount = savedCount;
}

} // namespace
