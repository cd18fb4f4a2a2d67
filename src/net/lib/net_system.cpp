#include "net/lib/net_system.h"

#include <chrono>
#include <map>
#include <memory>

#include "platform/socket/socket.h"

namespace Net
{
namespace
{
class cRealSystem final : public INetSystem
{
public:
    int OpenDatagram(uint32_t ip, uint16_t port, bool broadcast) override
    {
        Platform::cSocket socket;
        if (!socket.Open(Platform::cSocket::eKind::Datagram))
            return -1;
        if (broadcast && !socket.SetBroadcast(true))
            return -1;
        if (!socket.BindExclusive({IpToHost(ip), port}) || !socket.SetBlocking(false))
            return -1;
        const int id = mNext++;
        mSockets[id] = std::make_unique<Platform::cSocket>(std::move(socket));
        return id;
    }
    void Close(int socket) override { mSockets.erase(socket); }
    bool SendTo(int socket, const void* data, int32_t size, const sEndpoint& to) override
    {
        Platform::cSocket* s = Find(socket);
        return s && size >= 0 &&
               s->SendTo(data, static_cast<size_t>(size), {IpToHost(to.mIp), to.mPort}) == Platform::cSocket::eIo::Done;
    }
    eReceive ReceiveFrom(int socket, void* data, int32_t capacity, int32_t& size, sEndpoint& from) override
    {
        size = 0;
        Platform::cSocket* s = Find(socket);
        if (!s || capacity < 0)
            return eReceive::Failed;
        size_t received = 0;
        Platform::sSocketAddress address;
        switch (s->ReceiveFrom(data, static_cast<size_t>(capacity), received, address))
        {
        case Platform::cSocket::eIo::Done:
            size = static_cast<int32_t>(received);
            from = {IpFromHost(address.mHost), address.mPort};
            return eReceive::Got;
        case Platform::cSocket::eIo::WouldBlock: return eReceive::Empty;
        case Platform::cSocket::eIo::Refused: return eReceive::Skipped;
        default: return eReceive::Failed;
        }
    }
    std::vector<sInterface> Interfaces() override
    {
        std::vector<sInterface> list;
        for (const Platform::sNetInterface& item : Platform::ListNetInterfaces())
            if (item.mUp)
                list.push_back({IpFromHost(item.mAddress), IpFromHost(item.mNetmask)});
        return list;
    }
    uint64_t Milliseconds() override
    {
        using namespace std::chrono;
        return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }

private:
    Platform::cSocket* Find(int socket)
    {
        auto it = mSockets.find(socket);
        return it == mSockets.end() ? nullptr : it->second.get();
    }
    std::map<int, std::unique_ptr<Platform::cSocket>> mSockets;
    int mNext = 1;
};

INetSystem* gInstalled = nullptr;
} // namespace

INetSystem& System()
{
    static cRealSystem real;
    return gInstalled ? *gInstalled : real;
}

void SetSystem(INetSystem* system)
{
    gInstalled = system;
}
} // namespace Net
