#pragma once

// The address of a remote machine: where datagrams go, and, for a machine behind a translator, its address
// on its own local network. The ips are held in network byte order, as the wire carries them.

#include <cstdint>

namespace Net
{
class cInputPacketBase;
class cOutputPacketBase;

enum class eNatState : int32_t
{
    NeedNeg = 0,
    NoNeg = 1,
    DoingNeg = 2,
    FailedNeg = 3,
    OkNeg = 4,
};

struct cAddr
{
    static constexpr int32_t kWireSize = 12;
    static constexpr int32_t kTextSize = 64;

    uint32_t mIp = 0;
    uint32_t mPort = 0; ///< Host order
    uint32_t mLocalIp = 0;
    uint32_t mLocalPort = 0; ///< Host order
    eNatState mNatState = eNatState::NoNeg;
    int32_t mStateTime = 0; ///< The network clock when set or when the NAT state last changed
    int32_t mCounter = 0;   ///< Failed negotiations with this machine
    int32_t mCookie = -1;
    int32_t mWord = 0;

    /// Equal ip, port and local ip, and equal local ports when there is a local ip.
    bool operator==(const cAddr& other) const;
    bool SameEndpoint(uint32_t ip, uint32_t port) const { return mIp == ip && mPort == port; }

    void Clear();
    void Set(uint32_t ip, uint32_t port);
    void Set(uint32_t ip, uint32_t port, uint32_t localIp, uint32_t localPort = 0);
    void SetNatState(eNatState state);

    bool Write(cOutputPacketBase& packet) const;
    /// Reads the 12-byte record; true when it is unusable (a port of 0, or too few bytes).
    bool Read(cInputPacketBase& packet);
    /// The endpoint a datagram to this machine goes to: the local part when both machines are behind the
    /// same translator.
    void Destination(uint32_t& ip, uint32_t& port) const;
    /// "ip:port", and " loc: ip:port" when there is a local ip, into the caller's buffer.
    const char* ToString(char (&buffer)[kTextSize]) const;
};

/// Dotted text of an ip in network order, into a buffer of at least 16 bytes.
void IpToText(uint32_t ip, char* buffer, int32_t size);
} // namespace Net
