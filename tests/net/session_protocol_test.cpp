#include <gtest/gtest.h>

#include <string>

#include "core/debug_output.h"

#include "sim_machines.h"

namespace
{
using namespace NetTest;

const uint32_t kHostIp = MakeIp(192, 168, 5, 2);
const uint32_t kClientAIp = MakeIp(192, 168, 5, 3);
const uint32_t kClientBIp = MakeIp(192, 168, 5, 4);

/// Steps until the condition holds, at most limit steps of 2 ticks.
template <typename F>
bool StepUntil(cSimWorld& world, F condition, int32_t limit = 3000)
{
    for (int32_t i = 0; i < limit; ++i)
    {
        if (condition())
            return true;
        world.Step();
    }
    return condition();
}

struct sThreeMachines
{
    explicit sThreeMachines(const sSimLink& link = {})
        : host(world.Add(kHostIp)), a(world.Add(kClientAIp)), b(world.Add(kClientBIp))
    {
        for (size_t i = 0; i < 3; ++i)
            world.Sim(i).SetLink(link);
    }
    bool AllJoined()
    {
        return host.PeersIn().size() == 3 && a.PeersIn() == host.PeersIn() && b.PeersIn() == host.PeersIn();
    }
    cSimWorld world;
    cMachine& host;
    cMachine& a;
    cMachine& b;
};

void JoinAndReplicate(const sSimLink& link)
{
    sThreeMachines m(link);
    m.host.Host(1, "Hostrider");
    ASSERT_EQ(m.host.mCreate->State(), kTaskBusy);
    m.a.Join(kHostIp, cSimWorld::kPort, 2, "Ana");
    m.b.Join(kHostIp, cSimWorld::kPort, 1, "Bea");
    ASSERT_TRUE(StepUntil(m.world, [&] { return m.AllJoined(); }));
    EXPECT_EQ(m.a.mJoin->Phase(), cJoinSession::kPhaseJoined);
    EXPECT_EQ(m.a.mJoin->State(), kTaskIdle);

    // The host's object changes a hundred times; each client changes its own object.
    for (uint32_t v = 1; v <= 100; ++v)
    {
        m.host.mHostValue->mValue = v;
        m.world.Step();
    }
    m.a.mClientValue->mOwn = 1111;
    m.b.mClientValue->mOwn = 2222;
    const int32_t slotA = m.a.mSession->mLocalPeer->mSlotIndex;
    const int32_t slotB = m.b.mSession->mLocalPeer->mSlotIndex;
    ASSERT_TRUE(StepUntil(m.world, [&] {
        return m.a.mHostValue->mValue == 100 && m.b.mHostValue->mValue == 100 &&
               m.host.mClientValue->mHeld[slotA] == 1111 && m.host.mClientValue->mHeld[slotB] == 2222;
    }));

    // Every machine sees the same players in the same slots.
    for (cMachine* machine : {&m.a, &m.b})
    {
        machine->Activate();
        EXPECT_STREQ(machine->mSession->PlayerName(0), "Hostrider");
        const cSessionPeer* peerA = nullptr;
        for (int32_t i = 0; i < machine->mSession->mPeerCount; ++i)
            if (machine->mSession->mPeers[i]->mSlotIndex == slotA)
                peerA = machine->mSession->mPeers[i];
        ASSERT_NE(peerA, nullptr);
        EXPECT_EQ(peerA->mPlayerCount, 2);
        EXPECT_STREQ(peerA->mPlayers[1]->mName.CStr(), "Ana");
    }

    // A leaving client is gone everywhere.
    m.a.Activate();
    m.a.mSession->Leave(kAllFlags);
    ASSERT_TRUE(StepUntil(m.world, [&] { return m.host.PeersIn().size() == 2 && m.b.PeersIn().size() == 2; }));
    EXPECT_EQ(m.b.PeersIn().count(slotA), 0u);

    // The host leaving ends the other client's session with "closed".
    m.host.Activate();
    m.host.mSession->Leave(kAllFlags);
    ASSERT_TRUE(StepUntil(
        m.world, [&] { return m.b.mWorker->State() != kTaskIdle; }, 200));
    EXPECT_EQ(m.b.mWorker->State(), kTaskSessionClosed);
}

TEST(SessionProtocol, ThreeMachinesJoinAndReplicateObjects)
{
    JoinAndReplicate({});
}

TEST(SessionProtocol, ThreeMachinesJoinAndReplicateObjectsThroughLossAndDelay)
{
    JoinAndReplicate({10, 100, 30});
}

TEST(SessionProtocol, AMachineOnAUsedAddressAndPortFailsCreateFindAndJoin)
{
    cSimWorld world;
    cMachine& first = world.Add(kHostIp);
    first.Host();
    first.Activate();
    ASSERT_GE(first.mCore->OpenSocket(false), 0);
    // A second program on the same machine, address and port.
    static std::string log;
    log.clear();
    const DebugSinkFn previous = SetDebugSink([](const char* text) { log += text; });
    cMachine second(&world.Sim(0), kHostIp, cSimWorld::kPort);
    second.Host();
    EXPECT_EQ(second.mCreate->State(), kTaskSocketError);
    second.Activate();
    second.mFind->StartSearch();
    EXPECT_EQ(second.mFind->State(), kTaskSocketError);
    second.Join(kClientAIp, cSimWorld::kPort);
    EXPECT_EQ(second.mJoin->State(), kTaskSocketError);
    EXPECT_FALSE(second.mSession->mActive);
    SetDebugSink(previous);
    // The log names the refused port, once however often opening is tried again.
    char ip[16];
    IpToText(kHostIp, ip, sizeof ip);
    const std::string line = std::string("the game's port ") + ip + ":" + std::to_string(cSimWorld::kPort);
    const size_t at = log.find(line);
    EXPECT_NE(at, std::string::npos) << log;
    EXPECT_EQ(log.find(line, at + 1), std::string::npos) << log;
}

TEST(SessionProtocol, AJoinOfAnotherGameTypeIsSentAway)
{
    cSimWorld world;
    cMachine& host = world.Add(kHostIp);
    cMachine& client = world.Add(kClientAIp);
    client.mWorker->mGameType = 1;
    host.Host();
    client.Join(kHostIp, cSimWorld::kPort);
    ASSERT_TRUE(StepUntil(
        world, [&] { return client.mWorker->State() != kTaskIdle; }, 400));
    // It never had a peer of its own: the host was lost before it had joined.
    EXPECT_EQ(client.mWorker->State(), kTaskLostBeforeIn);
    EXPECT_EQ(host.PeersIn().size(), 1u);
}

TEST(SessionProtocol, AFullHostRefusesWhatDoesNotFitAndAdmitsWhatDoes)
{
    cSimWorld world;
    cMachine& host = world.Add(kHostIp);
    cMachine& big = world.Add(kClientAIp);
    cMachine& small = world.Add(kClientBIp);
    host.Host(3);
    host.mSession->mMaxPlayers = 5;
    big.Join(kHostIp, cSimWorld::kPort, 3);
    ASSERT_TRUE(StepUntil(
        world, [&] { return big.mWorker->State() != kTaskIdle; }, 400));
    EXPECT_EQ(big.mWorker->State(), kTaskFull);
    small.Join(kHostIp, cSimWorld::kPort, 2);
    ASSERT_TRUE(StepUntil(
        world, [&] { return small.mJoin->Phase() == cJoinSession::kPhaseJoined; }, 400));
    int32_t freePublic = 0;
    host.Activate();
    host.mSession->FreeSlots(nullptr, &freePublic, nullptr, nullptr);
    EXPECT_EQ(freePublic, 0);
}
} // namespace
