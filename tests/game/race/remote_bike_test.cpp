// A bike another machine simulates, placed from the record its machine sent: its controls, its wheels and
// its crash show here as they are there.
#include "game/race/remote_bike.h"

#include "../../physics/bike/bike_scene.h"
#include "net/lib/packet.h"
#include "physics/bike/kv_bike.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
using BikeScene::sTestBike;

/// The sender's body as this machine receives it: read, packed into the wire record and unpacked.
NetGame::sBikeState ThroughTheWire(const KvBike& sender)
{
    NetGame::sBikeState sent;
    ReadRemoteBody(sender, sent);
    Net::cSizedOutputPacket<128> out;
    NetGame::WriteBikeState(out, sent);
    uint8_t bytes[1 + NetGame::kBikeStateBytes] = {}; // an input packet's first byte is its message id
    std::memcpy(bytes + 1, out.Data(), NetGame::kBikeStateBytes);
    Net::cInputPacket in(bytes, sizeof(bytes), sizeof(bytes));
    NetGame::sBikeState received;
    EXPECT_TRUE(NetGame::ReadBikeState(in, received));
    return received;
}

TEST(RemoteBike, TakesTheSendersControlsWheelsAndCrash)
{
    sTestBike sender(Vector3(0.0f, 0.6f, 0.0f));
    sTestBike shown(Vector3(5.0f, 0.6f, 0.0f));
    KvBike& there = sender.bike;
    KvBike& here = shown.bike;
    there.SetControls(1.0f, -0.5f, 0.0f, 0.4f, 1.0f, 1.0f);
    there.SetWheelExtensions(0.02f, 0.04f);
    there.SetMomenta(Vector3(0.0f, 0.0f, 2000.0f), Vector3(0.0f, 0.0f, 0.0f));

    const MiniButtonState input = PlaceRemoteBody(here, ThroughTheWire(there), there.mCrashed != 0);
    EXPECT_NEAR(here.mPosition.x, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(here.mThrottle, 1.0f);
    EXPECT_NEAR(here.mSteer, -0.5f, 0.01f);
    EXPECT_NEAR(here.mFrontBrakeInput, 0.4f, 1.0f / 15.0f);
    EXPECT_FLOAT_EQ(here.mBackBrakeInput, 1.0f);
    EXPECT_FLOAT_EQ(here.mRiderPos, 1.0f);
    // Suspension travels in steps of 1/300 m.
    EXPECT_NEAR(here.Wheel(0).mSuspension, 0.02f, 1.0f / 300.0f);
    EXPECT_NEAR(here.Wheel(1).mSuspension, 0.04f, 1.0f / 300.0f);
    // The input holds them for the steps until the next record; it steers against the body.
    EXPECT_EQ(input.mSteer, 63);
    EXPECT_EQ(input.mAccelerate, 255);
    EXPECT_EQ(input.mExtra2, 255);
    EXPECT_EQ(input.mLean, 127);
    EXPECT_EQ(here.mCrashed, 0);
    EXPECT_NE(here.mGearbox.mMode, eGearboxMode::Reverse);

    // A crash there begins one here; its end there ends it here.
    there.StartCrash(eCrashReason::Impact);
    PlaceRemoteBody(here, ThroughTheWire(there), there.mCrashed != 0);
    EXPECT_NE(here.mCrashed, 0);
    there.ClearCrash(true);
    PlaceRemoteBody(here, ThroughTheWire(there), there.mCrashed != 0);
    EXPECT_EQ(here.mCrashed, 0);

    // Rolling backwards puts the bike in reverse, rolling forwards takes it out again.
    there.SetMomenta(Vector3(0.0f, 0.0f, -300.0f), Vector3(0.0f, 0.0f, 0.0f));
    PlaceRemoteBody(here, ThroughTheWire(there), false);
    EXPECT_EQ(here.mGearbox.mMode, eGearboxMode::Reverse);
    there.SetMomenta(Vector3(0.0f, 0.0f, 300.0f), Vector3(0.0f, 0.0f, 0.0f));
    PlaceRemoteBody(here, ThroughTheWire(there), false);
    EXPECT_EQ(here.mGearbox.mMode, eGearboxMode::Driving);
}
} // namespace
