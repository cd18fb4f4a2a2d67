#include <gtest/gtest.h>

#include "net/lib/distributed_object.h"
#include "net/lib/task.h"
#include "sim_machines.h"

namespace
{
using namespace NetTest;

class cFixedTask final : public cTask
{
public:
    cFixedTask(int32_t state, uint32_t mask, int32_t* updates) : mUpdates(updates)
    {
        mStatus.Set(state);
        mEventMask = mask;
    }
    void Update(int32_t ticks) override
    {
        ++*mUpdates;
        mLastTicks = ticks;
    }
    int32_t* mUpdates;
    int32_t mLastTicks = -1;
};

TEST(Tasks, FirstErrorAndFirstBusyResetsAndTheDoubledClock)
{
    cNetCore core("kvn_21", 41655, 0xFFFF);
    core.MakeCurrent();
    int32_t updates = 0;
    cTaskManager manager(32);
    auto a = std::make_unique<cFixedTask>(kTaskBusy, 0, &updates);
    auto b = std::make_unique<cFixedTask>(kTaskBanned, 1, &updates);
    auto c = std::make_unique<cFixedTask>(kTaskLostHost, 2, &updates);
    cFixedTask* pa = a.get();
    cFixedTask* pb = b.get();
    cFixedTask* pc = c.get();
    manager.AddTask(std::move(a));
    manager.AddTask(std::move(b));
    manager.AddTask(std::move(c));
    EXPECT_EQ(manager.FirstError(), &pb->Status());
    EXPECT_EQ(manager.FirstBusy(), &pa->Status());
    manager.ResetTasks(2);
    EXPECT_EQ(pa->State(), kTaskIdle);
    EXPECT_EQ(pb->State(), kTaskBanned);
    EXPECT_EQ(pc->State(), kTaskIdle);

    SetActiveTaskManager(&manager);
    UpdateActiveTaskManager(1.0f / 60.0f);
    EXPECT_EQ(pa->mLastTicks, 1);
    EXPECT_EQ(core.Clock(), 2);
    UpdateActiveTaskManager(0.0083f);
    EXPECT_EQ(pa->mLastTicks, 0);
    EXPECT_EQ(updates, 6);
    manager.RemoveTask(nullptr);
    EXPECT_EQ(manager.TaskCount(), 3);
    SetActiveTaskManager(nullptr);
}

TEST(Sessions, FreeSlotsCountFriendsAgainstBothKinds)
{
    cSimNetwork network;
    cSimMachine sim(network, MakeIp(10, 0, 0, 2), MakeIp(255, 255, 255, 0));
    cMachine machine(&sim, MakeIp(10, 0, 0, 2));
    machine.Host(2);
    cSession& s = *machine.mSession;
    s.mMaxPlayers = 8;
    s.mFriendSlots = 2;
    int32_t slot = 0;
    cSessionPeer* peer = s.mAllocator.AllocateAny(slot);
    peer->Clear();
    s.AddPeer(peer, 0);
    peer->mStatus = kPeerIn;
    peer->mPlayerCount = 2;
    peer->mFriendPlayers = 1;
    s.mFriendSlotsUsed = 1;
    int32_t usedPublic, freePublic, usedFriend, freeFriend;
    s.FreeSlots(&usedPublic, &freePublic, &usedFriend, &freeFriend);
    EXPECT_EQ(freePublic, 2);
    EXPECT_EQ(freeFriend, 1);
    EXPECT_EQ(usedPublic, 3);
    EXPECT_EQ(usedFriend, 1);
    // A joining peer that is not yet in takes no places.
    peer->mStatus = kPeerUnk;
    EXPECT_EQ(s.FreeSlots(nullptr, nullptr, nullptr, nullptr), 4);
}

TEST(Sessions, NetIdsBansAndThePlayersBlock)
{
    // The counter skips 0: 16384 calls come round to the same id.
    const uint16_t first = NextNetId();
    for (int i = 0; i < 16382; ++i)
        NextNetId();
    EXPECT_EQ(NextNetId(), first);

    cSimNetwork network;
    cSimMachine sim(network, MakeIp(10, 0, 0, 2), MakeIp(255, 255, 255, 0));
    cMachine machine(&sim, MakeIp(10, 0, 0, 2));
    machine.Host();
    cSession& s = *machine.mSession;
    cTestPeer banned;
    for (int i = 0; i < 101; ++i)
    {
        banned.mMachineId[0] = static_cast<uint8_t>(i);
        s.Ban(banned);
    }
    EXPECT_EQ(s.mBanCount, 100);
    EXPECT_EQ(s.mBans[0][0], 100);
    EXPECT_EQ(s.mBans[99][0], 1);
    banned.mMachineId[0] = 50;
    s.Ban(banned);
    EXPECT_EQ(s.mBans[0][0], 50);
    EXPECT_EQ(s.mBanCount, 100);

    // Two players with local indexes 0 and 2, voice only on the second.
    cTestPeer peer;
    peer.mPlayerCount = 2;
    peer.mPlayers[0]->mId = 0;
    peer.mPlayers[0]->mVoiceOk = false;
    peer.mPlayers[1]->mId = 2;
    peer.mPlayers[1]->mVoiceOk = true;
    cSizedOutputPacket<512> out;
    peer.WriteJoinRequest(out);
    EXPECT_EQ(out.Data()[1], 0x52);
    EXPECT_EQ(out.Data()[2], 0x00);
    cTestPeer read;
    read.mPlayerCount = 2;
    cInputPacket in(out.Header(), out.Length() + 1, out.Length() + 1);
    ASSERT_TRUE(read.ReadJoinRequest(in));
    EXPECT_EQ(read.mPlayers[0]->mId & 3, 0);
    EXPECT_EQ(read.mPlayers[1]->mId & 3, 2);
    EXPECT_FALSE(read.mPlayers[0]->mVoiceOk);
    EXPECT_TRUE(read.mPlayers[1]->mVoiceOk);
}

TEST(DistributedObjects, SequenceNumbersWrap)
{
    struct
    {
        uint32_t a, b;
        bool newer;
    } cases[] = {{4294967295u, 0, true}, {4294967295u, 300, false}, {5, 6, true}, {6, 5, false}, {7, 7, false}};
    for (const auto& c : cases)
        EXPECT_EQ(SeqNewer(c.a, c.b), c.newer) << c.a << " " << c.b;
}

TEST(DistributedObjects, AnUnchangedValueKeepsItsNumberAndALateJoinerGetsOnlyWhatChanged)
{
    cSimWorld world;
    cMachine& host = world.Add(MakeIp(192, 168, 5, 2));
    host.Host();
    world.Step(2, 5);
    host.mHostValue->mValue = 7;
    world.Step(2, 5);
    const uint32_t sequence = host.mHostValue->Sequence();
    world.Step(2, 20);
    EXPECT_EQ(host.mHostValue->Sequence(), sequence);

    cMachine& late = world.Add(MakeIp(192, 168, 5, 3));
    late.Join(MakeIp(192, 168, 5, 2), cSimWorld::kPort);
    for (int i = 0; i < 400 && late.mHostValue->mValue != 7; ++i)
        world.Step();
    EXPECT_EQ(late.mHostValue->mValue, 7u);
    EXPECT_EQ(late.mHostValue->Sequence(), sequence);
    // Peer slots nobody uses were never written, so they never travelled.
    EXPECT_EQ(late.mPeers->Peer(5).Sequence(), 0u);
}
} // namespace
