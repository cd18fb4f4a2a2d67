#pragma once

// A machine of a session in a child process on real sockets, commanded one line at a time through a pipe
// and answering one line for each. The child steps its network as the game does, by the time that passed.

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "net/lib/filter_system.h"
#include "piped_child.h"
#include "sim_machines.h"

namespace NetTest
{
class cForkedMachine : public cPipedChild
{
public:
    /// bindIp in network order; a filter with loss and delay when they are not 0. With a network
    /// namespace the child enters it first and keeps a broadcast socket.
    cForkedMachine(uint32_t bindIp, const sFilterSettings& filter = {}, const char* netns = nullptr)
        : cPipedChild([=](int in, int out) {
              uint16_t broadcastPort = 0xFFFF;
              if (netns)
              {
                  const int fd = open((std::string("/var/run/netns/") + netns).c_str(), O_RDONLY | O_CLOEXEC);
                  if (fd < 0 || setns(fd, CLONE_NEWNET) != 0)
                      return 3;
                  close(fd);
                  broadcastPort = 41656;
              }
              return Serve(in, out, bindIp, filter, broadcastPort);
          })
    {
    }

private:
    static int Serve(int in, int out, uint32_t bindIp, const sFilterSettings& filter, uint16_t broadcastPort)
    {
        std::unique_ptr<cFilterSystem> filtered;
        if (filter.mLossPercent > 0 || filter.mDelayMs > 0 || filter.mNat != sFilterSettings::eNat::None)
            filtered = std::make_unique<cFilterSystem>(System(), filter, bindIp);
        // Not the game's own port: every game that other tests run side by side holds that one on every address.
        cMachine machine(filtered.get(), bindIp, 41655, broadcastPort);
        machine.Activate();
        int32_t counting = 0;
        return ServeLines(
            in, out, [&](const std::string& line) { return Command(machine, line, counting); },
            [&](float seconds) {
                if (counting > 0)
                {
                    ++machine.mHostValue->mValue;
                    --counting;
                }
                machine.Activate();
                UpdateActiveTaskManager(seconds);
            });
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
                machine.Join(ip, 41655, 1, text);
            else
            {
                machine.mFind->Reset();
                // "find 0.0.0.0" asks by broadcast.
                if (ip != 0)
                    machine.mFind->SetTarget(ip, 41655);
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
