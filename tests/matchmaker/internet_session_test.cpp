#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "internet_machine.h"
#include "matchmaker/match_server.h"

namespace
{
using namespace Net;
using namespace NetTest;

const uint32_t kServerIp = MakeIp(127, 0, 0, 1);
constexpr uint16_t kServerPort = 41460;
constexpr const char* kSecret = "internet-test-key";

Match::sServiceSettings Settings()
{
    Match::sServiceSettings s;
    s.mServer = {kServerIp, kServerPort};
    std::strcpy(s.mSecret, kSecret);
    return s;
}

/// The simulated machine comes first, since the rest is made on it.
struct sTranslatedSim
{
    sTranslatedSim(cSimNetwork& network, uint32_t ip, uint32_t outer, eSimNat nat)
        : mSim(network, ip, MakeIp(255, 255, 255, 0))
    {
        mSim.SetNat(nat, outer, {kServerIp, kServerPort});
    }
    cSimMachine mSim;
};

/// A machine of an internet session behind its own translator.
class cSimInternetMachine : private sTranslatedSim, public cInternetMachine<>
{
public:
    cSimInternetMachine(cSimNetwork& network, uint32_t ip, uint32_t outer, eSimNat nat)
        : sTranslatedSim(network, ip, outer, nat), cInternetMachine<>(&mSim, ip, Settings())
    {
    }
};

struct sWorld
{
    sWorld() : serverSim(network, kServerIp, MakeIp(255, 0, 0, 0))
    {
        serverSocket = serverSim.OpenDatagram(0, kServerPort, false);
    }
    cSimInternetMachine& Add(uint32_t ip, uint32_t outer, eSimNat nat)
    {
        machines.push_back(std::make_unique<cSimInternetMachine>(network, ip, outer, nat));
        return *machines.back();
    }
    void Step()
    {
        for (auto& m : machines)
            m->Step(2);
        uint8_t d[Match::kMaxDatagram + 1];
        for (;;)
        {
            int32_t size = 0;
            sEndpoint from;
            if (serverSim.ReceiveFrom(serverSocket, d, sizeof d, size, from) != eReceive::Got)
                break;
            std::vector<Matchmaker::sReply> replies;
            server.Handle(d, size, from, network.Now(), replies);
            for (const auto& r : replies)
                serverSim.SendTo(serverSocket, r.mBytes.data(), static_cast<int32_t>(r.mBytes.size()), r.mTo);
        }
        server.Expire(network.Now());
        network.Advance(33);
    }
    template <typename F>
    bool Until(F done, int32_t steps)
    {
        for (int32_t i = 0; i < steps && !done(); ++i)
            Step();
        return done();
    }

