#pragma once
// Plain IPv4 sockets: TCP listeners and connections, UDP datagrams. Every call returns at once when the
// socket is non-blocking; failures are results, never signals (SIGPIPE is suppressed per send).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Platform
{

struct sSocketAddress
{
    uint32_t mHost = 0; ///< IPv4 address in host byte order; 0 is every local address
    uint16_t mPort = 0; ///< 0 lets the system choose when binding

    static constexpr uint32_t kLoopback = 0x7F000001u;
    std::string ToString() const;
};

/// One IPv4 interface of this machine.
struct sNetInterface
{
    uint32_t mAddress = 0; ///< Host byte order
    uint32_t mNetmask = 0; ///< Host byte order
    bool mUp = false;
    bool mLoopback = false;
};

/// The machine's IPv4 interfaces, in the system's order; empty when the list cannot be read.
std::vector<sNetInterface> ListNetInterfaces();
/// Looks a host name up (blocking) and gives its first IPv4 address in host byte order; false when it
/// has none. Names in the reserved "invalid" domain fail at once, without a query.
bool ResolveHostName(const std::string& name, uint32_t& host);
/// The machine's host name; empty when unknown.
std::string HostName();

/// Reads a dotted IPv4 address, "localhost", or an empty text / "*" for every address; false for
/// anything else (no name look-up).
bool ParseSocketHost(std::string_view text, uint32_t& host);

class cSocket
{
public:
    enum class eKind : uint8_t
    {
        Stream,   ///< TCP
        Datagram, ///< UDP
    };
    /// Outcome of a transfer that may have to wait.
    enum class eIo : uint8_t
    {
        Done,
        WouldBlock,
        Closed,  ///< The peer closed the connection (a stream receive of zero bytes)
        Refused, ///< A datagram socket holds the error of an earlier send that came back unreachable
        Failed,
    };

    cSocket() = default;
    ~cSocket();
    cSocket(cSocket&& other) noexcept;
    cSocket& operator=(cSocket&& other) noexcept;
    cSocket(const cSocket&) = delete;
    cSocket& operator=(const cSocket&) = delete;

    bool Open(eKind kind);
    void Close();
    bool IsOpen() const { return mHandle >= 0; }

    bool SetBlocking(bool blocking);
    /// Binds to the address (SO_REUSEADDR set, so a restarted server can reuse its port).
    bool Bind(const sSocketAddress& address);
    /// Binds without SO_REUSEADDR: a second datagram socket on a used address and port fails instead of
    /// binding silently and taking the first one's traffic.
    bool BindExclusive(const sSocketAddress& address);
    /// Lets a datagram socket send to broadcast addresses.
    bool SetBroadcast(bool on);
    bool Listen(int backlog);
    /// A new connection, or a closed socket when none is waiting (non-blocking) or on failure.
    cSocket Accept(sSocketAddress* peer = nullptr);
    bool Connect(const sSocketAddress& address);
    /// The address the socket is bound to (the port the system chose after binding to port 0).
    sSocketAddress LocalAddress() const;

    /// Sends up to size bytes; sent tells how many went.
    eIo Send(const void* data, size_t size, size_t& sent);
    /// Sends everything, waiting at most timeoutMs in all for room; Failed on time-out or error.
    eIo SendAll(const void* data, size_t size, int timeoutMs);
    eIo Receive(void* data, size_t size, size_t& received);
    eIo SendTo(const void* data, size_t size, const sSocketAddress& to);
    /// One datagram; a zero-length datagram is Done with received 0. A datagram longer than size is
    /// cut to it (received is then size).
    eIo ReceiveFrom(void* data, size_t size, size_t& received, sSocketAddress& from);
    /// Ends the sending side; the peer reads the end of the stream.
    void ShutdownSend();

    /// True when data (or a connection, or the peer's close) is waiting, within timeoutMs (0: poll).
    bool WaitReadable(int timeoutMs) const;

private:
    explicit cSocket(int handle) : mHandle(handle) {}
    int mHandle = -1;
};

} // namespace Platform
