#pragma once

// A session: one host and up to 15 clients, each machine carrying up to 4 local players. Every machine of
// the session, this one included, is a session peer: a host object that the host replicates to every
// client, and a packet peer with an address and a pending datagram. Peers live in the 16 slots of a peer
// allocator, and a slot number names the same machine on every machine.

#include <cstdint>
#include <memory>

#include "core/string_base.h"
#include "net/lib/distributed_object.h"
#include "net/lib/net_core.h"
#include "net/lib/task.h"

namespace Net
{
class cSession;
class cSessionPeer;

constexpr int32_t kMaxLocalPlayers = 4;
constexpr int32_t kMaxPeers = 16;

/// The next network id: a counter of 14 bits that skips 0, times 4.
uint16_t NextNetId();

class cPlayer
{
public:
    cPlayer() { Reset(); }
    virtual ~cPlayer() = default;
    virtual void Reset();
    virtual void SetLocalIndex(int32_t) {}

    uint16_t mId = 0; ///< The peer's network id with the local index in bits 0-1
    Core::cFixedString<64> mName;
    uint32_t mUid = 0;
    bool mVoiceOk = true;
    bool mVoiceBanned = false;
    bool mGuest = false;
};

enum ePeerStatus : int32_t
{
    kPeerNeg = 0, ///< An address still needs NAT negotiation
    kPeerUnk = 1, ///< Known to the host, not yet in
    kPeerIn = 2,
    kPeerDy = 3, ///< Dying: dropped at the next update
    kPeerDed = 4,
};
const char* PeerStatusName(int32_t status);

/// Tells the game about the players of the peers.
class ISessionListener
{
public:
    virtual ~ISessionListener() = default;
    virtual void OnPlayerPresent(const cPlayer& player, bool voice) = 0;
    virtual void OnPlayerLeft(const cPlayer& player) = 0;
    virtual void OnSessionReset() = 0;
    /// A player was muted or unmuted for a local player.
    virtual void OnPlayerMuted(int32_t, uint16_t, bool) {}
};

/// A machine's local player as the session brings it.
struct sLocalPlayer
{
    uint32_t mUid = 0;
    int32_t mLocalIndex = 0;
    bool mGuest = false;
    char mName[64] = {};
};

class cSessionPeer : public cDO, public cPacketPeer
{
public:
    static constexpr int32_t kObjectSize = 16384;
    static constexpr uint32_t kTimerStart = 3600;

    /// players: the four player records, owned by the derived peer.
    explicit cSessionPeer(cPlayer* const (&players)[kMaxLocalPlayers]);

    void Reset() override;
    /// The peer update, on clients.
    bool Read(cInputPacket& packet) override;
    bool Write(cOutputPacket& packet) override;

    virtual void Clear();
    virtual void OnBecameLocal() {}
    virtual void OnRemoved() {}
    virtual void ReadJoinAccept(cInputPacket&) {}
    virtual void WriteJoinAccept(cOutputPacket&) {}
    /// The players block of JOIN_DATA; false when the block is malformed (nothing changes then).
    virtual bool ReadJoinRequest(cInputPacket& packet);
    virtual void WriteJoinRequest(cOutputPacket& packet);

    void SetNetId(uint16_t id);
    void MarkDying(int32_t messageId);
    /// The two flag bytes of the players block.
    void WritePlayerFlags(cOutputPacketBase& packet) const;
    /// Reads the two flag bytes and assigns local indexes; changed tells whether anything differs.
    bool ReadPlayerFlags(cInputPacketBase& packet, bool& changed);

    int32_t mStatus = kPeerDed;
    uint32_t mTickTimer = kTimerStart;
    uint32_t mReportTimer = kTimerStart;
    uint32_t mFlushTimer = kTimerStart;
    uint32_t mIdle = 0;
    int32_t mSlotIndex = 0xFFFF;
    uint16_t mNetId = 0;
    int32_t mPlayerCount = 0;
    int32_t mFriendPlayers = 0;
    cPlayer* mPlayers[kMaxLocalPlayers];
    cSession* mSession = nullptr;
    sDOPeerState mDO;
    uint8_t mMachineId[6] = {};

