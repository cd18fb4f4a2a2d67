#pragma once

// The network library's core: the game socket and the broadcast socket, the network clock, and 33 message
// slots through which every received message reaches at most one receiver. Everything is polled on the
// main thread; sockets never block.

#include <cstdint>

#include "core/signals.h"
#include "net/lib/addr.h"
#include "net/lib/packet.h"

namespace Net
{
struct sEndpoint;

/// Message ids of the game's protocol.
enum eMessageId : int32_t
{
    kJoinRefused = 0,
    kSessionQuery = 2,
    kSessionReply = 3,
    kJoinRequest = 4,
    kJoinOk = 5,
    kJoinData = 6,
    kJoinFull = 7,
    kClientTick = 8,
    kHostTick = 9,
    kJoinBanned = 11,
    kDoReq = 13,
    kDoData = 14,
    kGoAway = 15,
    kHostLeaving = 16,
    kRaceState = 24,
    kChat = 25,
    kRaceProgress = 26,
    kDefaultSlot = 32,
    kNoMessage = 33, ///< Marks a peer dying without sending anything
};

constexpr int32_t kDatagramSize = 16384;
constexpr int32_t kMaxMessage = kDatagramSize - 2;
constexpr int32_t kMaxMessagesPerDatagram = 9;
/// Datagrams read from one socket in one poll; the rest wait for the next.
constexpr int32_t kMaxDatagramsPerPoll = 512;

using cMessageSignal = Signals::cSignal3<bool*, cAddr*, cInputPacket*>;

/// The 4-byte header of a voice record.
struct cVoicePacketHeader
{
    uint32_t mWord = 0;
};
using cVoiceSignal = Signals::cSignal4<int*, cAddr*, unsigned char*, cVoicePacketHeader*>;

/// Receives the datagrams of the matchmaking service that arrive on the game socket (those beginning
/// FE FD or FD FC), whole, with their sender.
class IServiceInput
{
public:
    virtual ~IServiceInput() = default;
    virtual void OnServiceDatagram(const uint8_t* data, int32_t size, const sEndpoint& from) = 0;
};

class cNetCore
{
public:
    /// gameId is kept in 8 bytes. The bind ip (network order, 0 any) serves both sockets.
    cNetCore(const char* gameId, uint16_t gamePort, uint16_t broadcastPort, uint32_t bindIp = 0);
    virtual ~cNetCore();
    cNetCore(const cNetCore&) = delete;
    cNetCore& operator=(const cNetCore&) = delete;

    /// The current core. A process holds one; in-process tests of several machines make each current in
    /// turn.
    static cNetCore* Get() { return gCurrent; }
    void MakeCurrent() { gCurrent = this; }

    cMessageSignal* RegisterMessageId(int32_t id);
    bool UnregisterMessageId(int32_t id);
    cVoiceSignal& VoiceSignal() { return mVoice; }
    void SetServiceInput(IServiceInput* input) { mServiceInput = input; }

    /// The socket's handle, opening it when needed; -1 when it cannot be opened.
    int OpenSocket(bool broadcast);
    /// The game socket could not be opened at its last try (the port is in use, or the address is not
    /// this machine's): sessions cannot be created, found or joined.
    bool GameSocketFailed();
    virtual bool Poll(bool discard);

    void AdvanceClock(int32_t ticks) { mClock += ticks; }
    void AdvanceClockSeconds(float seconds);
    int32_t Clock() const { return mClock; }

    uint16_t GamePort() const { return mGamePort; }
    uint16_t BroadcastPort() const { return mBroadcastPort; }
    uint32_t BindIp() const { return mBindIp; }
    const char* GameId() const { return mGameId; }
    uint32_t PublicAddress() const { return mPublicAddress; }
    void SetPublicAddress(uint32_t ip) { mPublicAddress = ip; }

    /// Parses one received datagram and delivers its messages and voice records.
    void ParseDatagram(uint8_t* datagram, int32_t size, cAddr& sender);
    void Dispatch(int32_t id, bool* handled, cAddr* sender, cInputPacket* message);
    void DispatchVoice(int* consumed, cAddr* sender, unsigned char* frames, cVoicePacketHeader* header);

    /// Sends a whole datagram: to the broadcast address on the game port when destination is null or the
    /// broadcast ip, else to the destination's address.
    bool SendDatagram(cWireOutputPacket& packet, const cAddr* destination);
    bool SendDatagramTo(cWireOutputPacket& packet, uint32_t ip, uint32_t port);
    /// Raw bytes from the game socket (the matchmaking kit's datagrams).
    bool SendRaw(const void* data, int32_t size, uint32_t ip, uint32_t port);

private:
    struct sSlot
    {
        cMessageSignal mSignal{1};
        bool mClaimed = false;
    };
    bool DrainSocket(bool broadcast, bool discard);

    static inline cNetCore* gCurrent = nullptr;

    sSlot mSlots[33];
    cVoiceSignal mVoice{1};
    uint16_t mGamePort;
    uint16_t mBroadcastPort;
    int mGameSocket = -1;
    int mBroadcastSocket = -1;
    bool mGameSocketFailed = false;
    int32_t mClock = 0;
    char mGameId[8] = {};
    uint32_t mPublicAddress = 0;
    uint32_t mBindIp = 0;
    IServiceInput* mServiceInput = nullptr;
    cSizedWireInputPacket<kDatagramSize> mReceive;
};

/// Sends a one-message datagram six times; nothing for kNoMessage.
void SendRepeated(int32_t id, const cAddr& to);
/// Sends a one-message datagram once.
void SendOnce(int32_t id, const cAddr& to);

/// One remote machine as the transport sees it: its address and the datagram its messages are batched
/// into, sent once per network update.
class cPacketPeer
{
public:
    cPacketPeer();
    virtual ~cPacketPeer() = default;

    /// Bytes appended, 0 when dropped (too long for any datagram, or overflowed while written).
    int32_t AppendMessage(cOutputPacket& message);
    void FlushDatagram();
    bool HasPending() const { return mDatagram.Length() > 0; }
    bool VoicePending() const { return mVoicePending > 0; }
    void AppendVoiceFrame(uint32_t header, const uint8_t* frame, int32_t frameSize);
    void Reset();
    void SetVoiceFrameSize(int32_t size) { mFrameSize = size; }

    cAddr& Address() { return mAddress; }
    const cAddr& Address() const { return mAddress; }
    const cSizedWireOutputPacket<kDatagramSize>& Datagram() const { return mDatagram; }

private:
    void ResizeStaging(int32_t frameSize);

    cAddr mAddress;
    cSizedWireOutputPacket<kDatagramSize> mDatagram;
    int32_t mLastOffset = 0;
    int32_t mStored[8] = {};
    int32_t mStoredCount = 0;
    int32_t mFrameSize = 0;
    std::unique_ptr<uint8_t[]> mStaging;
    int32_t mStagingSize = 0;
    int32_t mBytesStaged = 0;
    int32_t mFramesStaged = 0;
    int32_t mRecordOffset = 0; ///< Where the header of the record being filled lies in the staging buffer
    int32_t mVoicePending = 0;
};
} // namespace Net
