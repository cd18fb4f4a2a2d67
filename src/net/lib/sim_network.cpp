#include "net/lib/sim_network.h"

#include <algorithm>
#include <cstring>

namespace Net
{
namespace
{
constexpr uint64_t kNatMemoryMs = 60000;
constexpr uint16_t kNatPortOffset = 7000;
} // namespace

cSimMachine::cSimMachine(cSimNetwork& network, uint32_t ip, uint32_t netmask)
    : mNetwork(network), mIp(ip), mNetmask(netmask)
{
    mNetwork.mMachines.push_back(this);
}

cSimMachine::~cSimMachine()
{
    auto& list = mNetwork.mMachines;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void cSimMachine::SetNat(eSimNat nat, uint32_t outerIp, const sEndpoint& server)
{
    mNat = nat;
    mOuterIp = outerIp;
    mServer = server;
}

sEndpoint cSimMachine::OuterEndpoint(uint16_t port) const
{
    for (const sSocket& s : mSockets)
        if (s.mPort == port)
            return {OuterIp(), s.mOuterPort};
    return {OuterIp(), port};
}

int cSimMachine::OpenDatagram(uint32_t ip, uint16_t port, bool broadcast)
{
    if (ip != 0 && ip != mIp)
        return -1;
    for (const sSocket& s : mSockets)
        if (s.mPort == port)
            return -1;
    sSocket socket;
    socket.mId = mNextId++;
    socket.mPort = port;
    socket.mOuterPort = mNat == eSimNat::None ? port : static_cast<uint16_t>(port + kNatPortOffset);
    socket.mBroadcast = broadcast;
    mSockets.push_back(std::move(socket));
    return mSockets.back().mId;
}

void cSimMachine::Close(int socket)
{
    mSockets.erase(std::remove_if(mSockets.begin(), mSockets.end(), [&](const sSocket& s) { return s.mId == socket; }),
                   mSockets.end());
}

cSimMachine::sSocket* cSimMachine::Find(int id)
{
    for (sSocket& s : mSockets)
        if (s.mId == id)
            return &s;
    return nullptr;
}

cSimMachine::sSocket* cSimMachine::FindByOuterPort(uint16_t port)
{
    for (sSocket& s : mSockets)
        if (s.mOuterPort == port)
            return &s;
    return nullptr;
}

bool cSimMachine::SendTo(int id, const void* data, int32_t size, const sEndpoint& to)
{
    sSocket* socket = Find(id);
    if (!socket || size < 0)
        return false;
    if (to.mIp == kBroadcastIp && !socket->mBroadcast)
        return false;
    if (mNat != eSimNat::None)
    {
        auto it = std::find_if(socket->mSentTo.begin(), socket->mSentTo.end(),
                               [&](const auto& entry) { return entry.first == to; });
        if (it == socket->mSentTo.end())
            socket->mSentTo.emplace_back(to, mNetwork.Now());
        else
            it->second = mNetwork.Now();
    }
    mNetwork.Send(*this, {OuterIp(), socket->mOuterPort}, to, data, size);
    return true;
}

bool cSimMachine::Admits(sSocket& socket, const sEndpoint& from) const
{
    if (mNat == eSimNat::None)
        return true;
    if (mNat == eSimNat::Blocked)
        return from == mServer;
    for (const auto& entry : socket.mSentTo)
        if (entry.first == from && mNetwork.Now() - entry.second <= kNatMemoryMs)
            return true;
    return false;
}

void cSimMachine::Deliver(uint16_t outerPort, const sEndpoint& from, std::vector<uint8_t>&& bytes, bool broadcast)
{
    sSocket* socket = FindByOuterPort(outerPort);
    if (!socket || (broadcast && mNat != eSimNat::None) || (!broadcast && !Admits(*socket, from)))
        return;
    socket->mQueue.push_back({std::move(bytes), from});
}

eReceive cSimMachine::ReceiveFrom(int id, void* data, int32_t capacity, int32_t& size, sEndpoint& from)
{
    size = 0;
    sSocket* socket = Find(id);
    if (!socket)
        return eReceive::Failed;
    if (socket->mQueue.empty())
        return eReceive::Empty;
    sDatagram& datagram = socket->mQueue.front();
    size = std::min<int32_t>(capacity, static_cast<int32_t>(datagram.mBytes.size()));
    if (size > 0)
        std::memcpy(data, datagram.mBytes.data(), static_cast<size_t>(size));
    from = datagram.mFrom;
    socket->mQueue.pop_front();
    return eReceive::Got;
}

std::vector<sInterface> cSimMachine::Interfaces()
{
    return {{MakeIp(127, 0, 0, 1), MakeIp(255, 0, 0, 0)}, {mIp, mNetmask}};
}

uint64_t cSimMachine::Milliseconds()
{
    return mNetwork.Now();
}

cSimNetwork::cSimNetwork(uint32_t seed) : mRandom(seed ? seed : 1) {}

uint32_t cSimNetwork::Random()
{
    // xorshift: the same seed gives the same losses and delays on every run.
    mRandom ^= mRandom << 13;
    mRandom ^= mRandom >> 17;
    mRandom ^= mRandom << 5;
    return mRandom;
}

bool cSimNetwork::Drops(const cSimMachine& machine)
{
    return machine.mLink.mLossPercent > 0 && static_cast<int32_t>(Random() % 100) < machine.mLink.mLossPercent;
}

void cSimNetwork::Send(cSimMachine& from, const sEndpoint& source, const sEndpoint& to, const void* data, int32_t size)
{
    if (Drops(from))
        return;
    sFlight flight;
    flight.mDue = mNow + static_cast<uint64_t>(from.mLink.mDelayMs);
    if (from.mLink.mJitterMs > 0)
        flight.mDue += Random() % static_cast<uint32_t>(from.mLink.mJitterMs + 1);
    flight.mOrder = mOrder++;
    flight.mToIp = to.mIp;
    flight.mToPort = to.mPort;
    flight.mBroadcast = to.mIp == kBroadcastIp;
    flight.mFrom = source;
    flight.mBytes.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    mFlight.push_back(std::move(flight));
    DeliverDue();
}

void cSimNetwork::Advance(uint64_t ms)
{
    mNow += ms;
    DeliverDue();
}

void cSimNetwork::DeliverDue()
{
    std::vector<sFlight> due;
    for (size_t i = 0; i < mFlight.size();)
    {
        if (mFlight[i].mDue <= mNow)
        {
            due.push_back(std::move(mFlight[i]));
            mFlight[i] = std::move(mFlight.back());
            mFlight.pop_back();
        }
        else
            ++i;
    }
    std::stable_sort(due.begin(), due.end(), [](const sFlight& a, const sFlight& b) {
        return a.mDue != b.mDue ? a.mDue < b.mDue : a.mOrder < b.mOrder;
    });
    for (sFlight& flight : due)
    {
        for (cSimMachine* machine : mMachines)
        {
            const bool reaches = flight.mBroadcast ? machine->mNat == eSimNat::None && machine->mIp != flight.mFrom.mIp
                                                   : machine->OuterIp() == flight.mToIp;
            if (!reaches)
                continue;
            // The receiving side's link loses and delays too; its delay was added at the sender's.
            if (Drops(*machine))
                continue;
            std::vector<uint8_t> copy = flight.mBytes;
            machine->Deliver(flight.mToPort, flight.mFrom, std::move(copy), flight.mBroadcast);
            if (!flight.mBroadcast)
                break;
        }
    }
}
} // namespace Net
