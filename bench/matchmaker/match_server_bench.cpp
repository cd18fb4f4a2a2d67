#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "matchmaker/match_server.h"
#include "net/lib/matchmaking/match_requests.h"

namespace
{
using namespace Net::Match;
using Net::MakeIp;
using Net::sEndpoint;

constexpr const char* kSecret = "bench-key";

/// This process's resident memory in KB, from the system's status file.
double ResidentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atof(line.c_str() + 6);
    return 0;
}

/// The server with 1,000 hosts, each with as many of the longest values as one report holds (16 of 64
/// bytes), answers keep-alives and availability checks; "rss_kb" is the whole benchmark process's
/// resident memory with them held.
void BM_ServerAnswersWithAThousandHosts(benchmark::State& state)
{
    Matchmaker::cMatchServer server("korvan", kSecret, 7);
    const uint64_t now = 5000000;
    std::vector<Matchmaker::sReply> replies;
    std::vector<sReportKey> keys;
    for (int32_t k = 0; k < 16; ++k)
        keys.push_back(MakeReportKey(static_cast<uint8_t>(k + 1), std::string(kMaxValue, 'v').c_str()));
    std::vector<sEndpoint> hosts;
    uint8_t d[kMaxDatagram];
    for (uint32_t i = 0; i < 1000; ++i)
    {
        const sEndpoint from{MakeIp(10, 1, uint8_t(i >> 8), uint8_t(i)), 41455};
        hosts.push_back(from);
        const int32_t size = BuildRegister(d, server.Token(from, now), kSecret, "korvan", from.mIp, 41455, keys);
        server.Handle(d, size, from, now, replies);
    }
    std::vector<std::vector<uint8_t>> keepAlive;
    for (const sEndpoint& h : hosts)
    {
        const int32_t size = BuildTokenOnly(d, eKind::KeepAlive, server.Token(h, now));
        keepAlive.emplace_back(d, d + size);
    }
    const int32_t availSize = BuildAvailQuery(d, "korvan");
    const std::vector<uint8_t> avail(d, d + availSize);
    size_t i = 0;
    for (auto _ : state)
    {
        replies.clear();
        const size_t n = i++ % 1000;
        if (n % 4 == 0)
            server.Handle(avail.data(), availSize, {MakeIp(20, 0, 0, 1), uint16_t(n)}, now, replies);
        else
            server.Handle(keepAlive[n].data(), static_cast<int32_t>(keepAlive[n].size()), hosts[n], now, replies);
        benchmark::DoNotOptimize(replies.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    state.counters["hosts"] = server.HostCount();
    state.counters["rss_kb"] = ResidentKb();
}
BENCHMARK(BM_ServerAnswersWithAThousandHosts);
} // namespace
