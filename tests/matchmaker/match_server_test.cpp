#include "matchmaker/match_server.h"

#include <gtest/gtest.h>

#include <cstring>

#include "net/lib/matchmaking/match_requests.h"

namespace
{
using namespace Net::Match;
using Matchmaker::cMatchServer;
using Matchmaker::sReply;
using Net::MakeIp;
using Net::sEndpoint;

constexpr const char* kSecret = "s3cr3t-for-tests";

struct sServer
{
    cMatchServer server{"korvan", kSecret, 0x1234567890ABCDEFull};
    uint64_t now = 1000000;

    std::vector<sReply> Send(const uint8_t* data, int32_t size, const sEndpoint& from)
    {
        std::vector<sReply> replies;
        server.Handle(data, size, from, now, replies);
        return replies;
    }
    /// The token the server gives this source, as a client learns it from a challenge.
    uint32_t Token(const sEndpoint& from)
    {
        uint8_t d[kMaxDatagram];
        const auto r = Send(d, BuildTokenOnly(d, eKind::KeepAlive, 0), from);
        EXPECT_EQ(r.size(), 1u);
        cReader in(r[0].mBytes.data(), static_cast<int32_t>(r[0].mBytes.size()));
        eKind kind;
        EXPECT_TRUE(in.Header(kReportPrefix, kind));
        EXPECT_EQ(kind, eKind::Challenge);
        return in.U32();
    }
    bool Register(const sEndpoint& from, const std::vector<sReportKey>& keys = {}, const char* game = "korvan")
    {
        uint8_t d[kMaxDatagram];
        const auto r = Send(d, BuildRegister(d, Token(from), kSecret, game, from.mIp, from.mPort, keys), from);
        return r.size() == 1 && r[0].mBytes[3] == uint8_t(eKind::Ack);
    }
    std::vector<sListedHost> List(const sEndpoint& from)
    {
        uint8_t d[kMaxDatagram];
        std::vector<sListedHost> hosts;
        for (const sReply& r : Send(d, BuildList(d, Token(from), kSecret, "korvan"), from))
        {
            EXPECT_LT(r.mBytes.size(), 1200u);
            if (r.mBytes[3] == uint8_t(eKind::ListPart))
            {
                EXPECT_TRUE(ReadListPart(r.mBytes.data(), static_cast<int32_t>(r.mBytes.size()), hosts));
            }
        }
        return hosts;
    }
};

TEST(MatchServer, AStrangerWithoutATokenGetsNothingLargerThanItSentAndCostsNoState)
{
    sServer s;
    const sEndpoint stranger{MakeIp(81, 2, 3, 4), 5000};
    const sEndpoint host{MakeIp(82, 2, 3, 4), 41655};
    ASSERT_TRUE(s.Register(host));
    uint8_t d[kMaxDatagram];
    struct
    {
        std::vector<uint8_t> bytes;
    } cases[4];
    cases[0].bytes.assign(d, d + BuildList(d, 0x55AA55AA, kSecret, "korvan"));
    cases[1].bytes.assign(d, d + BuildRegister(d, 7, kSecret, "korvan", 1, 2, {}));
    cases[2].bytes.assign(d, d + BuildRelay(d, 99, host.mIp, host.mPort, 1234));
    cases[3].bytes.assign(d, d + BuildNegInit(d, 1, 77, 0, host.mIp, host.mPort, 5, 6));
    for (const auto& c : cases)
    {
        for (const sReply& r : s.Send(c.bytes.data(), static_cast<int32_t>(c.bytes.size()), stranger))
        {
            EXPECT_LE(r.mBytes.size(), c.bytes.size());
            EXPECT_EQ(r.mTo, stranger);
            EXPECT_EQ(r.mBytes[3], uint8_t(eKind::Challenge));
        }
    }
    EXPECT_EQ(s.server.HostCount(), 1);
    EXPECT_EQ(s.server.PendingCount(), 0);
    // A token for another address or from two epochs ago is no token.
    const uint32_t token = s.Token(stranger);
    s.now += 61000;
    const auto late = s.Send(d, BuildList(d, token, kSecret, "korvan"), stranger);
    ASSERT_EQ(late.size(), 1u);
    EXPECT_EQ(late[0].mBytes[3], uint8_t(eKind::Challenge));
}

TEST(MatchServer, ListsHostsWithTheirKeysButNeverTheAskersOwnOrAnotherGames)
{
    sServer s;
    const sEndpoint a{MakeIp(82, 2, 3, 4), 42455}, b{MakeIp(83, 2, 3, 4), 43455};
    ASSERT_TRUE(s.Register(a, {MakeReportKey(1, "Hostrider"), MakeReportKey(4, "41655"), MakeReportKey(21, "Ana", 0),
                               MakeReportKey(21, "Bea", 1)}));
    ASSERT_TRUE(s.Register(b));
    EXPECT_FALSE(s.Register({MakeIp(84, 2, 3, 4), 1}, {}, "othergame"));
    // Without the secret key's tag a report is not taken.
    uint8_t d[kMaxDatagram];
    const sEndpoint forger{MakeIp(85, 2, 3, 4), 1};
    EXPECT_TRUE(s.Send(d, BuildRegister(d, s.Token(forger), "guess", "korvan", 1, 2, {}), forger).empty());

    const auto fromB = s.List(b);
    ASSERT_EQ(fromB.size(), 1u);
    EXPECT_EQ(fromB[0].mPublicIp, a.mIp);
    EXPECT_EQ(fromB[0].mPublicPort, a.mPort);
    EXPECT_TRUE(fromB[0].mDirect);
    EXPECT_STREQ(fromB[0].Key(1), "Hostrider");
    EXPECT_STREQ(fromB[0].Key(21, 1), "Bea");
    EXPECT_EQ(s.List({MakeIp(90, 0, 0, 1), 2}).size(), 2u);
}

TEST(MatchServer, ManyHostsFillSeveralDatagramsWithinTheCap)
{
    sServer s;
    std::vector<sReportKey> keys;
    for (uint8_t k = 0; k < 48; ++k)
        keys.push_back(MakeReportKey(static_cast<uint8_t>(100 + k), "0123456789"));
    for (uint32_t i = 0; i < 10000; ++i)
        s.Register({MakeIp(10, uint8_t(i >> 16), uint8_t(i >> 8), uint8_t(i)), 41655},
                   i < 5 ? keys : std::vector<sReportKey>{});
    EXPECT_EQ(s.server.HostCount(), 1000);
    EXPECT_EQ(s.List({MakeIp(90, 0, 0, 1), 2}).size(), 1000u);
}

TEST(MatchServer, HostsExpireAfterFortyFiveSilentSecondsAndAtOnceOnStop)
{
    sServer s;
    const sEndpoint a{MakeIp(82, 2, 3, 4), 41655}, b{MakeIp(83, 2, 3, 4), 41655};
    ASSERT_TRUE(s.Register(a));
    ASSERT_TRUE(s.Register(b));
    s.now += 30000;
    uint8_t d[kMaxDatagram];
    const auto ack = s.Send(d, BuildTokenOnly(d, eKind::KeepAlive, s.Token(a)), a);
    ASSERT_EQ(ack.size(), 1u);
    // The acknowledgement tells the host its address as the server sees it.
    cReader in(ack[0].mBytes.data(), static_cast<int32_t>(ack[0].mBytes.size()));
    eKind kind;
    ASSERT_TRUE(in.Header(kReportPrefix, kind));
    EXPECT_EQ(kind, eKind::Ack);
    EXPECT_EQ(in.Ip(), a.mIp);
    EXPECT_EQ(in.U16(), a.mPort);
    s.now += 14999;
    s.server.Expire(s.now);
    EXPECT_EQ(s.server.HostCount(), 2);
    s.now += 1;
    s.server.Expire(s.now);
    EXPECT_EQ(s.server.HostCount(), 1);
    s.Send(d, BuildTokenOnly(d, eKind::Stop, s.Token(a)), a);
    EXPECT_EQ(s.server.HostCount(), 0);
}

TEST(MatchServer, CookiesGoOnlyToRegisteredHostsAndNegotiationsPairByCookieAndScope)
{
    sServer s;
    const sEndpoint host{MakeIp(82, 2, 3, 4), 42455}, joiner{MakeIp(83, 2, 3, 4), 43455};
    const sEndpoint other{MakeIp(84, 2, 3, 4), 44455};
    ASSERT_TRUE(s.Register(host));
    uint8_t d[kMaxDatagram];
    auto relay = s.Send(d, BuildRelay(d, s.Token(joiner), host.mIp, host.mPort, 4321), joiner);
    ASSERT_EQ(relay.size(), 1u);
    EXPECT_EQ(relay[0].mTo, host);
    EXPECT_EQ(relay[0].mBytes[3], uint8_t(eKind::Cookie));
    EXPECT_TRUE(s.Send(d, BuildRelay(d, s.Token(joiner), other.mIp, other.mPort, 4321), joiner).empty());
    int32_t relayed = 0;
    for (int i = 0; i < 50; ++i)
        relayed +=
            static_cast<int32_t>(s.Send(d, BuildRelay(d, s.Token(joiner), host.mIp, host.mPort, 1), joiner).size());
    EXPECT_LT(relayed, 50);

    // Same cookie, another session's scope: no pair.
    EXPECT_TRUE(s.Send(d, BuildNegInit(d, s.Token(joiner), 4321, 0, host.mIp, host.mPort, 1, 2), joiner).empty());
    EXPECT_TRUE(s.Send(d, BuildNegInit(d, s.Token(other), 4321, 1, other.mIp, other.mPort, 3, 4), other).empty());
    const auto paired = s.Send(d, BuildNegInit(d, s.Token(host), 4321, 1, host.mIp, host.mPort, 5, 6), host);
    ASSERT_EQ(paired.size(), 2u);
    EXPECT_EQ(paired[0].mTo, host);
    EXPECT_EQ(paired[1].mTo, joiner);
    cReader in(paired[0].mBytes.data(), static_cast<int32_t>(paired[0].mBytes.size()));
    eKind kind;
    ASSERT_TRUE(in.Header(kNegotiatePrefix, kind));
    EXPECT_EQ(kind, eKind::NegPeer);
    EXPECT_EQ(in.U32(), 4321u);
    EXPECT_EQ(in.Ip(), joiner.mIp);
    EXPECT_EQ(in.U16(), joiner.mPort);
    EXPECT_EQ(in.Ip(), 1u);
    EXPECT_EQ(in.U16(), 2u);
    EXPECT_EQ(s.server.PendingCount(), 2);
    s.now += 10000;
    s.server.Expire(s.now);
    EXPECT_EQ(s.server.PendingCount(), 0);
}

TEST(MatchServer, AvailabilityAnswersOnlyItsOwnGame)
{
    sServer s;
    uint8_t d[kMaxDatagram];
    const sEndpoint asker{MakeIp(81, 2, 3, 4), 5000};
    for (const auto& [game, answer] :
         std::vector<std::pair<const char*, uint8_t>>{{"korvan", 1}, {"KORVAN", 1}, {"other", 0}})
    {
        const int32_t size = BuildAvailQuery(d, game);
        const auto r = s.Send(d, size, asker);
        ASSERT_EQ(r.size(), 1u);
        EXPECT_LE(static_cast<int32_t>(r[0].mBytes.size()), size);
        EXPECT_EQ(r[0].mBytes[4], answer) << game;
    }
}
} // namespace
