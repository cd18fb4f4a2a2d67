#include <gtest/gtest.h>

#include <random>

#include "matchmaker/match_server.h"
#include "net/lib/matchmaking/match_requests.h"

namespace
{
using namespace Net::Match;
using Net::MakeIp;
using Net::sEndpoint;

constexpr const char* kSecret = "fuzz-key";

TEST(HostileService, AHundredThousandHostileDatagramsLeaveTheServerWithinItsCaps)
{
    Matchmaker::sServerLimits limits;
    limits.mMaxHosts = 50;
    limits.mMaxPending = 64;
    Matchmaker::cMatchServer server("korvan", kSecret, 5, limits);
    std::mt19937 random(2024);
    uint64_t now = 1000000;
    uint8_t d[kMaxDatagram + 8];
    std::vector<Matchmaker::sReply> replies;
    int64_t largerThanAsked = 0;
    for (int32_t n = 0; n < 100000; ++n)
    {
        const sEndpoint from{MakeIp(10, uint8_t(random() % 4), uint8_t(random()), uint8_t(random())),
                             static_cast<uint16_t>(random())};
        const bool knowsToken = random() % 2 == 0;
        const uint32_t token = knowsToken ? server.Token(from, now) : static_cast<uint32_t>(random());
        int32_t size = 0;
        switch (random() % 6)
        {
        case 0:
            size = BuildRegister(d, token, random() % 4 ? kSecret : "wrong", "korvan", from.mIp, from.mPort,
                                 {sReportKey{1, 0, "x"}});
            break;
        case 1: size = BuildList(d, token, kSecret, "korvan"); break;
        case 2:
            size = BuildNegInit(d, token, static_cast<uint32_t>(random()), uint8_t(random() % 3), from.mIp,
                                static_cast<uint16_t>(random()), 1, 2);
            break;
        case 3: size = BuildRelay(d, token, from.mIp, from.mPort, 9); break;
        default:
            size = static_cast<int32_t>(random() % 64);
            for (int32_t i = 0; i < size; ++i)
                d[i] = static_cast<uint8_t>(random());
            if (size > 2 && random() % 2)
                d[0] = 0xFE, d[1] = 0xFD, d[2] = 1;
            break;
        }
        // Cut or lengthen a valid one now and then.
        if (random() % 5 == 0 && size > 0)
            size = static_cast<int32_t>(random() % static_cast<uint32_t>(size + 8));
        replies.clear();
        server.Handle(d, size, from, now, replies);
        for (const auto& r : replies)
            if (!knowsToken && r.mTo == from && static_cast<int32_t>(r.mBytes.size()) > size)
                ++largerThanAsked;
        EXPECT_LE(server.HostCount(), limits.mMaxHosts);
        EXPECT_LE(server.PendingCount(), limits.mMaxPending);
        if (n % 1000 == 0)
        {
            now += 500;
            server.Expire(now);
        }
    }
    EXPECT_EQ(largerThanAsked, 0);
    EXPECT_GT(server.HostCount(), 0);
}
} // namespace
