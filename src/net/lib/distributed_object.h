#pragma once

// Distributed objects: state that every machine of a session must end up holding although datagrams may be
// lost. A host object has one value that the host writes and every client reads; a client object has one
// value per machine, each client writing its own. Whenever a value's bytes change its sequence number goes
// up; the keep-alive ticks carry sums of sequence numbers, a side that sees a newer sum sends a report of
// the numbers it holds, and the other side re-sends what the report shows to be behind.

#include <bitset>
#include <cstdint>

#include "core/signals.h"
#include "net/lib/packet.h"

namespace Net
{
class cSession;
class cSessionPeer;
struct cAddr;

/// True when b is newer than a: sequence numbers and sums wrap.
constexpr bool SeqNewer(uint32_t a, uint32_t b)
{
    return a < b || (b < 255 && a > 0xFFFFFF00u);
}

/// What a client object keeps in each peer.
struct sDORecord
{
    bool mReceived = false;
    uint32_t mSequence = 0;
};

class cDOBase
{
public:
    virtual ~cDOBase();
    cDOBase(const cDOBase&) = delete;
    cDOBase& operator=(const cDOBase&) = delete;

    virtual void Reset();

    int32_t TableIndex() const { return mIndex; } ///< -1 when the table was full
    int32_t CurrentLength() const { return mLength; }
    cDynamicOutputPacket& CurrentPacket() { return mPackets[mCurrent]; }
    uint32_t BurstLeft() const { return mBurstLeft; }

protected:
    cDOBase(int32_t size, int32_t burst);
    friend class cDOManager;

    /// Serialises into the spare packet; true when its bytes differ from the current version's (the spare
    /// then becomes current, numbered sequence + 1).
    bool Rebuild(uint32_t sequence, bool written);
    cDynamicOutputPacket& Spare() { return mPackets[1 - mCurrent]; }

    int32_t mCurrent = 0;
    int32_t mLength = -1;
    cDynamicOutputPacket mPackets[2];
    uint32_t mBurstLeft = 0;
    int32_t mBurst = 0;
    int32_t mIndex = -1;
    bool mIsClient = false;
};

class cDO : public cDOBase
{
public:
    cDO(int32_t size, int32_t burst);
    void Reset() override;

    virtual bool Read(cInputPacket& packet) = 0;
    /// Writes the current value; false: nothing to send.
    virtual bool Write(cOutputPacket& packet) = 0;
    virtual void OnChanged(uint32_t previousSequence, int32_t newLength);

    uint32_t Sequence() const { return mSequence; }
    bool Received() const { return mReceived; }

protected:
    friend class cDOManager;
    uint32_t mSequence = 0;
    bool mReceived = false;
};

class cClientDO : public cDOBase
{
public:
    cClientDO(int32_t size, int32_t burst);

    virtual bool Read(cSessionPeer& peer, cInputPacket& packet) = 0;
    virtual bool Write(cSessionPeer& peer, cOutputPacket& packet) = 0;
    sDORecord& PeerRecord(cSessionPeer& peer);
};

/// Bookkeeping that the manager keeps in every session peer.
struct sDOPeerState
{
    std::bitset<256> mNeedToSend;
    uint32_t mClaimedSum = 0;
    uint32_t mTotalToHost = 0;
    sDORecord mRecords[256];
};

class cDOManager : public Signals::cReceiver<Signals::cNoLock>
{
public:
    static constexpr int32_t kTableSize = 256;
    static constexpr int32_t kReportSize = 768;

    cDOManager();
    ~cDOManager() override;

    /// The current manager; like the core, one per machine.
    static cDOManager* Get() { return gCurrent; }
    void MakeCurrent() { gCurrent = this; }

    void Reset();
    void Serve(cSession* session) { mServed = session; }
    cSession* Served() const { return mServed; }

    void BeginFrame();
    void BuildChanges();
    int32_t SendReport(cSessionPeer* peer);
    int32_t SendObjects(int32_t ticks, cSessionPeer* peer, bool resends, int32_t budget);

    uint32_t OwnSum() const { return mOwnSum; }
    uint32_t ClaimedSum() const { return mClaimedSum; }
    /// A client's HOST_TICK: the host's sum raises the one this client knows.
    void ClaimHostSum(uint32_t sum);
    int32_t HostObjectCount() const { return mHostCount; }
    int32_t LowestClientIndex() const { return mLowestClient; }

private:
    friend class cDOBase;
    friend class cDO;
    friend class cClientDO;
    bool Register(cDOBase& object);
    void Unregister(cDOBase& object);
    void OnReport(bool* handled, cAddr* sender, cInputPacket* message);
    void OnData(bool* handled, cAddr* sender, cInputPacket* message);
    bool IsHost() const;
    cDO* HostObject(int32_t i) const;
    cClientDO* ClientObject(int32_t i) const;

    static inline cDOManager* gCurrent = nullptr;

    int32_t mHostCount = 0;
    int32_t mLowestClient = kTableSize;
    cDOBase* mTable[kTableSize] = {};
    uint32_t mClaimedSum = 0;
    uint32_t mOwnSum = 0;
    cSession* mServed = nullptr;
};
} // namespace Net
