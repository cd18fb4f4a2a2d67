#include <gtest/gtest.h>

#include <sched.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "../net/piped_child.h"
#include "internet_machine.h"
#include "net/lib/filter_system.h"
#include "server_program.h"

// The real server program on 127.0.0.1 and machines in child processes, each bound to a loopback address
// behind the simulated translator of the network filter, commanded one line at a time through a pipe.
// Each test's server has a port of its own, none the one of the server program's own test, so that they
// may all run at once.

namespace
{
using namespace Net;
using namespace NetTest;

const uint32_t kServerIp = MakeIp(127, 0, 0, 1);
constexpr const char* kSecret = "translated-test-key";

/// Keeps the numbers of the keys each listed host came with.
class cKeyFind final : public cMatchFindSession
{
public:
    using cMatchFindSession::cMatchFindSession;
    bool ReadGameInfo(const Match::sListedHost& host, sFoundSession&) override
    {
        std::string numbers;
        for (const Match::sReportKey& key : host.mKeys)
            numbers += std::to_string(key.mNumber) + ".";
        mKeys.push_back(numbers);
        return true;
    }
    void Reset() override
    {
        cMatchFindSession::Reset();
        mKeys.clear();
    }
    std::vector<std::string> mKeys;
};

using cMachine = cInternetMachine<cKeyFind>;

struct sMachineSetup
{
    uint16_t mServerPort = 0;
    uint32_t mIp = 0;
    const char* mNat = ""; ///< As the "net/sim/nat" setting holds it
    const char* mGame = "kvn_21";
    const char* mServerName = nullptr; ///< The service by name in place of its address
    bool mOwnNetwork = false;          ///< In a network namespace of its own, with only loopback
};

std::string Text(uint32_t ip, uint32_t port)
{
    cAddr a;
    a.Clear();
    a.Set(ip, port);
    char text[cAddr::kTextSize];
    return a.ToString(text);
}

/// Datagrams this process's network has sent, from the kernel's counters.
long SentDatagrams()
{
    std::ifstream in("/proc/net/snmp");
    std::string line;
    bool header = true;
    while (std::getline(in, line))
    {
        if (line.rfind("Udp:", 0) != 0)
            continue;
        if (header)
        {
            header = false;
            continue;
        }
        long values[4] = {};
        if (std::sscanf(line.c_str(), "Udp: %ld %ld %ld %ld", &values[0], &values[1], &values[2], &values[3]) != 4)
            return -1;
        return values[3];
    }
    return -1;
}

std::string Report(cMachine& m)
{
    std::string r = "create=" + std::to_string(m.mCreate->State()) + " join=" + std::to_string(m.mJoin->State()) +
                    " worker=" + std::to_string(m.mWorker->State()) +
                    " available=" + std::to_string(m.mAvailable->State()) +
                    " find=" + std::to_string(m.mFind->State()) + " found=";
    for (int32_t i = 0; i < m.mFind->Count(); ++i)
    {
        const sFoundSession& f = m.mFind->Get(i);
        r += Text(f.mHost.mIp, f.mHost.mPort) + "/" + Text(f.mHost.mLocalIp, f.mHost.mLocalPort) + "/" + f.mHostName +
             "/" + m.mFind->mKeys[static_cast<size_t>(i)] + ",";
    }
    r += " peers=" + std::to_string(m.PeersIn().size()) + " reached=";
    const cSessionPeer* local = m.mSession->mLocalPeer;
    for (int32_t i = 0; local && i < local->mReachedCount; ++i)
        r += std::to_string(local->mReached[i].mPeerId) + ",";
    r += " id=" + std::to_string(local ? local->mNetId : 0);
    // Known once the server has acknowledged a report or answered a listing.
    r += " public=" + Text(m.mCore->PublicAddress(), 0);
    return r + " end";
}

std::string Command(cMachine& m, const std::string& line)
{
    m.Activate();
    if (line == "host")
    {
        const sLocalPlayer p = cMachine::Player("Hostrider", 100);
        m.mCreate->Start(16, 0, "a map name", "a game mode", &p, &p + 1, 1);
    }
    else if (line == "find")
    {
        m.mFind->Reset();
        m.mFind->StartSearch();
    }
    else if (line == "join" && m.mFind->Count() > 0)
    {
        const sLocalPlayer p = cMachine::Player("Rider", 200 + m.mCore->BindIp() % 7);
        m.mJoin->Join(m.mFind->Get(0).mHost, &p, &p + 1);
    }
    else if (line == "available")
    {
        m.mAvailable->Reset();
        m.mAvailable->Update(0);
    }
    else if (line == "sent")
        return "sent=" + std::to_string(SentDatagrams()) + " end";
    return Report(m);
}

int Serve(int in, int out, const sMachineSetup& setup)
{
    if (setup.mOwnNetwork)
    {
        // Loopback is the only way out: whatever would leave the machine is counted on it.
        if (unshare(CLONE_NEWNET) != 0 && unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0)
            return 3;
        if (std::system("ip link set lo up && ip route add default dev lo >/dev/null 2>&1") != 0)
            return 3;
    }
    Match::sServiceSettings service;
    service.mServer = {setup.mServerName ? 0u : kServerIp, setup.mServerPort};
    if (setup.mServerName)
        std::strcpy(service.mHostName, setup.mServerName);
    std::strcpy(service.mSecret, kSecret);
    sFilterSettings settings;
    if (!settings.ParseNat(setup.mNat))
        return 4;
    settings.mService = service.mServer;
    cFilterSystem filter(System(), settings, setup.mIp);
    cMachine machine(&filter, setup.mIp, service, setup.mGame);
    machine.Activate();
    return cPipedChild::ServeLines(
        in, out, [&](const std::string& line) { return Command(machine, line); },
        [&](float seconds) {
            machine.Activate();
            UpdateActiveTaskManager(seconds);
        });
}

class cTranslatedMachine : public cPipedChild
{
public:
    explicit cTranslatedMachine(const sMachineSetup& setup)
        : cPipedChild([setup](int in, int out) { return Serve(in, out, setup); })
    {
    }
    /// Asks for a report until it holds expected; false after timeoutMs.
    bool Await(const std::string& expected, int timeoutMs = 30000)
    {
        return AwaitAnswer("report", expected, timeoutMs);
    }
};

std::string Field(const std::string& report, const std::string& key)
{
    const size_t at = report.find(key + "=");
    if (at == std::string::npos)
        return "";
    const size_t start = at + key.size() + 1;
    return report.substr(start, report.find(' ', start) - start);
}

/// The report answers to 200 ms a step; the program may take a moment to bind.
void AwaitServer(cTranslatedMachine& machine)
{
    for (int i = 0; i < 20; ++i)
    {
        machine.Ask("available");
        if (machine.Await("available=0 ", 4000))
            return;
    }
}

TEST(TranslatedMachines, ClientsBehindConeTranslatorsListTheRealServersHostJoinAndReachEachOther)
{
    cServerProgram server(kSecret, 41461, 90);
    cTranslatedMachine host({41461, MakeIp(127, 0, 0, 2), "cone:127.0.0.12"});
    cTranslatedMachine a({41461, MakeIp(127, 0, 0, 3), "cone:127.0.0.13"});
    cTranslatedMachine b({41461, MakeIp(127, 0, 0, 4), "cone:127.0.0.14"});
    cTranslatedMachine stranger({41461, MakeIp(127, 0, 0, 5), "cone:127.0.0.15", "kvn_99"});
    AwaitServer(host);
    host.Ask("host");
    stranger.Ask("host");
    ASSERT_TRUE(host.Await("public=127.0.0.12:0 ")) << host.Last();
    ASSERT_TRUE(stranger.Await("public=127.0.0.15:0 ")) << stranger.Last();

    // The host's own search does not list its own session, and nobody lists the other game's.
    host.Ask("find");
    ASSERT_TRUE(host.Await("find=0 ")) << host.Last();
    EXPECT_EQ(Field(host.Last(), "found"), "") << host.Last();
    // Both addresses: the translator's outer one the server saw, and the machine's own.
    const std::string listed = "127.0.0.12:42655/127.0.0.2:41655/Hostrider/1.3.4.5.6.8.10.11.100.21.,";
    for (cTranslatedMachine* client : {&a, &b})
    {
        client->Ask("find");
        ASSERT_TRUE(client->Await("find=0 ")) << client->Last();
        EXPECT_EQ(Field(client->Last(), "found"), listed) << client->Last();
    }
    for (cTranslatedMachine* client : {&a, &b})
        client->Ask("join");
    for (cTranslatedMachine* machine : {&host, &a, &b})
        ASSERT_TRUE(machine->Await("peers=3 ", 40000)) << machine->Last() << "\n"
                                                       << host.Ask("report") << "\n"
                                                       << a.Ask("report") << "\n"
                                                       << b.Ask("report");

    // The clients cannot meet through their translators until they negotiate through the host's pairing.
    const std::string aId = Field(a.Ask("report"), "id"), bId = Field(b.Ask("report"), "id");
    auto reaches = [](cTranslatedMachine& from, const std::string& id) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
        while (std::chrono::steady_clock::now() < deadline)
        {
            if (("," + Field(from.Ask("report"), "reached")).find("," + id + ",") != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    };
    EXPECT_TRUE(reaches(a, bId)) << bId << " " << a.Ask("report");
    EXPECT_TRUE(reaches(b, aId)) << aId << " " << b.Ask("report");
}

TEST(TranslatedMachines, BlockedTranslatorFailsTheJoinWith17AndAStoppedServerIsUnavailable)
{
    cServerProgram server(kSecret, 41462, 90);
    cTranslatedMachine host({41462, MakeIp(127, 0, 0, 2), "cone:127.0.0.22"});
    cTranslatedMachine blocked({41462, MakeIp(127, 0, 0, 3), "blocked:127.0.0.23"});
    AwaitServer(host);
    host.Ask("host");
    ASSERT_TRUE(host.Await("public=127.0.0.22:0 ")) << host.Last();
    blocked.Ask("find");
    ASSERT_TRUE(blocked.Await("find=0 ")) << blocked.Last();
    ASSERT_NE(Field(blocked.Last(), "found"), "") << blocked.Last();
    const auto start = std::chrono::steady_clock::now();
    blocked.Ask("join");
    ASSERT_TRUE(blocked.Await("worker=17 ", 15000)) << blocked.Last();
    EXPECT_LE(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));

    server.Stop();
    const auto stopped = std::chrono::steady_clock::now();
    host.Ask("available");
    ASSERT_TRUE(host.Await("available=23 ", 10000)) << host.Last();
    const auto took = std::chrono::steady_clock::now() - stopped;
    EXPECT_GE(took, std::chrono::milliseconds(2900));
    EXPECT_LE(took, std::chrono::milliseconds(5000));
}

TEST(TranslatedMachines, AnUnknownServerNameFails16WithoutAQueryLeavingTheMachine)
{
    cTranslatedMachine machine({41463, MakeIp(127, 0, 0, 2), "", "kvn_21", "korvan-matchmaker.invalid", true});
    const std::string before = machine.Ask("sent");
    if (before.empty())
        GTEST_SKIP() << "network namespaces are refused here";
    machine.Ask("available");
    ASSERT_TRUE(machine.Await("available=16 ", 15000)) << machine.Last();
    machine.Ask("find");
    ASSERT_TRUE(machine.Await("find=16 ", 5000)) << machine.Last();
    EXPECT_EQ(machine.Ask("sent"), before);
}
} // namespace
