#include <gtest/gtest.h>

#include "forked_machine.h"

namespace
{
using namespace NetTest;

// Each test has addresses of its own, so that the tests may run side by side.

/// Asks for reports until the machine holds count peers that are in.
bool AwaitPeerCount(cForkedMachine& machine, long count)
{
    // Bounded, and generous for a loaded machine: at most about 20 s.
    for (int i = 0; i < 600; ++i)
    {
        machine.AwaitAnswer("report", " end", 1000);
        const std::string peers = Field(machine.Last(), "peers");
        if (std::count(peers.begin(), peers.end(), ',') == count)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    return false;
}

void RaceOfThree(uint8_t first, const sFilterSettings& filter)
{
    const std::string hostText = "127.0.0." + std::to_string(first);
    cForkedMachine host(MakeIp(127, 0, 0, first), filter);
    cForkedMachine a(MakeIp(127, 0, 0, uint8_t(first + 1)), filter);
    cForkedMachine b(MakeIp(127, 0, 0, uint8_t(first + 2)), filter);
    ASSERT_NE(host.Ask("host Hostrider").find("create=1"), std::string::npos);

    // Each client's search at the host's address lists it once, with its game information. A search runs
    // for a fixed time on the network clock, so a child starved of the processor on a loaded machine can see
    // it end before an answer came through the loss: it searches again, as a player would.
    const std::string found = " found=" + hostText + ":41655/Hostrider/a map name/16/1/0023511, peers=";
    for (cForkedMachine* client : {&a, &b})
    {
        bool listed = false;
        for (int attempt = 0; attempt < 3 && !listed; ++attempt)
        {
            client->Ask("find " + hostText);
            ASSERT_TRUE(client->AwaitAnswer("report", " find=0 ", 12000)) << client->Last();
            listed = client->Last().find(" found=" + hostText) != std::string::npos;
        }
        EXPECT_NE(client->Last().find(found), std::string::npos) << client->Last();
    }
    a.Ask("join " + hostText + " Ana");
    b.Ask("join " + hostText + " Bea");
    ASSERT_TRUE(AwaitPeerCount(host, 3)) << host.Last() << "\n" << a.Ask("report") << "\n" << b.Ask("report");
    // The same peers in the same slots everywhere.
    const std::string peers = Field(host.Ask("report"), "peers");
    EXPECT_TRUE(a.AwaitAnswer("report", " peers=" + peers + " ")) << a.Last() << " / " << peers;
    EXPECT_TRUE(b.AwaitAnswer("report", " peers=" + peers + " ")) << b.Last() << " / " << peers;

    // The host's object changed a hundred times and each client's own object arrive in their last version.
    host.Ask("count 100");
    a.Ask("own 1111");
    b.Ask("own 2222");
    EXPECT_TRUE(a.AwaitAnswer("report", " value=100 ")) << a.Last();
    EXPECT_TRUE(b.AwaitAnswer("report", " value=100 ")) << b.Last();
    EXPECT_TRUE(host.AwaitAnswer("report", ":1111,")) << host.Last();
    EXPECT_TRUE(host.AwaitAnswer("report", ":2222,")) << host.Last();

    // A leaving client is gone everywhere; the host leaving closes the other client's session.
    a.Ask("leave");
    EXPECT_TRUE(AwaitPeerCount(host, 2)) << host.Last();
    EXPECT_TRUE(AwaitPeerCount(b, 2)) << b.Last();
    host.Ask("leave");
    EXPECT_TRUE(b.AwaitAnswer("report", " worker=6 ")) << b.Last();
}

TEST(LoopbackMachines, ThreeMachinesFindJoinAndShareTheirObjects)
{
    RaceOfThree(2, {});
}

TEST(LoopbackMachines, ThreeMachinesThroughLossAndDelay)
{
    sFilterSettings filter;
    filter.mLossPercent = 10;
    filter.mDelayMs = 100;
    RaceOfThree(5, filter);
}

TEST(LoopbackMachines, AMachineOnAUsedAddressAndPortFailsWithASocketError)
{
    const uint32_t address = MakeIp(127, 0, 0, 8);
    cForkedMachine first(address);
    ASSERT_NE(first.Ask("host First").find("create=1"), std::string::npos);
    cForkedMachine second(address);
    EXPECT_NE(second.Ask("host Second").find("create=9"), std::string::npos);
    EXPECT_NE(second.Ask("find 127.0.0.3").find("find=9"), std::string::npos);
    EXPECT_NE(second.Ask("join 127.0.0.3 X").find("join=9"), std::string::npos);
}
} // namespace
