#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "../net/piped_child.h"
#include "core/debug_output.h"
#include "matchmaker/match_server.h"
#include "net/lib/matchmaking/match_available.h"
#include "net/lib/matchmaking/match_kit.h"
#include "net/lib/net_core.h"
#include "net/lib/sim_network.h"
#include "tweak/tweak_variable.h"

namespace
{
using namespace Net;
using namespace Net::Match;

const uint32_t kServerIp = MakeIp(127, 0, 0, 1);
constexpr uint16_t kServerPort = 41460;
constexpr const char* kSecret = "kit-test-key";

sServiceSettings Settings()
{
    sServiceSettings s;
    s.mServer = {kServerIp, kServerPort};
    std::strcpy(s.mSecret, kSecret);
    return s;
}

/// The server on its own simulated machine.
struct sSimServer
{
    explicit sSimServer(cSimNetwork& network) : sim(network, kServerIp, MakeIp(255, 0, 0, 0))
    {
        socket = sim.OpenDatagram(0, kServerPort, false);
    }
    void Step(uint64_t now)
    {
        uint8_t d[kMaxDatagram + 1];
        for (;;)
        {
            int32_t size = 0;
            sEndpoint from;
            if (sim.ReceiveFrom(socket, d, sizeof d, size, from) != eReceive::Got)
                break;
            std::vector<Matchmaker::sReply> replies;
            server.Handle(d, size, from, now, replies);
            for (const auto& r : replies)
                sim.SendTo(socket, r.mBytes.data(), static_cast<int32_t>(r.mBytes.size()), r.mTo);
        }
        server.Expire(now);
    }
    cSimMachine sim;
    int socket = -1;
    Matchmaker::cMatchServer server{"korvan", kSecret, 42};
};

/// A machine behind a translator with a core on its game socket and the kit's router.
struct sKitMachine
{
    sKitMachine(cSimNetwork& network, uint32_t ip, uint32_t outer, eSimNat nat)
        : sim(network, ip, MakeIp(255, 255, 255, 0)), router(Settings(), sim)
    {
        sim.SetNat(nat, outer, {kServerIp, kServerPort});
        Activate();
        core = std::make_unique<cNetCore>("kvn_21", 41655, 0xFFFF, ip);
        Activate();
        core->SetServiceInput(&router);
        core->OpenSocket(false);
    }
    ~sKitMachine()
    {
        Activate();
        core.reset();
        SetSystem(nullptr);
    }
    void Activate()
    {
        SetSystem(&sim);
        if (core)
            core->MakeCurrent();
    }
    void Poll()
    {
        Activate();
        core->Poll(false);
    }
    cSimMachine sim;
    cServiceRouter router;
    std::unique_ptr<cNetCore> core;
};

TEST(MatchmakingKit, AHostBehindATranslatorIsListedWithItsKeysAndBothAddresses)
{
    cSimNetwork network;
    sSimServer server(network);
    sKitMachine host(network, MakeIp(10, 0, 0, 2), MakeIp(81, 0, 0, 2), eSimNat::Cone);
    sKitMachine client(network, MakeIp(10, 0, 1, 2), MakeIp(82, 0, 0, 2), eSimNat::Cone);
    host.Activate();
    cMatchReporter reporter(
        Settings(),
        [] {
            return std::vector<sReportKey>{MakeReportKey(1, "Hostrider"), MakeReportKey(4, "41655"),
                                           MakeReportKey(21, "Ana", 0)};
        },
        nullptr);
    host.router.SetReporter(&reporter);
    reporter.Start(network.Now());
    for (int i = 0; i < 50 && !reporter.Registered(); ++i)
    {
        host.Poll();
        reporter.Think(network.Now());
        server.Step(network.Now());
        network.Advance(20);
    }
    ASSERT_TRUE(reporter.Registered());
    // The kit handed the core its public address as the server saw it.
    EXPECT_EQ(host.core->PublicAddress(), MakeIp(81, 0, 0, 2));

    client.Activate();
    cMatchClient lister(Settings());
    lister.StartList(network.Now());
    eCheck listed = eCheck::Waiting;
    for (int i = 0; i < 100 && listed == eCheck::Waiting; ++i)
    {
        server.Step(network.Now());
        network.Advance(20);
        client.Activate();
        listed = lister.PollList(network.Now());
    }
    ASSERT_EQ(listed, eCheck::Available);
    ASSERT_EQ(lister.Hosts().size(), 1u);
    const sListedHost& h = lister.Hosts()[0];
    EXPECT_EQ(h.mPublicIp, MakeIp(81, 0, 0, 2));
    EXPECT_EQ(h.mPublicPort, host.sim.OuterEndpoint(41655).mPort);
    EXPECT_EQ(h.mPrivateIp, MakeIp(10, 0, 0, 2));
    EXPECT_EQ(h.mPrivatePort, 41655);
    EXPECT_FALSE(h.mDirect);
    EXPECT_STREQ(h.Key(1), "Hostrider");
    EXPECT_STREQ(h.Key(21, 0), "Ana");
    EXPECT_EQ(lister.Observed().mIp, MakeIp(82, 0, 0, 2));

    // Stopping removes the host at once.
    host.Activate();
    reporter.Stop();
    server.Step(network.Now());
    EXPECT_EQ(server.server.HostCount(), 0);
}

/// Runs a negotiation between two machines; returns both outcomes.
std::pair<cMatchNegotiation::eState, cMatchNegotiation::eState> Negotiate(eSimNat natB, uint64_t& tookMs,
                                                                          sEndpoint& aReached)
{
    cSimNetwork network;
    sSimServer server(network);
    sKitMachine a(network, MakeIp(10, 0, 0, 2), MakeIp(81, 0, 0, 2), eSimNat::Cone);
    sKitMachine b(network, MakeIp(10, 0, 1, 2), MakeIp(82, 0, 0, 2), natB);
    cMatchNegotiation na(Settings()), nb(Settings());
    a.router.SetNegotiation(&na);
    b.router.SetNegotiation(&nb);
    const sEndpoint scope = a.sim.OuterEndpoint(41655);
    na.Start(777, 1, scope, {MakeIp(10, 0, 0, 2), 41655}, network.Now());
    nb.Start(777, 0, scope, {MakeIp(10, 0, 1, 2), 41655}, network.Now());
    const uint64_t start = network.Now();
    for (int i = 0; i < 500; ++i)
    {
        a.Poll();
        na.Think(network.Now());
        b.Poll();
        nb.Think(network.Now());
        server.Step(network.Now());
        network.Advance(20);
        if (na.State() != cMatchNegotiation::eState::Running && nb.State() != cMatchNegotiation::eState::Running)
            break;
    }
    tookMs = network.Now() - start;
    aReached = na.Result();
    return {na.State(), nb.State()};
}

TEST(MatchmakingKit, TwoConeTranslatorsMeetAndABlockedOneFailsWithinSixSeconds)
{
    uint64_t took = 0;
    sEndpoint reached;
    const auto cone = Negotiate(eSimNat::Cone, took, reached);
    EXPECT_EQ(cone.first, cMatchNegotiation::eState::Succeeded);
    EXPECT_EQ(cone.second, cMatchNegotiation::eState::Succeeded);
    EXPECT_EQ(reached.mIp, MakeIp(82, 0, 0, 2));
    EXPECT_LT(took, 2000u);

    // The side behind the blocking translator hears nothing but the server; the other side may still
    // hear its probes.
    const auto blocked = Negotiate(eSimNat::Blocked, took, reached);
    EXPECT_EQ(blocked.second, cMatchNegotiation::eState::Failed);
    EXPECT_LE(took, 6100u);
}

TEST(MatchmakingKit, TheCheckPassesWithAServerAndSaysUnavailableAfterThreeSilentSeconds)
{
    struct
    {
        bool serverUp;
        bool hostKnown;
        int32_t state;
        uint64_t maxMs;
    } cases[] = {
        {true, true, kTaskIdle, 200}, {false, true, kMatchUnavailable, 3100}, {true, false, kMatchHostNameError, 50}};
    for (const auto& c : cases)
    {
        cSimNetwork network;
        std::unique_ptr<sSimServer> server = c.serverUp ? std::make_unique<sSimServer>(network) : nullptr;
        sKitMachine machine(network, MakeIp(10, 0, 0, 2), 0, eSimNat::None);
        sServiceSettings settings = Settings();
        if (!c.hostKnown)
            settings.mServer = {}; // and no name to look up
        cMatchAvailable check(settings);
        const uint64_t start = network.Now();
        for (int i = 0; i < 400; ++i)
        {
            machine.Activate();
            check.Update(1);
            if (check.State() != kTaskBusy)
                break;
            if (server)
                server->Step(network.Now());
            network.Advance(10);
        }
        EXPECT_EQ(check.State(), c.state);
        EXPECT_EQ(check.IsAvailable(), c.state == kTaskIdle);
        EXPECT_LE(network.Now() - start, c.maxMs);
        EXPECT_GE(network.Now() - start, c.serverUp ? 0u : 2900u);
    }
}
// The look-up thread, once started, lives to the end of its process, and a process forked from this one would
// inherit the thread's state without the thread: other cases fork machines that look names up themselves. The
// look-up runs in a child of its own, and this process never starts the thread.
TEST(MatchmakingKit, TheServersHostNameIsLookedUpOnThePrimersThread)
{
    NetTest::cPipedChild child([](int in, int out) {
        return NetTest::cPipedChild::ServeLines(
            in, out,
            [](const std::string& line) -> std::string {
                if (line != "resolve")
                    return "";
                sServiceSettings settings = Settings();
                settings.mServer = {0, kServerPort};
                std::strcpy(settings.mHostName, "localhost");
                int32_t result = 2;
                for (int i = 0; i < 500 && result == 2; ++i)
                {
                    result = ResolveService(settings);
                    if (result == 2)
                        std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }
                std::string answer = std::to_string(result) + " " + std::to_string(settings.mServer.mIp) + " " +
                                     std::to_string(settings.mServer.mPort);
                settings.mServer = {};
                settings.mHostName[0] = 0;
                return answer + " " + std::to_string(ResolveService(settings));
            },
            [](float) {});
    });
    EXPECT_EQ(child.Ask("resolve", 10000),
              "1 " + std::to_string(MakeIp(127, 0, 0, 1)) + " " + std::to_string(kServerPort) + " 0");
}
} // namespace