    cSimNetwork network{3};
    cSimMachine serverSim;
    int serverSocket = -1;
    Matchmaker::cMatchServer server{"korvan", kSecret, 99};
    std::vector<std::unique_ptr<cSimInternetMachine>> machines;
};

/// Two clients at the given addresses, behind translators of their own, join at the same moment.
void ClientsListTheHostAndJoinThroughNegotiation(uint32_t aIp, uint32_t bIp)
{
    sWorld w;
    cSimInternetMachine& host = w.Add(MakeIp(10, 0, 0, 2), MakeIp(81, 0, 0, 2), eSimNat::Cone);
    cSimInternetMachine& a = w.Add(aIp, MakeIp(82, 0, 0, 2), eSimNat::Cone);
    cSimInternetMachine& b = w.Add(bIp, MakeIp(83, 0, 0, 2), eSimNat::Cone);
    host.Activate();
    const sLocalPlayer hostPlayer = host.Player("Hostrider");
    host.mCreate->Start(16, 0, "a map name", "a game mode", &hostPlayer, &hostPlayer + 1, 1);
    ASSERT_TRUE(w.Until([&] { return host.mCreate->Reporting() && w.server.HostCount() == 1; }, 100));

    for (cSimInternetMachine* client : {&a, &b})
    {
        client->Activate();
        client->mFind->StartSearch();
    }
    ASSERT_TRUE(w.Until([&] { return a.mFind->State() != kTaskBusy && b.mFind->State() != kTaskBusy; }, 300));
    for (cSimInternetMachine* client : {&a, &b})
    {
        ASSERT_EQ(client->mFind->Count(), 1);
        const sFoundSession& found = client->mFind->Get(0);
        EXPECT_STREQ(found.mHostName, "Hostrider");
        EXPECT_STREQ(found.mSessionName, "a map name");
        EXPECT_EQ(found.mHost.mIp, MakeIp(81, 0, 0, 2));
        EXPECT_EQ(found.mHost.mLocalIp, MakeIp(10, 0, 0, 2));
        EXPECT_EQ(found.mNeedsNegotiation, 1);
    }
    for (cSimInternetMachine* client : {&a, &b})
    {
        client->Activate();
        const sLocalPlayer player = client->Player("Rider");
        client->mJoin->Join(client->mFind->Get(0).mHost, &player, &player + 1);
    }
    ASSERT_TRUE(w.Until(
        [&] { return host.PeersIn().size() == 3 && a.PeersIn() == host.PeersIn() && b.PeersIn() == host.PeersIn(); },
        900))
        << host.PeersIn().size() << " " << a.mWorker->State() << " " << b.mWorker->State();
    host.mHostValue->mValue = 55;
    ASSERT_TRUE(w.Until([&] { return a.mHostValue->mValue == 55 && b.mHostValue->mValue == 55; }, 300));

    // The two clients cannot reach each other through their translators: the host pairs them, they
    // negotiate, and each then lists the other as reached.
    auto reaches = [](const cSimInternetMachine& from, const cSimInternetMachine& to) {
        const cSessionPeer* local = from.mSession->mLocalPeer;
        const uint16_t id = to.mSession->mLocalPeer->mNetId;
        for (int32_t i = 0; local && i < local->mReachedCount; ++i)
            if (local->mReached[i].mPeerId == id)
                return true;
        return false;
    };
    ASSERT_TRUE(w.Until([&] { return reaches(a, b) && reaches(b, a); }, 900))
        << a.mSession->mLocalPeer->mUnreachedCount << " " << host.mWorker->Pairs().mCount;
    const cSessionPeer* bSeenByA = a.mSession->FindPeer(b.mSession->mLocalPeer->mNetId);
    ASSERT_NE(bSeenByA, nullptr);
    EXPECT_EQ(bSeenByA->Address().mNatState, eNatState::OkNeg);
    EXPECT_EQ(bSeenByA->Address().mIp, MakeIp(83, 0, 0, 2));
}

TEST(InternetSession, ClientsBehindTranslatorsListTheHostAndJoinThroughNegotiation)
{
    ClientsListTheHostAndJoinThroughNegotiation(MakeIp(10, 0, 1, 2), MakeIp(10, 0, 2, 2));
}

TEST(InternetSession, ClientsWhoseAddressesDifferOnlyInTheLastByteDrawDifferentCookies)
{
    // Machines that start together on one clock draw their cookies apart by their addresses alone.
    ClientsListTheHostAndJoinThroughNegotiation(MakeIp(10, 0, 1, 3), MakeIp(10, 0, 1, 4));
}

TEST(InternetSession, AJoinFromBehindABlockingTranslatorFailsWith17WithinTenSeconds)
{
    sWorld w;
    cSimInternetMachine& host = w.Add(MakeIp(10, 0, 0, 2), MakeIp(81, 0, 0, 2), eSimNat::Cone);
    cSimInternetMachine& a = w.Add(MakeIp(10, 0, 1, 2), MakeIp(82, 0, 0, 2), eSimNat::Blocked);
    host.Activate();
    const sLocalPlayer hostPlayer = host.Player("Hostrider");
    host.mCreate->Start(16, 0, "a map name", "a game mode", &hostPlayer, &hostPlayer + 1, 1);
    a.Activate();
    a.mFind->StartSearch();
    ASSERT_TRUE(w.Until([&] { return a.mFind->State() != kTaskBusy && a.mFind->Count() == 1; }, 300));
    a.Activate();
    const sLocalPlayer player = a.Player("Rider");
    a.mJoin->Join(a.mFind->Get(0).mHost, &player, &player + 1);
    const uint64_t start = w.network.Now();
    ASSERT_TRUE(w.Until([&] { return a.mWorker->State() != kTaskIdle; }, 400));
    EXPECT_EQ(a.mWorker->State(), kMatchBadNat);
    EXPECT_LE(w.network.Now() - start, 10000u);
}
} // namespace
