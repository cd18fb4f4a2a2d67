#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "net/lib/filter_system.h"
#include "net/lib/net_settings.h"
#include "net/lib/net_system.h"
#include "tweak/tweak_variable.h"

namespace
{
using namespace Net;

TEST(FilterSystem, SocketsOnAnyPortBehindATranslatorEachGetAPortOfTheirOwn)
{
    sFilterSettings settings;
    ASSERT_TRUE(settings.ParseNat("cone:127.0.0.31"));
    cFilterSystem filter(System(), settings);
    const int game = filter.OpenDatagram(MakeIp(127, 0, 0, 3), 41655, false);
    const int first = filter.OpenDatagram(MakeIp(127, 0, 0, 3), 0, false);
    const int second = filter.OpenDatagram(MakeIp(127, 0, 0, 3), 0, false);
    EXPECT_GE(game, 0);
    EXPECT_GE(first, 0);
    EXPECT_GE(second, 0);
    for (int socket : {game, first, second})
        if (socket >= 0)
            filter.Close(socket);
}

/// Waits a little for a datagram on a plain socket.
bool Arrives(int socket, int32_t expected)
{
    for (int tries = 0; tries < 100; ++tries)
    {
        uint8_t bytes[64];
        int32_t size = 0;
        sEndpoint from;
        if (System().ReceiveFrom(socket, bytes, sizeof bytes, size, from) == eReceive::Got)
            return size == expected;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

// The last datagram held in the delay (a leave) goes out though nothing is sent or received after it:
// once it is due, or at once when its socket closes.
TEST(FilterSystem, HeldDatagramsLeaveWhenDueOrWhenTheirSocketCloses)
{
    sFilterSettings settings;
    settings.mDelayMs = 40;
    cFilterSystem filter(System(), settings);
    // 127.0.0.68:41568 is the one address and port that no network race of the tests binds.
    const int receiver = System().OpenDatagram(MakeIp(127, 0, 0, 68), 41568, false);
    const int sender = filter.OpenDatagram(MakeIp(127, 0, 0, 68), 0, false);
    ASSERT_GE(receiver, 0);
    ASSERT_GE(sender, 0);
    const sEndpoint to{MakeIp(127, 0, 0, 68), 41568};
    const char leave[] = "leave";

    ASSERT_TRUE(filter.SendTo(sender, leave, 5, to));
    filter.SendDue();
    EXPECT_FALSE(Arrives(receiver, 5)) << "sent before its delay";
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    filter.SendDue();
    EXPECT_TRUE(Arrives(receiver, 5));

    ASSERT_TRUE(filter.SendTo(sender, leave, 4, to));
    filter.Close(sender);
    EXPECT_TRUE(Arrives(receiver, 4));
    System().Close(receiver);
}
} // namespace

/// Which of 64 numbered datagrams a filter with half the datagrams lost and that seed lets through, over
/// loopback.
std::vector<int> Delivered(uint32_t seed)
{
    sFilterSettings settings;
    settings.mLossPercent = 50;
    cFilterSystem filter(System(), settings, seed);
    const int receiver = System().OpenDatagram(MakeIp(127, 0, 0, 68), 41569, false);
    const int sender = filter.OpenDatagram(MakeIp(127, 0, 0, 68), 0, false);
    std::vector<int> got;
    if (receiver < 0 || sender < 0)
        return got;
    for (uint8_t n = 0; n < 64; ++n)
        filter.SendTo(sender, &n, 1, {MakeIp(127, 0, 0, 68), 41569});
    for (int idle = 0; idle < 50;)
    {
        uint8_t byte = 0;
        int32_t size = 0;
        sEndpoint from;
        if (System().ReceiveFrom(receiver, &byte, 1, size, from) == eReceive::Got)
            got.push_back(byte), idle = 0;
        else
            ++idle, std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    filter.Close(sender);
    System().Close(receiver);
    return got;
}

// Each copy of the game loses its own datagrams: the seed mixes the copy's address and port with the
// start's clock, unless "net/sim/seed" fixes it to have a run's losses again.
TEST(FilterSystem, EachCopyAndEachRunLosesItsOwnDatagramsUnlessTheSeedIsSet)
{
    const uint32_t host = SimSeedSetting(MakeIp(127, 0, 0, 2), 41655, 1000);
    const uint32_t client = SimSeedSetting(MakeIp(127, 0, 0, 3), 41655, 1000);
    const uint32_t later = SimSeedSetting(MakeIp(127, 0, 0, 2), 41655, 1001);
    EXPECT_EQ(SimSeedSetting(MakeIp(127, 0, 0, 2), 41655, 1000), host);
    EXPECT_NE(host, client);
    EXPECT_NE(host, later);
    EXPECT_NE(SimSeedSetting(MakeIp(127, 0, 0, 2), 41656, 1000), host);

    const std::vector<int> first = Delivered(host);
    EXPECT_GT(first.size(), 8u);
    EXPECT_LT(first.size(), 56u);
    EXPECT_EQ(Delivered(host), first);
    EXPECT_NE(Delivered(client), first);

    TweakVariable* setting = FindTweakVariable("net/sim/seed");
    ASSERT_NE(setting, nullptr);
    setting->SetFromText("12345");
    EXPECT_EQ(SimSeedSetting(MakeIp(127, 0, 0, 2), 41655, 1000), 12345u);
    EXPECT_EQ(SimSeedSetting(MakeIp(127, 0, 0, 3), 41655, 7), 12345u);
    setting->SetFromText("0");
    EXPECT_EQ(SimSeedSetting(MakeIp(127, 0, 0, 2), 41655, 1000), host);
}
