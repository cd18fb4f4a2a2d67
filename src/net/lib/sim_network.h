#pragma once

// A simulated network of machines in one process. Every machine is an INetSystem of its own; datagrams
// travel through the network's queue and arrive when the clock, which the test drives, reaches their
// delivery time. Loss, delay, reordering and address translation are per machine, in both directions.

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "net/lib/net_system.h"

namespace Net
{
class cSimNetwork;

enum class eSimNat : uint8_t
{
    None,
    Cone,    ///< Outside senders reach a socket only after it has sent to them (60 s)
    Blocked, ///< Only the service's address reaches the socket
};

struct sSimLink
{
    int32_t mLossPercent = 0; ///< Of each datagram, each way
    int32_t mDelayMs = 0;     ///< Added each way
    int32_t mJitterMs = 0;    ///< Random extra delay, which reorders datagrams
};

class cSimMachine final : public INetSystem
{
public:
    cSimMachine(cSimNetwork& network, uint32_t ip, uint32_t netmask);
    ~cSimMachine() override;

    void SetLink(const sSimLink& link) { mLink = link; }
    const sSimLink& Link() const { return mLink; }
    /// Puts the machine behind a translator whose outside address is outerIp; server is the one address
    /// that a blocked translator lets in.
    void SetNat(eSimNat nat, uint32_t outerIp, const sEndpoint& server = {});
    uint32_t Ip() const { return mIp; }
    uint32_t OuterIp() const { return mNat == eSimNat::None ? mIp : mOuterIp; }
    /// Whether this machine has a socket at ip and port (a sender's view, before translation).
    sEndpoint OuterEndpoint(uint16_t port) const;

    int OpenDatagram(uint32_t ip, uint16_t port, bool broadcast) override;
    void Close(int socket) override;
    bool SendTo(int socket, const void* data, int32_t size, const sEndpoint& to) override;
    eReceive ReceiveFrom(int socket, void* data, int32_t capacity, int32_t& size, sEndpoint& from) override;
    std::vector<sInterface> Interfaces() override;
    uint64_t Milliseconds() override;

private:
    friend class cSimNetwork;
    struct sDatagram
    {
        std::vector<uint8_t> mBytes;
        sEndpoint mFrom;
    };
    struct sSocket
    {
        int mId = 0;
        uint16_t mPort = 0;
        uint16_t mOuterPort = 0;
        bool mBroadcast = false;
        std::deque<sDatagram> mQueue;
        std::vector<std::pair<sEndpoint, uint64_t>> mSentTo; ///< Translator's table: where, when
    };
    sSocket* Find(int id);
    sSocket* FindByOuterPort(uint16_t port);
    bool Admits(sSocket& socket, const sEndpoint& from) const;
    void Deliver(uint16_t outerPort, const sEndpoint& from, std::vector<uint8_t>&& bytes, bool broadcast);

    cSimNetwork& mNetwork;
    uint32_t mIp;
    uint32_t mNetmask;
    sSimLink mLink;
    eSimNat mNat = eSimNat::None;
    uint32_t mOuterIp = 0;
    sEndpoint mServer;
    std::vector<sSocket> mSockets;
    int mNextId = 1;
};

class cSimNetwork
{
public:
    explicit cSimNetwork(uint32_t seed = 1);

    uint64_t Now() const { return mNow; }
    /// Moves the clock on and delivers everything due.
    void Advance(uint64_t ms);
    int32_t InFlight() const { return static_cast<int32_t>(mFlight.size()); }

private:
    friend class cSimMachine;
    struct sFlight
    {
        uint64_t mDue = 0;
        uint64_t mOrder = 0;
        uint32_t mToIp = 0; ///< Outer address
        uint16_t mToPort = 0;
        bool mBroadcast = false;
        sEndpoint mFrom;
        std::vector<uint8_t> mBytes;
    };
    void Send(cSimMachine& from, const sEndpoint& source, const sEndpoint& to, const void* data, int32_t size);
    void DeliverDue();
    uint32_t Random();
    bool Drops(const cSimMachine& machine);

    uint64_t mNow = 0;
    uint64_t mOrder = 0;
    uint32_t mRandom;
    std::vector<cSimMachine*> mMachines;
    std::vector<sFlight> mFlight;
};
} // namespace Net
