#include <gtest/gtest.h>

#include "sim_machines.h"
#include "wire_peer.h"

namespace
{
using namespace NetTest;

const uint32_t kHostIp = MakeIp(192, 168, 5, 2);
const uint32_t kClientIp = MakeIp(192, 168, 5, 3);
const uint32_t kStrangerIp = MakeIp(192, 168, 5, 9);
const uint32_t kFarIp = MakeIp(81, 2, 3, 4);

struct sJoined
{
    sJoined() : host(world.Add(kHostIp)), client(world.Add(kClientIp))
    {
        host.Host();
        client.Join(kHostIp, cSimWorld::kPort);
        for (int i = 0; i < 100 && client.mJoin->Phase() != cJoinSession::kPhaseJoined; ++i)
            world.Step();
    }
    cSimWorld world;
    cMachine& host;
    cMachine& client;
};

TEST(HostilePeer, AStrangersSessionMessagesChangeNothingButDrawGoAway)
{
    sJoined s;
    ASSERT_EQ(s.client.mJoin->Phase(), cJoinSession::kPhaseJoined);
    cWirePeer stranger(s.world.Network(), kStrangerIp, cSimWorld::kPort);
    const sEndpoint client{kClientIp, cSimWorld::kPort};
    for (int32_t id : {kHostLeaving, kJoinFull, kJoinBanned, kJoinRefused, kGoAway})
        stranger.Send(id, {}, client);
    std::vector<uint8_t> ok = {3, 40, 0, 16};
    PutAddress(ok, kClientIp, cSimWorld::kPort);
    stranger.Send(kJoinOk, ok, client);
    stranger.Send(kHostTick, {0xFF, 0xFF, 0xFF, 0x7F}, client);
    s.world.Step(2, 10);
    EXPECT_EQ(s.client.mWorker->State(), kTaskIdle);
    EXPECT_EQ(s.client.mSession->mLocalPeer->mSlotIndex, 1);
    EXPECT_EQ(s.client.PeersIn(), s.host.PeersIn());
    // Every message but the go-away itself is answered with one go-away.
    EXPECT_EQ(cWirePeer::Count(stranger.Receive(), kGoAway), 6);
}

TEST(HostilePeer, OnAClientOnlyTheHostsGoAwayEndsTheSession)
{
    sJoined s;
    cMachine& other = s.world.Add(MakeIp(192, 168, 5, 4));
    other.Join(kHostIp, cSimWorld::kPort);
    for (int i = 0; i < 200 && s.client.PeersIn().size() < 3; ++i)
        s.world.Step();
    ASSERT_EQ(s.client.PeersIn().size(), 3u);
    // Another player of the session tells the client to go away.
    other.Activate();
    cSessionPeer* clientPeer = other.mSession->FindPeerByAddress(kClientIp, cSimWorld::kPort);
    ASSERT_NE(clientPeer, nullptr);
    SendRepeated(kGoAway, clientPeer->Address());
    s.world.Step(2, 20);
    EXPECT_EQ(s.client.mWorker->State(), kTaskIdle);
    EXPECT_EQ(s.client.PeersIn().size(), 3u);
}

TEST(HostilePeer, JoinRequestsWithImpossibleCountsAreRefusedAtTheirSource)
{
    for (uint8_t count : {0, 5, 200})
    {
        cSimWorld world;
        cMachine& host = world.Add(kHostIp);
        cWirePeer joiner(world.Network(), kStrangerIp, cSimWorld::kPort);
        host.Host();
        std::vector<uint8_t> request = {count, 0, 0};
        PutAddress(request, kStrangerIp, cSimWorld::kPort);
        request.insert(request.end(), {1, 2, 3, 4, 5, 6});
        joiner.Send(kJoinRequest, request, {kHostIp, cSimWorld::kPort});
        world.Step(1, 3);
        const auto answers = joiner.Receive();
        EXPECT_EQ(cWirePeer::Count(answers, kJoinRefused), 6) << int(count);
        EXPECT_EQ(cWirePeer::Count(answers, kJoinOk), 0) << int(count);
        EXPECT_EQ(host.mSession->mPeerCount, 1) << int(count);
    }
}

TEST(HostilePeer, JoinDataCannotChangeTheAdmittedPlayerCount)
{
    cSimWorld world;
    cMachine& host = world.Add(kHostIp);
    cWirePeer joiner(world.Network(), kStrangerIp, cSimWorld::kPort);
    host.Host();
    host.mSession->mMaxPlayers = 3;
    std::vector<uint8_t> request = {1, 0, 0};
    PutAddress(request, kStrangerIp, cSimWorld::kPort);
    request.insert(request.end(), {1, 2, 3, 4, 5, 6});
    joiner.Send(kJoinRequest, request, {kHostIp, cSimWorld::kPort});
    // Join data for four players after one was admitted.
    std::vector<uint8_t> data = {4, 0xF0, 0};
    for (int i = 0; i < 4; ++i)
        data.insert(data.end(), {1, 0, 'x', 1, 0, 0, 0});
    joiner.Send(kJoinData, data, {kHostIp, cSimWorld::kPort});
    world.Step(1, 3);
    ASSERT_EQ(host.mSession->mPeerCount, 2);
    EXPECT_EQ(host.mSession->mPeers[1]->mPlayerCount, 1);
    EXPECT_EQ(host.mSession->mPeers[1]->mStatus, kPeerUnk);
    int32_t freePublic = 0;
    host.mSession->FreeSlots(nullptr, &freePublic, nullptr, nullptr);
    EXPECT_EQ(freePublic, 2);
}

TEST(HostilePeer, AClaimedPublicAddressIsBelievedOnlyFromTheLocalSubnet)
{
    struct
    {
        uint32_t from;
        uint32_t expectIp;
        uint32_t expectPublic;
    } cases[] = {
        // On the host's subnet: the claim stands, and the host learns its own public address from it.
        {MakeIp(192, 168, 5, 7), kFarIp, kFarIp},
        // From elsewhere the datagram's source is used and nothing is adopted.
        {MakeIp(172, 20, 0, 7), MakeIp(172, 20, 0, 7), 0},
    };
    for (const auto& c : cases)
    {
        cSimWorld world;
        cMachine& host = world.Add(kHostIp);
        cWirePeer joiner(world.Network(), c.from, cSimWorld::kPort);
        host.Host();
        std::vector<uint8_t> request = {1, 0, 0};
        PutAddress(request, kFarIp, 5000, c.from, 41655);
        request.insert(request.end(), {1, 2, 3, 4, 5, 6});
        joiner.Send(kJoinRequest, request, {kHostIp, cSimWorld::kPort});
        world.Step(1, 2);
        host.Activate();
        ASSERT_EQ(host.mSession->mPeerCount, 2);
        EXPECT_EQ(host.mSession->mPeers[1]->Address().mIp, c.expectIp);
        EXPECT_EQ(host.mCore->PublicAddress(), c.expectPublic);
        // Either way the answer reaches the joiner: behind one translator through its local address.
        EXPECT_EQ(cWirePeer::Count(joiner.Receive(), kJoinOk), 1);
    }
}

TEST(HostilePeer, APlainRefusalFromTheHostEndsTheJoin)
{
    cSimWorld world;
    cMachine& client = world.Add(kClientIp);
    cWirePeer host(world.Network(), kHostIp, cSimWorld::kPort);
    client.Join(kHostIp, cSimWorld::kPort);
    world.Step(1, 70);
    host.Send(kJoinRefused, {}, {kClientIp, cSimWorld::kPort});
    world.Step(1, 3);
    EXPECT_EQ(client.mWorker->State(), kTaskLostHost);
    EXPECT_EQ(client.mJoin->Phase(), cJoinSession::kPhaseIdle);
}
TEST(HostilePeer, ALostJoinDataIsAskedForAgainInsteadOfSendingTheJoinerAway)
{
    cSimWorld world;
    cMachine& host = world.Add(kHostIp);
    cWirePeer joiner(world.Network(), kStrangerIp, cSimWorld::kPort);
    host.Host();
    std::vector<uint8_t> request = {1, 0, 0};
    PutAddress(request, kStrangerIp, cSimWorld::kPort);
    request.insert(request.end(), {1, 2, 3, 4, 5, 6});
    joiner.Send(kJoinRequest, request, {kHostIp, cSimWorld::kPort});
    world.Step(1, 2);
    ASSERT_EQ(cWirePeer::Count(joiner.Receive(), kJoinOk), 1);
    // The join data went missing; the joiner, accepted, ticks.
    joiner.Send(kClientTick, {0, 0, 0, 0, 0x10, 0}, {kHostIp, cSimWorld::kPort});
    world.Step(1, 2);
    const auto answers = joiner.Receive();
    EXPECT_EQ(cWirePeer::Count(answers, kJoinOk), 1);
    EXPECT_EQ(cWirePeer::Count(answers, kGoAway), 0);
}
} // namespace
