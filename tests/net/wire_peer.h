#pragma once

// A hand-driven machine on the simulated network: it sends datagrams that a test writes byte by byte and
// reads what arrives, with its own small reader of the datagram layout.

#include <cstdint>
#include <vector>

#include "net/lib/sim_network.h"

namespace NetTest
{
struct sWireMessage
{
    int32_t mId = 0;
    std::vector<uint8_t> mPayload;
};

/// Splits a datagram into its messages: the stored lengths sit at the end of the area, the first
/// message's last.
inline std::vector<sWireMessage> SplitDatagram(const std::vector<uint8_t>& d)
{
    std::vector<sWireMessage> out;
    if (d.size() < 2)
        return out;
    int32_t back = d[0] | d[1] << 8;
    if (back + 2 > static_cast<int32_t>(d.size()))
        return out;
    const uint8_t* area = d.data() + 2;
    int32_t pos = 0;
    while (pos < back)
    {
        int32_t len = back - pos;
        if ((area[pos] & 0x60) == 0x20)
            len = area[--back];
        else if ((area[pos] & 0x60) == 0x40)
        {
            len = area[back - 1] << 8 | area[back - 2];
            back -= 2;
        }
        if (len <= 0 || pos + len > back)
            break;
        out.push_back({area[pos] & 0x1F, std::vector<uint8_t>(area + pos + 1, area + pos + len)});
        pos += len;
    }
    return out;
}

class cWirePeer
{
public:
    cWirePeer(Net::cSimNetwork& network, uint32_t ip, uint16_t port)
        : mMachine(network, ip, Net::MakeIp(255, 255, 255, 0))
    {
        mSocket = mMachine.OpenDatagram(0, port, false);
    }
    /// One datagram of one message.
    void Send(int32_t id, const std::vector<uint8_t>& payload, const Net::sEndpoint& to)
    {
        std::vector<uint8_t> d = {uint8_t(payload.size() + 1), uint8_t((payload.size() + 1) >> 8), uint8_t(id)};
        d.insert(d.end(), payload.begin(), payload.end());
        SendRaw(d, to);
    }
    void SendRaw(const std::vector<uint8_t>& bytes, const Net::sEndpoint& to)
    {
        mMachine.SendTo(mSocket, bytes.data(), static_cast<int32_t>(bytes.size()), to);
    }
    /// Every message that arrived since the last call.
    std::vector<sWireMessage> Receive()
    {
        std::vector<sWireMessage> all;
        for (;;)
        {
            std::vector<uint8_t> d(16384);
            int32_t size = 0;
            Net::sEndpoint from;
            if (mMachine.ReceiveFrom(mSocket, d.data(), 16384, size, from) != Net::eReceive::Got)
                break;
            d.resize(static_cast<size_t>(size));
            for (sWireMessage& m : SplitDatagram(d))
                all.push_back(std::move(m));
        }
        return all;
    }
    static int32_t Count(const std::vector<sWireMessage>& list, int32_t id)
    {
        int32_t n = 0;
        for (const sWireMessage& m : list)
            n += m.mId == id;
        return n;
    }

    Net::cSimMachine mMachine;
    int mSocket = -1;
};

/// A 12-byte address record: port, ip as held (network order), local port, local ip.
inline void PutAddress(std::vector<uint8_t>& out, uint32_t ip, uint16_t port, uint32_t localIp = 0,
                       uint16_t localPort = 0)
{
    const uint8_t bytes[12] = {uint8_t(port),         uint8_t(port >> 8),      uint8_t(ip),
                               uint8_t(ip >> 8),      uint8_t(ip >> 16),       uint8_t(ip >> 24),
                               uint8_t(localPort),    uint8_t(localPort >> 8), uint8_t(localIp),
                               uint8_t(localIp >> 8), uint8_t(localIp >> 16),  uint8_t(localIp >> 24)};
    out.insert(out.end(), bytes, bytes + 12);
}
} // namespace NetTest
