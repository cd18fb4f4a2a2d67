// korvan-matchmaker: the matchmaking server. Hosts report their sessions to it, searching machines list
// them, and joining machines reach hosts through its cookie relay and negotiation pairing. Game traffic
// never passes through it.
//
//     korvan-matchmaker [--address=IP] [--port=N] [--game=NAME] [--secret-file=FILE] [--seconds=N]
//
// The secret key is read from a file (or the KORVAN_MATCH_SECRET environment variable), never from the
// command line, and is never printed.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "matchmaker/match_server.h"
#include "net/lib/net_settings.h"
#include "net/lib/net_system.h"

namespace
{
bool Option(const char* arg, const char* name, std::string& value)
{
    const size_t n = std::strlen(name);
    if (std::strncmp(arg, name, n) != 0 || arg[n] != '=')
        return false;
    value = arg + n + 1;
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    std::string address = "0.0.0.0", game = "korvan", secretFile, seconds;
    uint32_t port = 41460;
    for (int i = 1; i < argc; ++i)
    {
        std::string value;
        if (Option(argv[i], "--address", address) || Option(argv[i], "--game", game) ||
            Option(argv[i], "--secret-file", secretFile) || Option(argv[i], "--seconds", seconds))
            continue;
        if (Option(argv[i], "--port", value))
        {
            port = static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
            continue;
        }
        std::fprintf(stderr, "korvan-matchmaker: unknown option %s\n", argv[i]);
        return 2;
    }
    std::string secret;
    if (!secretFile.empty())
    {
        std::ifstream in(secretFile);
        std::getline(in, secret);
    }
    else if (const char* env = std::getenv("KORVAN_MATCH_SECRET"))
        secret = env;

    uint32_t ip = 0, ignoredPort = 0;
    if (address != "0.0.0.0" && !Net::ParseEndpoint(address.c_str(), ip, ignoredPort, port))
    {
        std::fprintf(stderr, "korvan-matchmaker: unreadable address %s\n", address.c_str());
        return 2;
    }
    Net::INetSystem& system = Net::System();
    const int socket = system.OpenDatagram(ip, static_cast<uint16_t>(port), false);
    if (socket < 0)
    {
        std::fprintf(stderr, "korvan-matchmaker: cannot bind %s:%u\n", address.c_str(), port);
        return 1;
    }
    std::random_device seed;
    const uint64_t key = (uint64_t(seed()) << 32) | seed();
    Matchmaker::cMatchServer server(game.c_str(), secret.c_str(), key);
    std::fprintf(stderr, "korvan-matchmaker: serving \"%s\" on %s:%u\n", game.c_str(), address.c_str(), port);

    const uint64_t start = system.Milliseconds();
    const uint64_t limitMs = seconds.empty() ? 0 : std::strtoull(seconds.c_str(), nullptr, 10) * 1000;
    std::vector<Matchmaker::sReply> replies;
    uint8_t buffer[Net::Match::kMaxDatagram + 1];
    uint64_t lastExpire = start;
    for (;;)
    {
        const uint64_t now = system.Milliseconds();
        if (limitMs && now - start >= limitMs)
            return 0;
        int32_t size = 0;
        Net::sEndpoint from;
        const Net::eReceive got = system.ReceiveFrom(socket, buffer, sizeof buffer, size, from);
        if (got == Net::eReceive::Got)
        {
            replies.clear();
            server.Handle(buffer, size, from, now, replies);
            for (const Matchmaker::sReply& reply : replies)
                system.SendTo(socket, reply.mBytes.data(), static_cast<int32_t>(reply.mBytes.size()), reply.mTo);
        }
        else if (got == Net::eReceive::Empty)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        else if (got == Net::eReceive::Failed)
            return 1;
        if (now - lastExpire >= 1000)
        {
            server.Expire(now);
            lastExpire = now;
        }
    }
}
