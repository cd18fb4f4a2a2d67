#include "platform/socket/socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Platform
{
namespace
{

sockaddr_in ToSystem(const sSocketAddress& address)
{
    sockaddr_in out{};
    out.sin_family = AF_INET;
    out.sin_port = htons(address.mPort);
    out.sin_addr.s_addr = htonl(address.mHost);
    return out;
}

sSocketAddress FromSystem(const sockaddr_in& address)
{
    return {ntohl(address.sin_addr.s_addr), ntohs(address.sin_port)};
}

bool WouldBlock(int error)
{
    return error == EAGAIN || error == EWOULDBLOCK;
}

bool WaitFor(int handle, short events, int timeoutMs)
{
    pollfd entry{handle, events, 0};
    int result;
    do
        result = ::poll(&entry, 1, timeoutMs);
    while (result < 0 && errno == EINTR);
    return result > 0;
}

} // namespace

std::string sSocketAddress::ToString() const
{
    return std::to_string((mHost >> 24) & 0xFF) + "." + std::to_string((mHost >> 16) & 0xFF) + "." +
           std::to_string((mHost >> 8) & 0xFF) + "." + std::to_string(mHost & 0xFF) + ":" + std::to_string(mPort);
}

bool ParseSocketHost(std::string_view text, uint32_t& host)
{
    if (text.empty() || text == "*")
    {
        host = 0;
        return true;
    }
    if (text == "localhost")
    {
        host = sSocketAddress::kLoopback;
        return true;
    }
    uint32_t value = 0;
    int parts = 0;
    size_t i = 0;
    while (parts < 4)
    {
        uint32_t part = 0;
        size_t digits = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 4)
        {
            part = part * 10 + static_cast<uint32_t>(text[i] - '0');
            ++i;
            ++digits;
        }
        if (digits == 0 || digits > 3 || part > 255)
            return false;
        value = (value << 8) | part;
        ++parts;
        if (parts < 4)
        {
            if (i >= text.size() || text[i] != '.')
                return false;
            ++i;
        }
    }
    if (i != text.size())
        return false;
    host = value;
    return true;
}

cSocket::~cSocket()
{
    Close();
}

cSocket::cSocket(cSocket&& other) noexcept : mHandle(other.mHandle)
{
    other.mHandle = -1;
}

cSocket& cSocket::operator=(cSocket&& other) noexcept
{
    if (this != &other)
    {
        Close();
        mHandle = other.mHandle;
        other.mHandle = -1;
    }
    return *this;
}

bool cSocket::Open(eKind kind)
{
    Close();
    mHandle = ::socket(AF_INET, (kind == eKind::Stream ? SOCK_STREAM : SOCK_DGRAM) | SOCK_CLOEXEC, 0);
    return mHandle >= 0;
}

void cSocket::Close()
{
    if (mHandle >= 0)
        ::close(mHandle);
    mHandle = -1;
}

bool cSocket::SetBlocking(bool blocking)
{
    int flags = ::fcntl(mHandle, F_GETFL, 0);
    if (flags < 0)
        return false;
    flags = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
    return ::fcntl(mHandle, F_SETFL, flags) == 0;
}

bool cSocket::Bind(const sSocketAddress& address)
{
    int yes = 1;
    ::setsockopt(mHandle, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in system = ToSystem(address);
    return ::bind(mHandle, reinterpret_cast<const sockaddr*>(&system), sizeof system) == 0;
}

bool cSocket::BindExclusive(const sSocketAddress& address)
{
    sockaddr_in system = ToSystem(address);
    return ::bind(mHandle, reinterpret_cast<const sockaddr*>(&system), sizeof system) == 0;
}

bool cSocket::SetBroadcast(bool on)
{
    int value = on ? 1 : 0;
    return ::setsockopt(mHandle, SOL_SOCKET, SO_BROADCAST, &value, sizeof value) == 0;
}

bool cSocket::Listen(int backlog)
{
    return ::listen(mHandle, backlog) == 0;
}

cSocket cSocket::Accept(sSocketAddress* peer)
{
    sockaddr_in system{};
    socklen_t length = sizeof system;
    int handle = ::accept4(mHandle, reinterpret_cast<sockaddr*>(&system), &length, SOCK_CLOEXEC);
    if (handle < 0)
        return cSocket();
    if (peer)
        *peer = FromSystem(system);
    return cSocket(handle);
}

bool cSocket::Connect(const sSocketAddress& address)
{
    sockaddr_in system = ToSystem(address);
    int result;
    do
        result = ::connect(mHandle, reinterpret_cast<const sockaddr*>(&system), sizeof system);
    while (result < 0 && errno == EINTR);
    return result == 0 || errno == EINPROGRESS;
}

sSocketAddress cSocket::LocalAddress() const
{
    sockaddr_in system{};
    socklen_t length = sizeof system;
    if (::getsockname(mHandle, reinterpret_cast<sockaddr*>(&system), &length) != 0)
        return {};
    return FromSystem(system);
}

cSocket::eIo cSocket::Send(const void* data, size_t size, size_t& sent)
{
    sent = 0;
    ssize_t n;
    do
        n = ::send(mHandle, data, size, MSG_NOSIGNAL);
    while (n < 0 && errno == EINTR);
    if (n < 0)
        return WouldBlock(errno) ? eIo::WouldBlock : eIo::Failed;
    sent = static_cast<size_t>(n);
    return eIo::Done;
}

cSocket::eIo cSocket::SendAll(const void* data, size_t size, int timeoutMs)
{
    const char* p = static_cast<const char*>(data);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (size > 0)
    {
        size_t sent = 0;
        eIo result = Send(p, size, sent);
        if (result == eIo::Failed)
            return result;
        p += sent;
        size -= sent;
        if (size == 0)
            break;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !WaitFor(mHandle, POLLOUT, static_cast<int>(left.count())))
            return eIo::Failed;
    }
    return eIo::Done;
}