namespace
{
TEST(MatchmakingKit, TheSecretKeyIsReadFromTheSettingsAndNeverShown)
{
    TweakVariable* secret = FindTweakVariable("net/matchmaker/secret_key");
    ASSERT_NE(secret, nullptr);
    secret->SetFromText("hush-hush", false);
    std::string shown;
    secret->FormatValue(shown);
    EXPECT_EQ(shown.find("hush"), std::string::npos);
    Net::Match::sServiceSettings settings;
    FindTweakVariable("net/matchmaker/host")->SetFromText("127.0.0.1:41999", false);
    ASSERT_TRUE(Net::Match::ServiceSettings(settings));
    EXPECT_STREQ(settings.mSecret, "hush-hush");
    EXPECT_EQ(settings.mServer.mPort, 41999);
    secret->SetFromText("", false);
    FindTweakVariable("net/matchmaker/host")->SetFromText("", false);
}

TEST(MatchmakingKit, NoServerSetIsRefusedAndTheLogNamesTheSetting)
{
    static std::string log;
    log.clear();
    const DebugSinkFn previous = SetDebugSink([](const char* text) { log += text; });
    Net::Match::sServiceSettings settings;
    const bool usable = Net::Match::ServiceSettings(settings);
    SetDebugSink(previous);
    EXPECT_FALSE(usable);
    EXPECT_NE(log.find("net/matchmaker/host"), std::string::npos) << log;
}
} // namespace
