#include "platform/socket/socket.h"

#include <gtest/gtest.h>

namespace
{

using Platform::cSocket;

TEST(Socket, ParsesHosts)
{
    struct
    {
        const char* text;
        bool ok;
        uint32_t host;
    } cases[] = {
        {"", true, 0},           {"*", true, 0},      {"localhost", true, 0x7F000001}, {"10.1.2.3", true, 0x0A010203},
        {"256.1.1.1", false, 0}, {"1.2.3", false, 0}, {"1.2.3.4.5", false, 0},         {"a.b.c.d", false, 0}};
    for (const auto& c : cases)
    {
        uint32_t host = 123;
        EXPECT_EQ(Platform::ParseSocketHost(c.text, host), c.ok) << c.text;
        if (c.ok)
        {
            EXPECT_EQ(host, c.host) << c.text;
        }
    }
}

TEST(Socket, StreamAndDatagramOverLoopback)
{
    cSocket listener;
    ASSERT_TRUE(listener.Open(cSocket::eKind::Stream));
    ASSERT_TRUE(listener.Bind({Platform::sSocketAddress::kLoopback, 0}));
    ASSERT_TRUE(listener.Listen(2));
    cSocket client;
    ASSERT_TRUE(client.Open(cSocket::eKind::Stream));
    ASSERT_TRUE(client.Connect(listener.LocalAddress()));
    ASSERT_TRUE(listener.WaitReadable(1000));
    cSocket server = listener.Accept();
    ASSERT_TRUE(server.IsOpen());
    ASSERT_EQ(client.SendAll("hello", 5, 1000), cSocket::eIo::Done);
    ASSERT_TRUE(server.WaitReadable(1000));
    char buffer[16];
    size_t received = 0;
    ASSERT_EQ(server.Receive(buffer, sizeof buffer, received), cSocket::eIo::Done);
    EXPECT_EQ(std::string(buffer, received), "hello");
    server.SetBlocking(false);
    EXPECT_EQ(server.Receive(buffer, sizeof buffer, received), cSocket::eIo::WouldBlock);
    client.Close();
    ASSERT_TRUE(server.WaitReadable(1000));
    EXPECT_EQ(server.Receive(buffer, sizeof buffer, received), cSocket::eIo::Closed);
    // Sending to a peer that has gone fails without a signal.
    size_t sent = 0;
    for (int i = 0; i < 3; ++i)
        server.Send("x", 1, sent);

    cSocket a, b;
    ASSERT_TRUE(a.Open(cSocket::eKind::Datagram));
    ASSERT_TRUE(b.Open(cSocket::eKind::Datagram));
    ASSERT_TRUE(b.Bind({Platform::sSocketAddress::kLoopback, 0}));
    ASSERT_EQ(a.SendTo("ping", 4, b.LocalAddress()), cSocket::eIo::Done);
    ASSERT_TRUE(b.WaitReadable(1000));
    Platform::sSocketAddress from;
    ASSERT_EQ(b.ReceiveFrom(buffer, sizeof buffer, received, from), cSocket::eIo::Done);
    EXPECT_EQ(std::string(buffer, received), "ping");
    EXPECT_EQ(from.mHost, Platform::sSocketAddress::kLoopback);
}

} // namespace

namespace
{
TEST(Socket, ExclusiveDatagramBindsRefuseAUsedPortAndReportUnreachablePeers)
{
    cSocket first;
    ASSERT_TRUE(first.Open(cSocket::eKind::Datagram));
    ASSERT_TRUE(first.BindExclusive({Platform::sSocketAddress::kLoopback, 0}));
    const Platform::sSocketAddress taken = first.LocalAddress();
    cSocket second;
    ASSERT_TRUE(second.Open(cSocket::eKind::Datagram));
    EXPECT_FALSE(second.BindExclusive(taken));
    EXPECT_TRUE(second.SetBroadcast(true));

    // A zero-length datagram arrives as one.
    ASSERT_TRUE(second.BindExclusive({Platform::sSocketAddress::kLoopback, 0}));
    ASSERT_TRUE(second.SetBlocking(false));
    ASSERT_EQ(second.SendTo("", 0, taken), cSocket::eIo::Done);
    ASSERT_TRUE(first.WaitReadable(1000));
    char buffer[8];
    size_t received = 99;
    Platform::sSocketAddress from;
    EXPECT_EQ(first.ReceiveFrom(buffer, sizeof buffer, received, from), cSocket::eIo::Done);
    EXPECT_EQ(received, 0u);
    EXPECT_EQ(from.mPort, second.LocalAddress().mPort);

    // Sending to a closed port leaves an error on the socket that the next receive reports, without
    // ending the socket. (The system reports it to datagram sockets that are connected.)
    const Platform::sSocketAddress closed = first.LocalAddress();
    first.Close();
    ASSERT_TRUE(second.Connect(closed));
    ASSERT_EQ(second.SendTo("x", 1, closed), cSocket::eIo::Done);
    cSocket::eIo result = cSocket::eIo::WouldBlock;
    for (int i = 0; i < 100 && result == cSocket::eIo::WouldBlock; ++i)
    {
        second.WaitReadable(10);
        result = second.ReceiveFrom(buffer, sizeof buffer, received, from);
    }
    EXPECT_EQ(result, cSocket::eIo::Refused);
    EXPECT_EQ(second.ReceiveFrom(buffer, sizeof buffer, received, from), cSocket::eIo::WouldBlock);

    bool loopback = false;
    for (const Platform::sNetInterface& item : Platform::ListNetInterfaces())
        loopback = loopback || (item.mLoopback && item.mAddress == Platform::sSocketAddress::kLoopback);
    EXPECT_TRUE(loopback);
}
} // namespace
