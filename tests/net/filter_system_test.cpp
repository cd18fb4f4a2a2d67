#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "net/lib/filter_system.h"
#include "net/lib/net_system.h"

namespace
{
using namespace Net;

TEST(FilterSystem, SocketsOnAnyPortBehindATranslatorEachGetAPortOfTheirOwn)
{
    sFilterSettings settings;
    ASSERT_TRUE(settings.ParseNat("cone:127.0.0.31"));
    cFilterSystem filter(System(), settings);
    const int game = filter.OpenDatagram(MakeIp(127, 0, 0, 3), 41455, false);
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
    const int receiver = System().OpenDatagram(MakeIp(127, 0, 0, 67), 41569, false);
    const int sender = filter.OpenDatagram(MakeIp(127, 0, 0, 66), 41569, false);
    ASSERT_GE(receiver, 0);
    ASSERT_GE(sender, 0);
    const sEndpoint to{MakeIp(127, 0, 0, 67), 41569};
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
