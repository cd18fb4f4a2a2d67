#include <gtest/gtest.h>

#include <random>

#include "sim_machines.h"
#include "wire_peer.h"

namespace
{
using namespace NetTest;

const uint32_t kHostIp = MakeIp(192, 168, 5, 2);
const uint32_t kClientIp = MakeIp(192, 168, 5, 3);

/// Datagrams of the game's protocol, valid and otherwise, made from one seed.
class cHostileDatagrams
{
public:
    explicit cHostileDatagrams(uint32_t seed) : mRandom(seed) {}

    std::vector<uint8_t> Next()
    {
        switch (Below(4))
        {
        case 0: return Noise();
        case 1: return Cut(Valid());
        case 2: return Lengthen(Valid());
        default: return Corrupt(Valid());
        }
    }

private:
    uint32_t Below(uint32_t n) { return static_cast<uint32_t>(mRandom() % n); }
    std::vector<uint8_t> Noise()
    {
        std::vector<uint8_t> d(Below(40));
        for (uint8_t& b : d)
            b = static_cast<uint8_t>(mRandom());
        return d;
    }
    /// One to three messages of random ids and payloads, laid out as the protocol lays them out.
    std::vector<uint8_t> Valid()
    {
        const int32_t count = 1 + static_cast<int32_t>(Below(3));
        std::vector<uint8_t> area;
        std::vector<uint8_t> lengths;
        for (int32_t i = 0; i < count; ++i)
        {
            const uint32_t id =
                Below(4) == 0 ? Below(32) : std::vector<uint32_t>{4, 5, 6, 8, 9, 13, 14, 15, 16}[Below(9)];
            std::vector<uint8_t> payload(Below(24));
            for (uint8_t& b : payload)
                b = static_cast<uint8_t>(Below(3) == 0 ? mRandom() : Below(5));
            const uint8_t form = i + 1 < count ? 0x20 : 0;
            if (i + 1 < count)
                lengths.insert(lengths.begin(), static_cast<uint8_t>(payload.size() + 1));
            area.push_back(static_cast<uint8_t>(id | form));
            area.insert(area.end(), payload.begin(), payload.end());
        }
        area.insert(area.end(), lengths.begin(), lengths.end());
        std::vector<uint8_t> d = {uint8_t(area.size()), uint8_t(area.size() >> 8)};
        d.insert(d.end(), area.begin(), area.end());
        return d;
    }
    std::vector<uint8_t> Cut(std::vector<uint8_t> d)
    {
        d.resize(Below(static_cast<uint32_t>(d.size()) + 1));
        return d;
    }
    std::vector<uint8_t> Lengthen(std::vector<uint8_t> d)
    {
        const uint32_t extra = Below(20);
        for (uint32_t i = 0; i < extra; ++i)
            d.push_back(static_cast<uint8_t>(mRandom()));
        return d;
    }
    std::vector<uint8_t> Corrupt(std::vector<uint8_t> d)
    {
        if (!d.empty())
            d[Below(static_cast<uint32_t>(d.size()))] = static_cast<uint8_t>(mRandom());
        if (d.size() > 2 && Below(2))
            d[Below(2)] = static_cast<uint8_t>(mRandom());
        return d;
    }
    std::mt19937 mRandom;
};

TEST(HostileDatagrams, AHostAndAClientSurviveAHundredThousandAndKeepTheirSession)
{
    cSimWorld world(11);
    cMachine& host = world.Add(kHostIp);
    cMachine& client = world.Add(kClientIp);
    host.Host();
    client.Join(kHostIp, cSimWorld::kPort);
    for (int i = 0; i < 200 && client.PeersIn().size() < 2; ++i)
        world.Step();
    ASSERT_EQ(client.PeersIn().size(), 2u);

    // Strangers, and senders that forge the two machines' addresses.
    cWirePeer stranger(world.Network(), MakeIp(192, 168, 5, 66), cSimWorld::kPort);
    cWirePeer farStranger(world.Network(), MakeIp(81, 2, 3, 4), 777);
    cWirePeer forgedHost(world.Network(), kHostIp, cSimWorld::kPort);
    cWirePeer forgedClient(world.Network(), kClientIp, cSimWorld::kPort);
    cHostileDatagrams hostile(12345);
    std::mt19937 pick(99);
    const sEndpoint toHost{kHostIp, cSimWorld::kPort}, toClient{kClientIp, cSimWorld::kPort};
    uint32_t value = 0;
    for (int32_t n = 0; n < 100000; ++n)
    {
        const std::vector<uint8_t> d = hostile.Next();
        const uint32_t who = pick() % 4;
        if (who == 0)
            stranger.SendRaw(d, pick() % 2 ? toHost : toClient);
        else if (who == 1)
            farStranger.SendRaw(d, pick() % 2 ? toHost : toClient);
        // The forgers send only what no valid sender would: a message cut short or noise.
        else if (d.size() < 3 || SplitDatagram(d).empty())
            (who == 2 ? forgedHost : forgedClient).SendRaw(d, who == 2 ? toClient : toHost);
        if (n % 50 == 0)
        {
            // Game traffic flows all along.
            host.mHostValue->mValue = ++value;
            world.Step(1);
            stranger.Receive();
            farStranger.Receive();
        }
    }
    for (int i = 0; i < 200 && client.mHostValue->mValue != value; ++i)
        world.Step();
    EXPECT_EQ(client.mHostValue->mValue, value);
    EXPECT_EQ(client.mWorker->State(), kTaskIdle);
    EXPECT_EQ(host.mWorker->State(), kTaskIdle);
    // Joiners that strangers made up are dropped in time; the session is the two machines again.
    world.Step(30, 60);
    EXPECT_EQ(host.PeersIn(), client.PeersIn());
    EXPECT_EQ(host.PeersIn().size(), 2u);
    EXPECT_LE(host.mSession->mPeerCount, kMaxPeers);
}
} // namespace