    /// NAT report of internet sessions.
    struct sReachEntry
    {
        uint16_t mPeerId = 0;
        int32_t mFailures = 0;
    };
    bool mNegotiating = false;
    sReachEntry mUnreached[64];
    int32_t mUnreachedCount = 0;
    sReachEntry mReached[64];
    int32_t mReachedCount = 0;

private:
    bool ReadPlayers(cInputPacket& packet, int32_t count, bool& changed);
};

class cPeerAllocator
{
public:
    virtual ~cPeerAllocator() = default;
    virtual cSessionPeer* Allocate(int32_t slot) = 0;
    virtual cSessionPeer* AllocateAny(int32_t& slot) = 0;
    virtual void Free(cSessionPeer* peer) = 0;
    virtual void RewindCursor() = 0;
    virtual void AdvanceCursor() = 0;
    virtual cSessionPeer* CursorPeer(bool& used) = 0;
    virtual cSessionPeer* AllocateAtCursor() = 0;
    /// The peer of a slot whether used or not; null past the slots.
    virtual cSessionPeer* SlotPeer(int32_t slot) = 0;
    int32_t UsedCount() const { return mUsed; }

protected:
    int32_t mUsed = 0;
};

/// A fixed pool of N peers of type T, each constructed once.
template <typename T, int32_t N>
class cTPeerAllocator final : public cPeerAllocator
{
public:
    cTPeerAllocator()
    {
        for (auto& slot : mSlots)
        {
            slot.mPeer = std::make_unique<T>();
            slot.mPeer->Clear();
        }
    }
    cSessionPeer* Allocate(int32_t slot) override
    {
        if (slot < 0 || slot >= N || mSlots[slot].mUsed)
            return nullptr;
        mSlots[slot].mUsed = true;
        ++mUsed;
        return mSlots[slot].mPeer.get();
    }
    cSessionPeer* AllocateAny(int32_t& slot) override
    {
        for (int32_t i = 0; i < N; ++i)
            if (!mSlots[i].mUsed)
            {
                slot = i;
                return Allocate(i);
            }
        return nullptr;
    }
    void Free(cSessionPeer* peer) override
    {
        for (auto& slot : mSlots)
            if (slot.mPeer.get() == peer && slot.mUsed)
            {
                slot.mUsed = false;
                --mUsed;
            }
    }
    void RewindCursor() override { mCursor = 0; }
    void AdvanceCursor() override { ++mCursor; }
    cSessionPeer* CursorPeer(bool& used) override
    {
        if (mCursor < 0 || mCursor >= N)
            return nullptr;
        used = mSlots[mCursor].mUsed;
        return mSlots[mCursor].mPeer.get();
    }
    cSessionPeer* AllocateAtCursor() override { return Allocate(mCursor); }
    cSessionPeer* SlotPeer(int32_t slot) override { return slot >= 0 && slot < N ? mSlots[slot].mPeer.get() : nullptr; }
    T& Peer(int32_t slot) { return *mSlots[slot].mPeer; }

private:
    struct sSlot
    {
        std::unique_ptr<T> mPeer;
        bool mUsed = false;
    };
    sSlot mSlots[N];
    int32_t mCursor = 0;
};

/// Flags of AddPeer.
enum eAddPeer : uint32_t
{
    kAddHost = 1,
    kAddMe = 2,
    kAddNotify = 4,
    kAddNegotiate = 8,
};

/// Flags of Start, Leave and Reset.
enum eSessionFlags : uint32_t
{
    kStartHost = 1,
    kResetSession = 2,
    kStartNegotiate = 4,
    kAllFlags = 0xFFFFFFFFu,
};

class cSession : public cTaskManager
{
public:
    static constexpr int32_t kBanCapacity = 100;
    static constexpr int32_t kDepartedCapacity = 10;

    cSession(cPeerAllocator& allocator, int32_t peerCapacity, int32_t taskCapacity);
    ~cSession() override;

    void AddTask(std::unique_ptr<cTask> task) override;
    void RemoveTask(cTask* task) override;
    virtual void Reset(uint32_t flags);
    virtual void Leave(uint32_t flags);
    /// False when another session still holds peers of the allocator.
    virtual bool Start(uint32_t flags, int32_t localPlayers);
    virtual int32_t FreeSlots(int32_t* usedPublic, int32_t* freePublic, int32_t* usedFriend, int32_t* freeFriend);

    bool AddPeer(cSessionPeer* peer, uint32_t flags);
    bool RemovePeer(cSessionPeer* peer);
    cSessionPeer* FindPeerByAddress(const cAddr& address) const;
    cSessionPeer* FindPeerByAddress(uint32_t ip, uint32_t port) const;
    cSessionPeer* FindPeer(uint16_t id) const;
    const char* PlayerName(int32_t index) const;
    void SetLocalPlayers(const sLocalPlayer* begin, const sLocalPlayer* end);
    void Ban(const cSessionPeer& peer);
    bool IsBanned(const uint8_t (&id)[6]) const;
    const cAddr& OwnAddress() const;
    const uint8_t (&MachineId() const)[6];
    int32_t CountJoinedPeers() const;
    void SetHostAddress(const cAddr& address);
    /// A failed task of this session, if any.
    bool AnyTaskFailed() { return FirstError() != nullptr; }

    bool mActive = false;
    bool mHost = false;
    int32_t mLocalPlayerCount = 0;
    cAddr mOwnAddress;
    uint8_t mMachineId[6] = {};
    sLocalPlayer mLocalPlayers[kMaxLocalPlayers];
    Core::cFixedString<64> mSessionName;
    Core::cFixedString<64> mGameModeName;
    int32_t mJoinable = 1;
    int32_t mMaxPlayers = kMaxPeers;
    int32_t mFriendSlots = 0;
    int32_t mFriendSlotsUsed = 0;
    uint8_t mFriendFlag = 0;
    cSessionPeer* mLocalPeer = nullptr;
    cSessionPeer* mHostPeer = nullptr;
    cPeerAllocator& mAllocator;
    int32_t mPeerCapacity;
    int32_t mPeerCount = 0;
    cSessionPeer* mPeers[kMaxPeers] = {};
    uint8_t mBans[kBanCapacity][6] = {};
    int32_t mBanCount = 0;
    cPlayer mDeparted[kDepartedCapacity];
    int32_t mDepartedCount = 0;
    ISessionListener* mListener = nullptr;

    void NotifyPlayers(cSessionPeer& peer);

private:
    void RemoveAllPeers();
    void AddDeparted(const cSessionPeer& peer);
};
} // namespace Net
