#pragma once

// The library's only way to the outside: datagram sockets, the interface list and the millisecond clock.
// The real program uses the system behind it; in-process tests put a simulated network there, with loss,
// delay, reordering, address translation and a clock the test drives.

#include <cstdint>
#include <vector>

namespace Net
{
/// An IPv4 endpoint. The ip is held in network byte order, as the wire carries it.
struct sEndpoint
{
    uint32_t mIp = 0;
    uint16_t mPort = 0; ///< Host order

    bool operator==(const sEndpoint&) const = default;
};

struct sInterface
{
    uint32_t mIp = 0;      ///< Network byte order
    uint32_t mNetmask = 0; ///< Network byte order
};

enum class eReceive : uint8_t
{
    Got,     ///< A datagram (possibly of zero bytes)
    Empty,   ///< Nothing waiting
    Skipped, ///< An error that concerns one datagram (an unreachable report); more may be waiting
    Failed,  ///< The socket cannot be read
};

class INetSystem
{
public:
    virtual ~INetSystem() = default;

    /// A non-blocking datagram socket bound to ip (network order, 0 any) and port, without address reuse;
    /// -1 on failure.
    virtual int OpenDatagram(uint32_t ip, uint16_t port, bool broadcast) = 0;
    virtual void Close(int socket) = 0;
    /// True when the whole datagram was handed over.
    virtual bool SendTo(int socket, const void* data, int32_t size, const sEndpoint& to) = 0;
    /// At most capacity bytes of one datagram; a longer one is cut.
    virtual eReceive ReceiveFrom(int socket, void* data, int32_t capacity, int32_t& size, sEndpoint& from) = 0;
    virtual std::vector<sInterface> Interfaces() = 0;
    virtual uint64_t Milliseconds() = 0;
};

/// The system in use; the real one until another is installed.
INetSystem& System();
/// Installs a system (null restores the real one). The caller keeps it alive while installed.
void SetSystem(INetSystem* system);

/// Byte-order helpers: ips are stored in network order.
constexpr uint32_t IpFromHost(uint32_t host)
{
    return ((host & 0xFF) << 24) | ((host & 0xFF00) << 8) | ((host >> 8) & 0xFF00) | (host >> 24);
}
constexpr uint32_t IpToHost(uint32_t ip)
{
    return IpFromHost(ip);
}
constexpr uint32_t MakeIp(uint8_t a, uint8_t b, uint8_t c, uint8_t d)
{
    return IpFromHost((uint32_t(a) << 24) | (uint32_t(b) << 16) | (uint32_t(c) << 8) | d);
}
constexpr uint32_t kBroadcastIp = 0xFFFFFFFFu;
} // namespace Net
