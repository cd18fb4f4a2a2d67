#include <gtest/gtest.h>

#include "net/lib/matchmaking/match_pairs.h"
#include "sim_machines.h"

namespace
{
using namespace NetTest;

uint16_t gNextCookie = 100;
uint16_t Cookie(void*)
{
    return gNextCookie++;
}

TEST(NegotiatePairs, APeerIsPairedWithTheOneOfLowestReportedFailuresAndOnlyOnce)
{
    cSimNetwork network;
    cSimMachine sim(network, MakeIp(10, 0, 0, 2), MakeIp(255, 255, 255, 0));
    cMachine machine(&sim, MakeIp(10, 0, 0, 2));
    machine.Host();
    cSession& s = *machine.mSession;
    cSessionPeer* peers[3];
    for (int i = 0; i < 3; ++i)
    {
        int32_t slot = 0;
        peers[i] = s.mAllocator.AllocateAny(slot);
        peers[i]->Clear();
        s.AddPeer(peers[i], 0);
        peers[i]->mStatus = kPeerIn;
        peers[i]->SetNetId(static_cast<uint16_t>(40 + 4 * i));
    }
    // The first cannot reach the other two: 2 + 0 failures with the second, 0 + 0 with the third.
    peers[0]->mUnreached[0] = {44, 2};
    peers[0]->mUnreached[1] = {48, 0};
    peers[0]->mUnreachedCount = 2;
    peers[1]->mUnreached[0] = {40, 0};
    peers[1]->mUnreachedCount = 1;
    peers[2]->mUnreached[0] = {40, 0};
    peers[2]->mUnreachedCount = 1;
    cMatchHostNegotiateList list;
    list.Rebuild(s, &Cookie, nullptr);
    ASSERT_EQ(list.mCount, 1);
    EXPECT_EQ(list.mPairs[0].mFirst, 40);
    EXPECT_EQ(list.mPairs[0].mSecond, 48);
    list.Rebuild(s, &Cookie, nullptr);
    EXPECT_EQ(list.mCount, 1);

    // A new failure on both sides frees the pair.
    peers[0]->mUnreached[1].mFailures = 1;
    peers[2]->mUnreached[0].mFailures = 1;
    peers[0]->mNegotiating = true;
    list.Rebuild(s, &Cookie, nullptr);
    EXPECT_EQ(list.mCount, 0);
}

TEST(NegotiatePairs, ReportsWithCountsPastTheirListsOrCutShortChangeNothing)
{
    cTestPeer peer;
    peer.mUnreachedCount = 1;
    peer.mUnreached[0] = {12, 3};
    cMatchClientNegotiateState state;
    struct
    {
        std::vector<uint8_t> bytes;
        bool read;
        int32_t unreached;
    } cases[] = {
        {{0x81, 12, 0, 3, 0}, true, 1},
        {{0x02, 12, 0, 3}, false, 1}, // says two, holds one
        {{0x00, 0x50}, false, 1},     // 80 reached entries, none there
        {{0x00, 0x00}, true, 0},
    };
    for (auto& c : cases)
    {
        std::vector<uint8_t> message = {14};
        message.insert(message.end(), c.bytes.begin(), c.bytes.end());
        cInputPacket in(message.data(), static_cast<int32_t>(message.size()), static_cast<int32_t>(message.size()));
        EXPECT_EQ(state.Read(peer, in), c.read);
        EXPECT_EQ(peer.mUnreachedCount, c.unreached);
    }
    cMatchHostNegotiateList list;
    std::vector<uint8_t> tooMany = {9, 17};
    cInputPacket in(tooMany.data(), 2, 2);
    EXPECT_FALSE(list.Read(in));
    EXPECT_EQ(list.mCount, 0);
}
} // namespace