cSocket::eIo cSocket::Receive(void* data, size_t size, size_t& received)
{
    received = 0;
    ssize_t n;
    do
        n = ::recv(mHandle, data, size, 0);
    while (n < 0 && errno == EINTR);
    if (n < 0)
        return WouldBlock(errno) ? eIo::WouldBlock : eIo::Failed;
    if (n == 0 && size > 0)
        return eIo::Closed;
    received = static_cast<size_t>(n);
    return eIo::Done;
}

cSocket::eIo cSocket::SendTo(const void* data, size_t size, const sSocketAddress& to)
{
    sockaddr_in system = ToSystem(to);
    ssize_t n;
    do
        n = ::sendto(mHandle, data, size, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&system), sizeof system);
    while (n < 0 && errno == EINTR);
    if (n < 0)
        return WouldBlock(errno) ? eIo::WouldBlock : eIo::Failed;
    return eIo::Done;
}

cSocket::eIo cSocket::ReceiveFrom(void* data, size_t size, size_t& received, sSocketAddress& from)
{
    received = 0;
    sockaddr_in system{};
    socklen_t length = sizeof system;
    ssize_t n;
    do
        n = ::recvfrom(mHandle, data, size, 0, reinterpret_cast<sockaddr*>(&system), &length);
    while (n < 0 && errno == EINTR);
    if (n < 0)
    {
        if (errno == ECONNREFUSED || errno == EHOSTUNREACH || errno == ENETUNREACH)
            return eIo::Refused;
        return WouldBlock(errno) ? eIo::WouldBlock : eIo::Failed;
    }
    received = static_cast<size_t>(n);
    from = FromSystem(system);
    return eIo::Done;
}

std::vector<sNetInterface> ListNetInterfaces()
{
    std::vector<sNetInterface> list;
    ifaddrs* all = nullptr;
    if (::getifaddrs(&all) != 0)
        return list;
    for (const ifaddrs* entry = all; entry; entry = entry->ifa_next)
    {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET)
            continue;
        sNetInterface item;
        item.mAddress = ntohl(reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr);
        if (entry->ifa_netmask)
            item.mNetmask = ntohl(reinterpret_cast<const sockaddr_in*>(entry->ifa_netmask)->sin_addr.s_addr);
        item.mUp = (entry->ifa_flags & IFF_UP) != 0;
        item.mLoopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
        list.push_back(item);
    }
    ::freeifaddrs(all);
    return list;
}

namespace
{
/// "invalid" and the names under it never exist: the system's resolver would still ask a name server.
bool IsReservedInvalidName(std::string name)
{
    if (!name.empty() && name.back() == '.')
        name.pop_back();
    for (char& c : name)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    constexpr const char* kDomain = ".invalid";
    const size_t n = std::strlen(kDomain);
    return name == kDomain + 1 || (name.size() > n && name.compare(name.size() - n, n, kDomain) == 0);
}
} // namespace

bool ResolveHostName(const std::string& name, uint32_t& host)
{
    if (name.empty() || IsReservedInvalidName(name))
        return false;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || !found)
        return false;
    host = ntohl(reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
    ::freeaddrinfo(found);
    return true;
}

std::string HostName()
{
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return {};
    return name;
}

void cSocket::ShutdownSend()
{
    if (mHandle >= 0)
        ::shutdown(mHandle, SHUT_WR);
}

bool cSocket::WaitReadable(int timeoutMs) const
{
    return mHandle >= 0 && WaitFor(mHandle, POLLIN, timeoutMs);
}

} // namespace Platform
