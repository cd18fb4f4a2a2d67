// The game's records on the wire, checked against hand-made bytes.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "net/game/bike_state.h"
#include "net/game/bike_value_table.h"
#include "net/game/chat_outbox.h"
#include "net/game/net_peer.h"
#include "net/lib/packet.h"

namespace
{
using namespace NetGame;

Net::cInputPacket InputOver(uint8_t* bytes, int32_t size)
{
    // The input packet's first byte is its message id.
    return Net::cInputPacket(bytes, size + 1, size + 1);
}

TEST(PeerStatus, PacksStateFlagAndRoleInTwelveBits)
{
    cNetPeer peer;
    peer.mState = ePeerState::Lobby;
    EXPECT_EQ(peer.PackStatus(), 0x001);
    peer.mState = ePeerState::Menus;
    peer.mFlag = 1;
    peer.mRole = eRole::Spectator;
    EXPECT_EQ(peer.PackStatus(), 0x112);
    cNetPeer other;
    EXPECT_TRUE(other.UnpackStatus(0x112));
    EXPECT_EQ(other.mState, ePeerState::Menus);
    EXPECT_EQ(other.mRole, eRole::Spectator);
    // A status past the states, a flag past 1 or a role past commentator changes nothing.
    for (uint32_t bad : {0x00Au, 0x021u, 0x401u})
    {
        EXPECT_FALSE(other.UnpackStatus(bad)) << bad;
        EXPECT_EQ(other.PackStatus(), 0x112);
    }
}

TEST(RaceTick, DecodesToTheTickNearestTheLocalOne)
{
    struct
    {
        int32_t mSent;
        int32_t mLocal;
        int32_t mExpected;
    } const cases[] = {
        {8192, 8191, 8192}, // the low bits wrap into the high byte
        {100, 104, 100},    // behind
        {-250, -260, -250}, // before the start
        {-18001, 500, 500}, // too early to say: the local tick
        {700, -400, -400},  // the receiver is itself too early
        {1 << 20, (1 << 20) - 3, 1 << 20},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeTick(EncodeTick(c.mSent, 0), c.mLocal), c.mExpected) << c.mSent << " at " << c.mLocal;
    const sTickHeader header = EncodeTick(8192, 6);
    EXPECT_EQ(header.mLow, (2u << 14) | 0u);
    EXPECT_EQ(header.mHigh, 1);
    EXPECT_EQ(TickRaceBits(header), 2u);
    EXPECT_EQ(EncodeTick(-18001, 0).mLow & 0x2000, 0x2000);
    EXPECT_EQ(EncodeTick(-1, 0).mHigh, 0xFF);
}

TEST(BikeStateRecord, PacksIntoItsFiftySixBytes)
{
    sBikeState s;
    s.mOrientation[0] = 1.0f;
    s.mOrientation[3] = -0.5f;
    s.mPosition[0] = 12.5f;
    s.mSteer = -0.5f;
    s.mThrottle = 1.0f;
    s.mFrontBrake = 0.2f;
    s.mBrake = 0.5f;
    s.mBackBrake = 1.0f;
    s.mRiderPosition = -0.6f;
    s.mSuspension[0] = 0.02f;
    s.mSuspension[1] = 1.0f; // clamped
    Net::cSizedOutputPacket<128> out;
    WriteBikeState(out, s);
    ASSERT_EQ(out.Length(), kBikeStateBytes);
    const uint8_t* b = out.Data();
    EXPECT_EQ(b[0], 127);
    EXPECT_EQ(b[3], static_cast<uint8_t>(-63));
    float x;
    std::memcpy(&x, b + 4, 4);
    EXPECT_EQ(x, 12.5f);
    EXPECT_EQ(b[52], static_cast<uint8_t>(-63));
    EXPECT_EQ(b[53], 0xF3);                      // throttle 15, front brake 3
    EXPECT_EQ(b[54], (3u << 5) | (7u << 2) | 1); // rider position -0.6 gives 1
    EXPECT_EQ(b[55], (6u << 4) | 15u);

    uint8_t in[1 + kBikeStateBytes] = {};
    std::memcpy(in + 1, b, kBikeStateBytes);
    Net::cInputPacket packet = InputOver(in, kBikeStateBytes);
    sBikeState back;
    ASSERT_TRUE(ReadBikeState(packet, back));
    EXPECT_NEAR(back.mOrientation[0] * back.mOrientation[0] + back.mOrientation[3] * back.mOrientation[3], 1.0f, 1e-5f);
    EXPECT_EQ(back.mThrottle, 1.0f);
    EXPECT_EQ(back.mRiderPosition, -0.5f);
    EXPECT_NEAR(back.mSuspension[0], 6.0f / 300.0f, 1e-6f);
}

TEST(BikeStateRecord, RefusesWhatCannotGoIntoThePhysics)
{
    const auto refused = [](const auto& spoil) {
        sBikeState s;
        Net::cSizedOutputPacket<128> out;
        WriteBikeState(out, s);
        uint8_t in[1 + kBikeStateBytes] = {};
        std::memcpy(in + 1, out.Data(), kBikeStateBytes);
        spoil(in + 1);
        Net::cInputPacket packet = InputOver(in, kBikeStateBytes);
        sBikeState back;
        const bool read = ReadBikeState(packet, back);
        return !read && packet.Position() == kBikeStateBytes;
    };
    EXPECT_TRUE(refused([](uint8_t* b) { std::memset(b, 0, 4); }));
    EXPECT_TRUE(refused([](uint8_t* b) {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        std::memcpy(b + 8, &nan, 4);
    }));
    EXPECT_TRUE(refused([](uint8_t* b) {
        const float inf = std::numeric_limits<float>::infinity();
        std::memcpy(b + 40, &inf, 4);
    }));
    uint8_t shortRecord[20] = {};
    Net::cInputPacket packet = InputOver(shortRecord, 19);
    sBikeState back;
    EXPECT_FALSE(ReadBikeState(packet, back));
}

TEST(BikeStateRecord, CarriesTheStateForwardByAClampedAge)
{
    sBikeState s;
    s.mMomentum[0] = 2000.0f;
    s.mMomentumChange[0] = 10.0f;
    const float inverseMass = 1.0f / 200.0f;
    EXPECT_EQ(Extrapolate(s, inverseMass, -5).mPosition[0], 0.0f);
    EXPECT_EQ(Extrapolate(s, inverseMass, 40).mPosition[0], Extrapolate(s, inverseMass, 25).mPosition[0]);
    const sBikeState six = Extrapolate(s, inverseMass, 6);
    EXPECT_FLOAT_EQ(six.mPosition[0], (2000.0f + 10.0f * 3.0f) / 200.0f / 60.0f * 6.0f);
    EXPECT_FLOAT_EQ(six.mMomentum[0], 2060.0f);
}

TEST(BikeValueTable, AChangedValueGoesInTheNextFiveMessagesFirst)
{
    int32_t time = 0, laps = 0;
    cBikeValueTable table;
    table.Set(kValueRaceTime, &time);
    table.Set(kValueLaps, &laps);
    const auto sentTag = [&](int32_t tick) {
        Net::cSizedOutputPacket<16> out;
        table.WriteOne(out, tick);
        return out.Data()[0] & 0x3F;
    };
    // Unchanged values take turns by the oldest send.
    EXPECT_EQ(sentTag(1), kValueRaceTime);
    EXPECT_EQ(sentTag(2), kValueLaps);
    laps = 1;
    table.Watch(3);
    for (int32_t i = 0; i < kSendsAfterChange; ++i)
        EXPECT_EQ(sentTag(4 + i), kValueLaps) << i;
    EXPECT_EQ(sentTag(10), kValueRaceTime);
    cBikeValueTable empty;
    Net::cSizedOutputPacket<16> out;
    empty.WriteOne(out, 1);
    EXPECT_EQ(out.Length(), 0);
}

TEST(BikeValueTable, ReceivesIntoItsVariablesAndMergesTheFlags)
{
    int32_t word = 0, finished = 0, invalid = 1, penalty = 0, laps = 0;
    int32_t* flags[3] = {&finished, &invalid, &penalty};
    cBikeValueTable table;
    table.SetFlags(&word, flags);
    table.Set(kValueLaps, &laps);
    EXPECT_TRUE(table.Receive(kValueLaps, 3));
    EXPECT_EQ(laps, 3);
    // Finished raised, invalid dropped by the sender, penalty unchanged.
    EXPECT_TRUE(table.Receive(kValueFlags, 1u | 0u << 2 | 0u << 4));
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(invalid, 0);
    EXPECT_EQ(penalty, 0);
    EXPECT_FALSE(table.Receive(kValueEntries, 7));
    EXPECT_FALSE(table.Receive(-1, 7));
}

TEST(ChatOutbox, HoldsTheLastEightLinesCutAtWholeCharacters)
{
    cChatOutbox chat;
    char text[8];
    for (int32_t i = 1; i <= 12; ++i)
    {
        std::snprintf(text, sizeof text, "L%d", i);
        chat.Post(text);
    }
    EXPECT_EQ(chat.Count(), 12);
    EXPECT_EQ(chat.Line(4), nullptr);
    ASSERT_NE(chat.Line(5), nullptr);
    EXPECT_STREQ(chat.Line(5), "L5");
    EXPECT_STREQ(chat.Line(12), "L12");
    EXPECT_EQ(chat.Line(13), nullptr);
    // 40 two-byte letters: 27 fit in 54 bytes.
    std::string wide;
    for (int32_t i = 0; i < 40; ++i)
        wide += "\xC3\xA9";
    chat.Post(wide.c_str());
    EXPECT_EQ(std::strlen(chat.Line(13)), 54u);
    chat.Post(("a" + wide).c_str());
    EXPECT_EQ(std::strlen(chat.Line(14)), 53u);
}

TEST(NetPlayerInfo, ACreatedRiderTravelsWithItsRecordsAndBadOnesAreRefused)
{
    sNetPlayerInfo custom;
    custom.SetDefaults();
    // A built-in rider carries no created rider's records.
    sNetPlayerInfo builtIn;
    builtIn.Clear();
    builtIn.mRider = 12;
    builtIn.mLooks[4] = 200;
    builtIn.mSetup = custom.mSetup;
    Net::cSizedOutputPacket<2048> a, b;
    builtIn.Write(a);
    custom.Write(b);
    EXPECT_EQ(b.Length() - a.Length(), 932);
    EXPECT_EQ(a.Length(), 1 + 9 + 36);

    const auto readBack = [](Net::cSizedOutputPacket<2048>& out, int32_t cut, sNetPlayerInfo& into) {
        uint8_t bytes[2048] = {};
        std::memcpy(bytes + 1, out.Data(), static_cast<size_t>(out.Length()));
        Net::cInputPacket packet = InputOver(bytes, out.Length() - cut);
        return into.Read(packet);
    };
    sNetPlayerInfo into;
    into.SetDefaults();
    into.mRider = 3;
    EXPECT_TRUE(readBack(a, 0, into));
    EXPECT_TRUE(into.SameAs(builtIn));
    EXPECT_FALSE(readBack(b, 1, into));
    EXPECT_TRUE(into.SameAs(builtIn)) << "a cut record changes nothing";
    custom.mDesign.mFront.mLayers[2].mTypeAndFlips = 40;
    Net::cSizedOutputPacket<2048> c;
    custom.Write(c);
    EXPECT_FALSE(readBack(c, 0, into));
}
} // namespace
