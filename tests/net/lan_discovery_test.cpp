#include <gtest/gtest.h>

#include <string>

#include "sim_machines.h"
#include "wire_peer.h"

namespace
{
using namespace NetTest;

const uint32_t kHostIp = MakeIp(192, 168, 5, 2);
const uint32_t kSeekerIp = MakeIp(192, 168, 5, 3);

void SearchAt(cMachine& seeker, uint32_t ip)
{
    seeker.Activate();
    seeker.mFind->Reset();
    seeker.mFind->SetTarget(ip, cSimWorld::kPort);
    seeker.mFind->StartSearch();
}

TEST(LanDiscovery, ATargetedSearchListsTheHostOnceWithItsGameInformation)
{
    cSimWorld world;
    cMachine& host = world.Add(kHostIp);
    cMachine& seeker = world.Add(kSeekerIp);
    host.Host(1, "Hostrider");
    host.mCreate->mInfo[1] = 1; // in a race
    SearchAt(seeker, kHostIp);
    EXPECT_EQ(seeker.mFind->State(), kTaskBusy);
    world.Step(2, 160);
    EXPECT_EQ(seeker.mFind->State(), kTaskIdle);
    ASSERT_EQ(seeker.mFind->Count(), 1);
    const sFoundSession& found = seeker.mFind->Get(0);
    EXPECT_EQ(found.mHost.mIp, kHostIp);
    EXPECT_EQ(found.mHost.mPort, cSimWorld::kPort);
    EXPECT_STREQ(found.mHostName, "Hostrider");
    EXPECT_STREQ(found.mSessionName, "a map name");
    EXPECT_STREQ(found.mGameModeName, "a game mode");
    EXPECT_EQ(found.mPublicPlaces, 16);
    EXPECT_EQ(found.mPublicPlayers, 1);
    const int8_t info[kGameInfoBytes] = {0, 1, 2, 3, 5, 1, 1};
    EXPECT_EQ(std::memcmp(found.mGameInfo, info, kGameInfoBytes), 0);
}

TEST(LanDiscovery, ABroadcastSearchFindsTheHostButNeverItself)
{
    cSimWorld world;
    cMachine& host = world.Add(kHostIp);
    cMachine& seeker = world.Add(kSeekerIp);
    // Both have broadcast sockets here.
    host.Host();
    host.Activate();
    host.mFind->Reset();
    host.mFind->StartSearch();
    seeker.Activate();
    seeker.mFind->Reset();
    seeker.mFind->StartSearch();
    world.Step(2, 160);
    EXPECT_EQ(host.mFind->Count(), 0);
    EXPECT_EQ(seeker.mFind->Count(), 1);
}

TEST(LanDiscovery, QueriesGoOutWheneverTheCountdownPassesAMultipleOf75)
{
    cSimWorld world;
    cMachine& seeker = world.Add(kSeekerIp);
    cWirePeer target(world.Network(), kHostIp, cSimWorld::kPort);
    SearchAt(seeker, kHostIp);
    // Steps of 7 ticks land on a multiple of 75 only at the start.
    world.Step(7, 50);
    EXPECT_EQ(cWirePeer::Count(target.Receive(), kSessionQuery), 4);
}

TEST(LanDiscovery, AnswersOfAnotherGameOrAnUnknownGameTypeAreNotListed)
{
    cSimWorld world;
    cMachine& seeker = world.Add(kSeekerIp);
    cWirePeer host(world.Network(), kHostIp, cSimWorld::kPort);
    SearchAt(seeker, kHostIp);
    auto reply = [](const std::string& game, uint8_t type) {
        std::vector<uint8_t> p;
        p.reserve(64);
        p.push_back(uint8_t(game.size()));
        p.push_back(0);
        for (char c : game)
            p.push_back(static_cast<uint8_t>(c));
        PutAddress(p, kHostIp, cSimWorld::kPort);
        p.insert(p.end(), {16, 1, 1, 0, 'h', 0, 0, 0, 0, type, 0, 0, 0, 0, 0, 0});
        return p;
    };
    const sEndpoint to{kSeekerIp, cSimWorld::kPort};
    host.Send(kSessionReply, reply("other", 0), to);
    host.Send(kSessionReply, reply("kvn_21", 7), to);
    std::vector<uint8_t> cut = reply("kvn_21", 0);
    cut.resize(cut.size() - 3);
    host.Send(kSessionReply, cut, to);
    world.Step(2, 3);
    EXPECT_EQ(seeker.mFind->Count(), 0);
    host.Send(kSessionReply, reply("kvn_21", 1), to);
    host.Send(kSessionReply, reply("kvn_21", 1), to);
    world.Step(2, 3);
    EXPECT_EQ(seeker.mFind->Count(), 1);
}
} // namespace
