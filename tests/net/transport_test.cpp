#include <gtest/gtest.h>

#include <vector>

#include "net/lib/net_core.h"
#include "net/lib/sim_network.h"
#include "sim_machines.h"
#include "wire_peer.h"

namespace
{
using namespace Net;
using NetTest::cWirePeer;

const uint32_t kMe = MakeIp(10, 1, 1, 2);
const uint32_t kThem = MakeIp(10, 1, 1, 3);

/// A core on a simulated machine, and a hand-driven machine beside it.
struct sTransport : testing::Test
{
    sTransport() : me(network, kMe, MakeIp(255, 255, 255, 0)), them(network, kThem, 41455)
    {
        SetSystem(&me);
        core = std::make_unique<cNetCore>("kvn_21", 41455, 0xFFFF);
        core->MakeCurrent();
        peer.Address().Set(kThem, 41455);
    }
    ~sTransport() override
    {
        core.reset();
        SetSystem(nullptr);
    }
    /// A message of total bytes (header included) with id.
    static cSizedOutputPacket<16384> Message(int32_t id, int32_t total)
    {
        cSizedOutputPacket<16384> m;
        m.SetMessageId(id);
        for (int32_t i = 0; i + 1 < total; ++i)
            m.WriteByte(static_cast<uint32_t>(i));
        return m;
    }
    std::vector<uint8_t> Sent()
    {
        std::vector<uint8_t> d(16384);
        int32_t size = 0;
        sEndpoint from;
        if (them.mMachine.ReceiveFrom(them.mSocket, d.data(), 16384, size, from) != eReceive::Got)
            return {};
        d.resize(static_cast<size_t>(size));
        return d;
    }

