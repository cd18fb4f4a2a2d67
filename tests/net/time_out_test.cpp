#include <gtest/gtest.h>

#include "sim_machines.h"
#include "wire_peer.h"

namespace
{
using namespace NetTest;

const uint32_t kRealIp = MakeIp(192, 168, 5, 2);
const uint32_t kWireIp = MakeIp(192, 168, 5, 9);
const sEndpoint kReal{kRealIp, cSimWorld::kPort};

/// JOIN_REQUEST as a local-network client writes it: count, friend flag, game type, address, machine id.
std::vector<uint8_t> JoinRequest(uint8_t count)
{
    std::vector<uint8_t> p = {count, 0, 0};
    PutAddress(p, kWireIp, cSimWorld::kPort);
    p.insert(p.end(), {1, 2, 3, 4, 5, 6});
    return p;
}

std::vector<uint8_t> JoinData(const char* name)
{
    std::vector<uint8_t> p = {1, 0x11, 0x00, uint8_t(std::strlen(name)), 0};
    p.insert(p.end(), name, name + std::strlen(name));
    p.insert(p.end(), {9, 0, 0, 0});
    return p;
}

/// The test's machine steps one tick at a time; the network passes a tick's time each step.
void Tick(cSimWorld& world, cWirePeer&, int32_t ticks)
{
    world.Step(1, ticks);
}

TEST(TimeOut, ASilentHostIsSentAwaySixTimesAndTheClientFailsAt960Ticks)
{
    cSimWorld world;
    cMachine& client = world.Add(kRealIp);
    cWirePeer host(world.Network(), kWireIp, cSimWorld::kPort);
    client.Join(kWireIp, cSimWorld::kPort);
    Tick(world, host, 70);
    ASSERT_GE(cWirePeer::Count(host.Receive(), kJoinRequest), 1);
    // slot 1, net id 8, max players 16, the client's address as resolved.
    std::vector<uint8_t> ok = {1, 8, 0, 16};
    PutAddress(ok, kRealIp, cSimWorld::kPort);
    host.Send(kJoinOk, ok, kReal);
    // The worker takes the answer; the join task, which runs before it, sees it at the next update.
    Tick(world, host, 2);
    ASSERT_EQ(client.mJoin->Phase(), cJoinSession::kPhaseJoined);
    const auto joined = host.Receive();
    EXPECT_EQ(cWirePeer::Count(joined, kJoinData), 1);

    Tick(world, host, 957);
    EXPECT_EQ(client.mWorker->State(), kTaskIdle);
    EXPECT_EQ(cWirePeer::Count(host.Receive(), kGoAway), 0);
    Tick(world, host, 1);
    EXPECT_EQ(client.mWorker->State(), kTaskLostHost);
    EXPECT_EQ(cWirePeer::Count(host.Receive(), kGoAway), 6);
}

TEST(TimeOut, SilentClientsAreDroppedAt1440TicksWhetherOrNotTheySentTheirJoinData)
{
    for (bool sendsJoinData : {true, false})
    {
        cSimWorld world;
        cMachine& host = world.Add(kRealIp);
        cWirePeer client(world.Network(), kWireIp, cSimWorld::kPort);
        host.Host();
        client.Send(kJoinRequest, JoinRequest(1), kReal);
        if (sendsJoinData)
            client.Send(kJoinData, JoinData("Silent"), kReal);
        Tick(world, client, 1);
        EXPECT_EQ(cWirePeer::Count(client.Receive(), kJoinOk), 1);
        ASSERT_EQ(host.mSession->mPeerCount, 2) << sendsJoinData;
        EXPECT_EQ(host.mSession->mPeers[1]->mStatus, sendsJoinData ? kPeerIn : kPeerUnk);
        Tick(world, client, 1438);
        EXPECT_EQ(host.mSession->mPeerCount, 2) << sendsJoinData;
        Tick(world, client, 1);
        EXPECT_EQ(host.mSession->mPeerCount, 1) << sendsJoinData;
        // Dropped without a message.
        EXPECT_EQ(cWirePeer::Count(client.Receive(), kGoAway), 0);
    }
}

TEST(TimeOut, AnUnansweredJoinRepeatsEvery60TicksAndFailsAfter2400)
{
    cSimWorld world;
    cMachine& client = world.Add(kRealIp);
    cWirePeer host(world.Network(), kWireIp, cSimWorld::kPort);
    client.Join(kWireIp, cSimWorld::kPort);
    int32_t requests = 0;
    int32_t ticks = 0;
    std::vector<int32_t> at;
    while (client.mJoin->State() == kTaskBusy && ticks < 3000)
    {
        Tick(world, host, 1);
        ++ticks;
        const int32_t n = cWirePeer::Count(host.Receive(), kJoinRequest);
        requests += n;
        if (n)
            at.push_back(ticks);
    }
    EXPECT_EQ(client.mJoin->State(), kTaskLostHost);
    EXPECT_EQ(ticks, 2401);
    ASSERT_GE(at.size(), 2u);
    for (size_t i = 1; i < at.size(); ++i)
        EXPECT_EQ(at[i] - at[i - 1], 61);
    EXPECT_EQ(requests, static_cast<int32_t>(at.size()));
}
} // namespace
