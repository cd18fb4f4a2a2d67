#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "net/lib/matchmaking/match_available.h"
#include "net/lib/matchmaking/match_kit.h"
#include "net/lib/net_core.h"
#include "server_program.h"

namespace
{
using namespace Net;

constexpr uint16_t kPort = 41460;

Match::sServiceSettings Settings()
{
    Match::sServiceSettings s;
    s.mServer = {MakeIp(127, 0, 0, 1), kPort};
    std::strcpy(s.mSecret, "program-test-key");
    return s;
}

/// Runs the check until it ends; gives the milliseconds it took.
uint64_t RunCheck(cMatchAvailable& check)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 500; ++i)
    {
        check.Update(1);
        if (i > 0 && check.State() != kTaskBusy)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

TEST(ServerProgram, AHostIsListedThroughTheRealServerAndAStoppedServerIsUnavailableAfterThreeSeconds)
{
    NetTest::cServerProgram server("program-test-key", kPort);
    cNetCore core("kvn_21", 41655, 0xFFFF, MakeIp(127, 0, 0, 9));
    core.MakeCurrent();
    Match::cServiceRouter router(Settings(), System());
    core.SetServiceInput(&router);
    ASSERT_GE(core.OpenSocket(false), 0);
    cMatchAvailable check(Settings());
    // The program may take a moment to bind.
    for (int i = 0; i < 20 && !check.IsAvailable(); ++i)
    {
        check.Reset();
        RunCheck(check);
    }
    ASSERT_TRUE(check.IsAvailable());

    Match::cMatchReporter reporter(
        Settings(), [] { return std::vector<Match::sReportKey>{Match::MakeReportKey(1, "Hostrider")}; }, nullptr);
    router.SetReporter(&reporter);
    reporter.Start(System().Milliseconds());
    for (int i = 0; i < 300 && !reporter.Registered(); ++i)
    {
        core.Poll(false);
        reporter.Think(System().Milliseconds());
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(reporter.Registered());

    // Another machine lists it.
    cNetCore other("kvn_21", 41655, 0xFFFF, MakeIp(127, 0, 0, 10));
    other.MakeCurrent();
    Match::cMatchClient lister(Settings());
    lister.StartList(System().Milliseconds());
    Match::eCheck listed = Match::eCheck::Waiting;
    for (int i = 0; i < 300 && listed == Match::eCheck::Waiting; ++i)
    {
        listed = lister.PollList(System().Milliseconds());
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(listed, Match::eCheck::Available);
    ASSERT_EQ(lister.Hosts().size(), 1u);
    EXPECT_STREQ(lister.Hosts()[0].Key(1), "Hostrider");
    EXPECT_EQ(lister.Hosts()[0].mPublicIp, MakeIp(127, 0, 0, 9));

    server.Stop();
    core.MakeCurrent();
    cMatchAvailable stopped(Settings());
    const uint64_t took = RunCheck(stopped);
    EXPECT_EQ(stopped.State(), kMatchUnavailable);
    EXPECT_GE(took, 2900u);
    EXPECT_LE(took, 4500u);
}
} // namespace
