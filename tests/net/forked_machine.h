#pragma once

// A machine of a session in a child process on real sockets, commanded one line at a time through a pipe
// and answering one line for each. The child steps its network as the game does, by the time that passed,
// and ends by itself when its parent goes or after two minutes.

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
#include <string>
#include <thread>

#include "net/lib/filter_system.h"
#include "sim_machines.h"

namespace NetTest
{
class cForkedMachine
{
public:
    /// bindIp in network order; a filter with loss and delay when they are not 0. With a network
    /// namespace the child enters it first and keeps a broadcast socket.
    cForkedMachine(uint32_t bindIp, const sFilterSettings& filter = {}, const char* netns = nullptr)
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
            uint16_t broadcastPort = 0xFFFF;
            if (netns)
            {
                const int fd = open((std::string("/var/run/netns/") + netns).c_str(), O_RDONLY | O_CLOEXEC);
                if (fd < 0 || setns(fd, CLONE_NEWNET) != 0)
                    _exit(3);
                close(fd);
                broadcastPort = 41456;
            }
            const int code = Serve(down[0], up[1], bindIp, filter, broadcastPort);
            _exit(code);
        }
        close(down[0]);
        close(up[1]);
        mOut = down[1];
        mIn = up[0];
    }
    ~cForkedMachine()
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

    /// Sends a command and returns its answer, or "" after timeoutMs.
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
    /// Asks until the answer holds expected, at most timeoutMs.
    bool AwaitAnswer(const std::string& command, const std::string& expected, int timeoutMs = 20000)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < deadline)
        {
            mLast = Ask(command);
            if (mLast.find(expected) != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        return false;
    }
    const std::string& Last() const { return mLast; }

private:
    static int Serve(int in, int out, uint32_t bindIp, const sFilterSettings& filter, uint16_t broadcastPort)
    {
        std::unique_ptr<cFilterSystem> filtered;
        if (filter.mLossPercent > 0 || filter.mDelayMs > 0 || filter.mNat != sFilterSettings::eNat::None)
            filtered = std::make_unique<cFilterSystem>(System(), filter, bindIp);
        cMachine machine(filtered.get(), bindIp, 41455, broadcastPort);
        machine.Activate();
        auto last = std::chrono::steady_clock::now();
        const auto end = last + std::chrono::seconds(120);
        std::string line;
        int32_t counting = 0;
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
                const std::string answer = Command(machine, line, counting);
                const std::string reply = answer + "\n";
                if (write(out, reply.data(), reply.size()) < 0 || line == "quit")
                    return 0;
                line.clear();
            }
            const auto now = std::chrono::steady_clock::now();
            const float seconds = std::chrono::duration<float>(now - last).count();
            if (seconds >= 0.025f)
            {
                if (counting > 0)
                {
                    ++machine.mHostValue->mValue;
                    --counting;
                }
                machine.Activate();
                UpdateActiveTaskManager(seconds > 1.0f ? 1.0f : seconds);
                last = now;
            }
        }
        return 0;
    }

    static std::string Command(cMachine& machine, const std::string& line, int32_t& counting)
    {
        machine.Activate();
        char word[32] = {};
        char text[64] = {};
        unsigned a = 0, b = 0, c = 0, d = 0;
        std::sscanf(line.c_str(), "%31s", word);
        const std::string command = word;
        if (command == "host")
        {
            std::sscanf(line.c_str(), "%*s %63s", text);
            machine.Host(1, text);
        }
        else if (command == "join" || command == "find")
        {
            std::sscanf(line.c_str(), "%*s %u.%u.%u.%u %63s", &a, &b, &c, &d, text);
            const uint32_t ip = MakeIp(uint8_t(a), uint8_t(b), uint8_t(c), uint8_t(d));
            if (command == "join")
                machine.Join(ip, 41455, 1, text);
            else
            {
                machine.mFind->Reset();
                // "find 0.0.0.0" asks by broadcast.
                if (ip != 0)
                    machine.mFind->SetTarget(ip, 41455);
                machine.mFind->StartSearch();
            }
        }
        else if (command == "count")
            std::sscanf(line.c_str(), "%*s %d", &counting);
        else if (command == "own")
            std::sscanf(line.c_str(), "%*s %u", &machine.mClientValue->mOwn);
        else if (command == "leave")
            machine.mSession->Leave(kAllFlags);
        return Report(machine);
    }

    static std::string Report(cMachine& machine)
    {
        std::string r = "create=" + std::to_string(machine.mCreate->State()) +
                        " join=" + std::to_string(machine.mJoin->State()) +
                        " worker=" + std::to_string(machine.mWorker->State()) +
                        " find=" + std::to_string(machine.mFind->State()) + " found=";
        for (int32_t i = 0; i < machine.mFind->Count(); ++i)
        {
            const sFoundSession& f = machine.mFind->Get(i);
            char address[cAddr::kTextSize];
            r += std::string(f.mHost.ToString(address)) + "/" + f.mHostName + "/" + f.mSessionName + "/" +
                 std::to_string(f.mPublicPlaces) + "/" + std::to_string(f.mPublicPlayers) + "/";
            for (int8_t g : f.mGameInfo)
                r += std::to_string(g);
            r += ",";
        }
        r += " peers=";
        for (const auto& [slot, id] : machine.PeersIn())
            r += std::to_string(slot) + ":" + std::to_string(id) + ",";
        const cSessionPeer* host = machine.mSession->mHostPeer;
        r += " hostpeer=" + std::string(host ? PeerStatusName(host->mStatus) : "none");
        r += " value=" + std::to_string(machine.mHostValue->mValue) + " held=";
        for (const auto& [slot, v] : machine.mClientValue->mHeld)
            r += std::to_string(slot) + ":" + std::to_string(v) + ",";
        return r + " end";
    }

    pid_t mPid = -1;
    int mOut = -1;
    int mIn = -1;
    std::string mLast;
};

/// The part of a report after "key=", up to the next space.
inline std::string Field(const std::string& report, const std::string& key)
{
    const size_t at =
        report.find(" " + key + "=") != std::string::npos ? report.find(" " + key + "=") + 1 : report.find(key + "=");
    if (at == std::string::npos)
        return "";
    const size_t start = at + key.size() + 1;
    return report.substr(start, report.find(' ', start) - start);
}
} // namespace NetTest