    cSimNetwork network;
    cSimMachine me;
    cWirePeer them;
    std::unique_ptr<cNetCore> core;
    cPacketPeer peer;
};

TEST_F(sTransport, BatchedMessagesCarryTheirLengthsAtTheEndOfTheArea)
{
    auto a = Message(4, 10), b = Message(5, 300);
    EXPECT_EQ(peer.AppendMessage(a), 10);
    EXPECT_EQ(peer.AppendMessage(b), 300);
    peer.FlushDatagram();
    std::vector<uint8_t> d = Sent();
    ASSERT_EQ(d.size(), 2u + 311u);
    EXPECT_EQ(d[0] | d[1] << 8, 311);
    EXPECT_EQ(d[2], 0x24);      // one stored length byte
    EXPECT_EQ(d[2 + 10], 0x05); // the last message's form is 0
    EXPECT_EQ(d[2 + 310], 10);

    auto c = Message(1, 300), e = Message(2, 5), f = Message(3, 7);
    peer.AppendMessage(c);
    peer.AppendMessage(e);
    peer.AppendMessage(f);
    peer.FlushDatagram();
    d = Sent();
    ASSERT_EQ(d.size(), 2u + 312u + 3u);
    EXPECT_EQ(d[2], 0x41);
    EXPECT_EQ(d[2 + 300], 0x22);
    EXPECT_EQ(std::vector<uint8_t>(d.end() - 3, d.end()), (std::vector<uint8_t>{0x05, 0x2C, 0x01}));
    auto split = NetTest::SplitDatagram(d);
    ASSERT_EQ(split.size(), 3u);
    EXPECT_EQ(split[2].mPayload.size(), 6u);
}

TEST_F(sTransport, ATenthMessageStartsTheNextDatagramAndAnOversizedOneIsDropped)
{
    for (int i = 0; i < 10; ++i)
    {
        auto m = Message(8, 4);
        peer.AppendMessage(m);
    }
    EXPECT_EQ(NetTest::SplitDatagram(Sent()).size(), 9u);
    EXPECT_TRUE(Sent().empty());
    auto huge = Message(8, 16383);
    EXPECT_EQ(peer.AppendMessage(huge), 0);
    EXPECT_EQ(peer.Datagram().Length(), 4);
    peer.FlushDatagram();
    EXPECT_EQ(NetTest::SplitDatagram(Sent()).size(), 1u);

    // A message whose writes overflowed is never sent with gaps.
    cSizedOutputPacket<4> small;
    small.SetMessageId(8);
    small.WriteU32(1);
    EXPECT_EQ(peer.AppendMessage(small), 0);
}

/// Records what reaches a slot.
class cCatcher : public Signals::cReceiver<Signals::cNoLock>
{
public:
    void Take(bool* handled, cAddr*, cInputPacket* m)
    {
        ids.push_back(m->MessageId());
        *handled = take;
    }
    void Voice(int* consumed, cAddr*, unsigned char*, cVoicePacketHeader* h)
    {
        headers.push_back(h->mWord);
        *consumed = 0;
    }
    bool take = false;
    std::vector<int32_t> ids;
    std::vector<uint32_t> headers;
};

TEST_F(sTransport, DispatchReachesOneReceiverAndFallsToTheDefaultSlot)
{
    cCatcher own, fallback;
    ASSERT_NE(core->RegisterMessageId(9), nullptr);
    EXPECT_EQ(core->RegisterMessageId(9), nullptr);
    EXPECT_EQ(core->RegisterMessageId(33), nullptr);
    core->UnregisterMessageId(9);
    core->RegisterMessageId(9)->Connect(&own, &cCatcher::Take);
    core->RegisterMessageId(kDefaultSlot)->Connect(&fallback, &cCatcher::Take);
    core->VoiceSignal().Connect(&own, &cCatcher::Voice);

    cAddr from;
    from.Clear();
    // One message of id 9 with its stored length byte (2), which its receiver does not take; then eight
    // bytes of voice records.
    uint8_t datagram[] = {3, 0, 0x29, 0x09, 2, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
    core->ParseDatagram(datagram, sizeof datagram, from);
    EXPECT_EQ(own.ids, (std::vector<int32_t>{9}));
    EXPECT_EQ(fallback.ids, (std::vector<int32_t>{9}));
    EXPECT_EQ(own.headers, (std::vector<uint32_t>{0x44332211u, 0x88776655u}));
}

TEST_F(sTransport, MalformedDatagramsDeliverOnlyTheWholeMessagesBeforeTheFault)
{
    cCatcher catcher;
    catcher.take = true;
    core->RegisterMessageId(kDefaultSlot)->Connect(&catcher, &cCatcher::Take);
    cAddr from;
    from.Clear();
    struct
    {
        std::vector<uint8_t> bytes;
        size_t delivered;
    } cases[] = {
        {{9, 0, 0x08, 1}, 0},       // area longer than the data
        {{1, 0, 0x28}, 0},          // its stored length would be its own header byte
        {{2, 0, 0x48, 0}, 0},       // two-byte length reaching into the header
        {{3, 0, 0x28, 0x08, 0}, 0}, // stored length 0
        {{3, 0, 0x28, 0x08, 7}, 0}, // stored length past the messages
        {{3, 0, 0x28, 0x28, 1}, 1}, // a whole message, then one whose length is missing
        {{0, 0, 1, 2, 3}, 0},       // voice only, too short for a record
    };
    for (auto& c : cases)
    {
        catcher.ids.clear();
        core->ParseDatagram(c.bytes.data(), static_cast<int32_t>(c.bytes.size()), from);
        EXPECT_EQ(catcher.ids.size(), c.delivered);
    }
}

/// Takes the service's datagrams.
class cService : public IServiceInput
{
public:
    void OnServiceDatagram(const uint8_t* data, int32_t, const sEndpoint&) override { kinds.push_back(data[0]); }
    std::vector<uint8_t> kinds;
};

TEST_F(sTransport, AServiceDatagramOrARuntDoesNotStopThePoll)
{
    cCatcher catcher;
    catcher.take = true;
    core->RegisterMessageId(kDefaultSlot)->Connect(&catcher, &cCatcher::Take);
    cService service;
    core->SetServiceInput(&service);
    ASSERT_GE(core->OpenSocket(false), 0);
    const sEndpoint to{kMe, 41455};
    them.SendRaw({0xFE, 0xFD, 1, 2}, to);
    them.SendRaw({1, 0}, to);
    them.SendRaw({}, to);
    them.SendRaw({0xFD, 0xFC, 9}, to);
    them.Send(8, {1, 2, 3, 4, 5, 6}, to);
    core->Poll(false);
    EXPECT_EQ(service.kinds, (std::vector<uint8_t>{0xFE, 0xFD}));
    EXPECT_EQ(catcher.ids, (std::vector<int32_t>{8}));
}

TEST_F(sTransport, MachinesBehindOneTranslatorReachEachOtherByTheirLocalAddresses)
{
    cAddr a;
    a.Clear();
    a.Set(MakeIp(81, 2, 3, 4), 5000, MakeIp(10, 1, 1, 3), 41455);
    uint32_t ip = 0, port = 0;
    a.Destination(ip, port);
    EXPECT_EQ(ip, MakeIp(81, 2, 3, 4));
    core->SetPublicAddress(MakeIp(81, 2, 3, 4));
    a.Destination(ip, port);
    EXPECT_EQ(ip, MakeIp(10, 1, 1, 3));
    EXPECT_EQ(port, 41455u);
    char text[cAddr::kTextSize];
    EXPECT_STREQ(a.ToString(text), "81.2.3.4:5000 loc: 10.1.1.3:41455");

    // The record's wire form: port, ip as held, local port, local ip; a port of 0 is unusable.
    cSizedOutputPacket<32> out;
    a.Write(out);
    const std::vector<uint8_t> expect = {0x88, 0x13, 81, 2, 3, 4, 0xEF, 0xA1, 10, 1, 1, 3};
    EXPECT_EQ(std::vector<uint8_t>(out.Data(), out.Data() + out.Length()), expect);
    uint8_t zero[12] = {};
    cInputPacketBase in(zero, 12, 12, 0);
    cAddr b;
    EXPECT_TRUE(b.Read(in));
}
} // namespace
