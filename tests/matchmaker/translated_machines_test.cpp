#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "../net/sim_machines.h"
#include "net/lib/filter_system.h"
#include "net/lib/matchmaking/match_session.h"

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

Match::sServiceSettings Settings(uint16_t port, const char* hostName)
{
    Match::sServiceSettings s;
    s.mServer = {hostName ? 0u : kServerIp, port};
    if (hostName)
        std::strcpy(s.mHostName, hostName);
    std::strcpy(s.mSecret, kSecret);
    return s;
}

class cServerProgram
{
public:
    explicit cServerProgram(uint16_t port)
    {
        const std::string portOption = "--port=" + std::to_string(port);
        mPid = fork();
        if (mPid == 0)
        {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            setenv("KORVAN_MATCH_SECRET", kSecret, 1);
            const std::string program = std::string(KORVAN_BINARY_DIR) + "/bin/korvan-matchmaker";
            execl(program.c_str(), program.c_str(), "--address=127.0.0.1", portOption.c_str(), "--seconds=90",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~cServerProgram() { Stop(); }
    void Stop()
    {
        if (mPid <= 0)
            return;
        kill(mPid, SIGTERM);
        int status = 0;
        waitpid(mPid, &status, 0);
        mPid = -1;
    }

private:
    pid_t mPid = -1;
};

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

struct sFilterHolder
{
    sFilterHolder(const sFilterSettings& settings, uint32_t seed) : mFilter(System(), settings, seed) {}
    cFilterSystem mFilter;
};

class cInternetMachine : private sFilterHolder, public cMachineBase
{
public:
    cInternetMachine(const sFilterSettings& filter, uint32_t ip, const char* game,
                     const Match::sServiceSettings& service)
        : sFilterHolder(filter, ip), cMachineBase(&mFilter, ip, 41455, 0xFFFF, game)
    {
        mService = std::make_unique<cMatchService>(service);
        mSession = std::make_unique<cSession>(*mPeers, kMaxPeers, 32);
        auto available = std::make_unique<cMatchAvailable>(service);
        mService->SetAvailability(available.get());
        auto worker = std::make_unique<cMatchWorker>(*mService);
        mWorker = worker.get();
        auto create = std::make_unique<cMatchCreateSession>(*mService, *mWorker);
        auto find = std::make_unique<cKeyFind>(*mService);
        auto join = std::make_unique<cJoinSession>(true);
        mAvailable = available.get();
        mCreate = create.get();
        mFind = find.get();
        mJoin = join.get();
        mSession->AddTask(std::move(available));
        mSession->AddTask(std::move(create));
        mSession->AddTask(std::move(find));
        mSession->AddTask(std::move(join));
        mSession->AddTask(std::move(worker));
    }
    ~cInternetMachine() override
    {
        Activate();
        mSession.reset();
        mService.reset();
    }

    std::unique_ptr<cMatchService> mService;
    cMatchAvailable* mAvailable = nullptr;
    cMatchWorker* mWorker = nullptr;
    cMatchCreateSession* mCreate = nullptr;
    cKeyFind* mFind = nullptr;
    cJoinSession* mJoin = nullptr;
};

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
    std::string line, header;
    while (std::getline(in, line))
    {
        if (line.rfind("Udp:", 0) != 0)
            continue;
        if (header.empty())
        {
            header = line;
            continue;
        }
        long values[9] = {};
        if (std::sscanf(line.c_str(), "Udp: %ld %ld %ld %ld", &values[0], &values[1], &values[2], &values[3]) != 4)
            return -1;
        return values[3];
    }
    return -1;
}

class cTranslatedMachine
{
public:
    explicit cTranslatedMachine(const sMachineSetup& setup)
    {
        int down[2], up[2];
        if (pipe(down) != 0 || pipe(up) != 0)
            return;
        mPid = fork();
        if (mPid == 0)
        {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            close(down[1]);
            close(up[0]);
            if (setup.mOwnNetwork)
            {
                // Loopback is the only way out: whatever would leave the machine is counted on it.
                if (unshare(CLONE_NEWNET) != 0 && unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0)
                    _exit(3);
                if (std::system("ip link set lo up && ip route add default dev lo >/dev/null 2>&1") != 0)
                    _exit(3);
            }
            _exit(Serve(down[0], up[1], setup));
        }
        close(down[0]);
        close(up[1]);
        mOut = down[1];
        mIn = up[0];
    }
    ~cTranslatedMachine()
    {
        if (mPid <= 0)
            return;
        Ask("quit", 1000);
        close(mOut);
        close(mIn);
        int status = 0;
        for (int i = 0; i < 100 && waitpid(mPid, &status, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (waitpid(mPid, &status, WNOHANG) == 0)
        {
            kill(mPid, SIGKILL);
            waitpid(mPid, &status, 0);
        }
    }

    std::string Ask(const std::string& command, int timeoutMs = 5000)
    {
        const std::string line = command + "\n";
        if (write(mOut, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            return "";
        std::string answer;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < deadline)
        {
            pollfd p{mIn, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0)
                continue;
            char c;
            if (read(mIn, &c, 1) != 1)
                return "";
            if (c == '\n')
                return answer;
            answer += c;
        }
        return "";
    }
    /// Asks "report" until its answer holds expected; false after timeoutMs.
    bool Await(const std::string& expected, int timeoutMs = 30000)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < deadline)
        {
            mLast = Ask("report");
            if (mLast.find(expected) != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        return false;
    }
    const std::string& Last() const { return mLast; }

private:
    static int Serve(int in, int out, const sMachineSetup& setup)
    {
        const Match::sServiceSettings service = Settings(setup.mServerPort, setup.mServerName);
        sFilterSettings filter;
        if (!filter.ParseNat(setup.mNat))
            return 4;
        filter.mService = service.mServer;
        cInternetMachine machine(filter, setup.mIp, setup.mGame, service);
        machine.Activate();
        auto last = std::chrono::steady_clock::now();
        const auto end = last + std::chrono::seconds(120);
        std::string line;
        while (std::chrono::steady_clock::now() < end)
        {
            pollfd p{in, POLLIN, 0};
            if (poll(&p, 1, 5) > 0)
            {
                char c;
                if (read(in, &c, 1) != 1)
                    return 0;
                if (c != '\n')
                {
                    line += c;
                    continue;
                }
                const std::string reply = Command(machine, line) + "\n";
                if (write(out, reply.data(), reply.size()) < 0 || line == "quit")
                    return 0;
                line.clear();
            }
            const auto now = std::chrono::steady_clock::now();
            const float seconds = std::chrono::duration<float>(now - last).count();
            if (seconds >= 0.025f)
            {
                machine.Activate();
                UpdateActiveTaskManager(seconds > 1.0f ? 1.0f : seconds);
                last = now;
            }
        }
        return 0;
    }

    static sLocalPlayer Player(const char* name, uint32_t uid)
    {
        sLocalPlayer p;
        std::strcpy(p.mName, name);
        p.mUid = uid;
        return p;
    }

    static std::string Command(cInternetMachine& m, const std::string& line)
    {
        m.Activate();
        if (line == "host")
        {
            const sLocalPlayer p = Player("Hostrider", 100);
            m.mCreate->Start(16, 0, "a map name", "a game mode", &p, &p + 1, 1);
        }
        else if (line == "find")
        {
            m.mFind->Reset();
            m.mFind->StartSearch();
        }
        else if (line == "join" && m.mFind->Count() > 0)
        {
            const sLocalPlayer p = Player("Rider", 200 + m.mCore->BindIp() % 7);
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

    static std::string Report(cInternetMachine& m)
    {
        std::string r = "create=" + std::to_string(m.mCreate->State()) + " join=" + std::to_string(m.mJoin->State()) +
                        " worker=" + std::to_string(m.mWorker->State()) +
                        " available=" + std::to_string(m.mAvailable->State()) +
                        " find=" + std::to_string(m.mFind->State()) + " found=";
        for (int32_t i = 0; i < m.mFind->Count(); ++i)
        {
            const sFoundSession& f = m.mFind->Get(i);
            r += Text(f.mHost.mIp, f.mHost.mPort) + "/" + Text(f.mHost.mLocalIp, f.mHost.mLocalPort) + "/" +
                 f.mHostName + "/" + m.mFind->mKeys[static_cast<size_t>(i)] + ",";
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

    pid_t mPid = -1;
    int mOut = -1;
    int mIn = -1;
    std::string mLast;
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
    cServerProgram server(41461);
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
    const std::string listed = "127.0.0.12:42455/127.0.0.2:41455/Hostrider/1.3.4.5.6.8.10.11.100.21.,";
    for (cTranslatedMachine* client : {&a, &b})
    {
        client->Ask("find");
        ASSERT_TRUE(client->Await("find=0 ")) << client->Last();
        EXPECT_EQ(Field(client->Last(), "found"), listed) << client->Last();
    }
    for (cTranslatedMachine* client : {&a, &b})
        client->Ask("join");
    for (cTranslatedMachine* machine : {&host, &a, &b})
        ASSERT_TRUE(machine->Await("peers=3 ", 40000)) << machine->Last();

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
    cServerProgram server(41462);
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
