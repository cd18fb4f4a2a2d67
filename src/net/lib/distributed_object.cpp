#include "net/lib/distributed_object.h"

#include <cstring>

#include "net/lib/net_core.h"
#include "net/lib/session.h"

namespace Net
{
cDOBase::cDOBase(int32_t size, int32_t burst) : mBurst(burst)
{
    mPackets[0].Resize(size);
    mPackets[1].Resize(size);
}

cDOBase::~cDOBase()
{
    if (cDOManager* manager = cDOManager::Get())
        manager->Unregister(*this);
}

void cDOBase::Reset()
{
    mCurrent = 0;
    mLength = -1;
    mPackets[0].Reset();
    mPackets[1].Reset();
    mBurstLeft = 0;
}

bool cDOBase::Rebuild(uint32_t sequence, bool written)
{
    cDynamicOutputPacket& spare = Spare();
    if (!written || spare.Overflowed())
        return false;
    const cDynamicOutputPacket& current = mPackets[mCurrent];
    // Bytes 0-4 are the index and the sequence number; the value follows.
    if (mLength == spare.Length() &&
        std::memcmp(current.Data() + 5, spare.Data() + 5, static_cast<size_t>(spare.Length() - 5)) == 0)
        return false;
    const uint32_t next = sequence + 1;
    spare.Data()[1] = static_cast<uint8_t>(next);
    spare.Data()[2] = static_cast<uint8_t>(next >> 8);
    spare.Data()[3] = static_cast<uint8_t>(next >> 16);
    spare.Data()[4] = static_cast<uint8_t>(next >> 24);
    mLength = spare.Length();
    mCurrent = 1 - mCurrent;
    return true;
}

cDO::cDO(int32_t size, int32_t burst) : cDOBase(size, burst)
{
    if (cDOManager* manager = cDOManager::Get())
        manager->Register(*this);
}

void cDO::Reset()
{
    cDOBase::Reset();
    mSequence = 0;
    mReceived = false;
}

void cDO::OnChanged(uint32_t, int32_t) {}

cClientDO::cClientDO(int32_t size, int32_t burst) : cDOBase(size, burst)
{
    mIsClient = true;
    if (cDOManager* manager = cDOManager::Get())
        manager->Register(*this);
}

sDORecord& cClientDO::PeerRecord(cSessionPeer& peer)
{
    return peer.mDO.mRecords[mIndex >= 0 ? mIndex : 0];
}

cDOManager::cDOManager() : Signals::cReceiver<Signals::cNoLock>(2)
{
    if (!gCurrent)
        gCurrent = this;
    if (cNetCore* core = cNetCore::Get())
    {
        if (cMessageSignal* signal = core->RegisterMessageId(kDoReq))
            signal->Connect(this, &cDOManager::OnReport);
        if (cMessageSignal* signal = core->RegisterMessageId(kDoData))
            signal->Connect(this, &cDOManager::OnData);
    }
}

cDOManager::~cDOManager()
{
    if (cNetCore* core = cNetCore::Get())
    {
        core->UnregisterMessageId(kDoReq);
        core->UnregisterMessageId(kDoData);
    }
    for (cDOBase*& object : mTable)
        if (object)
        {
            object->mIndex = -1;
            object = nullptr;
        }
    if (gCurrent == this)
        gCurrent = nullptr;
}

bool cDOManager::Register(cDOBase& object)
{
    if (mHostCount >= mLowestClient)
        return false;
    if (object.mIsClient)
    {
        object.mIndex = --mLowestClient;
    }
    else
        object.mIndex = mHostCount++;
    mTable[object.mIndex] = &object;
    return true;
}

void cDOManager::Unregister(cDOBase& object)
{
    if (object.mIndex >= 0 && object.mIndex < kTableSize && mTable[object.mIndex] == &object)
        mTable[object.mIndex] = nullptr;
    object.mIndex = -1;
}

void cDOManager::Reset()
{
    mClaimedSum = 0;
    mOwnSum = 0;
    mServed = nullptr;
    for (cDOBase* object : mTable)
        if (object)
            object->Reset();
}

bool cDOManager::IsHost() const
{
    return mServed && mServed->mHost;
}

cDO* cDOManager::HostObject(int32_t i) const
{
    return i >= 0 && i < mHostCount ? static_cast<cDO*>(mTable[i]) : nullptr;
}

cClientDO* cDOManager::ClientObject(int32_t i) const
{
    return i >= mLowestClient && i < kTableSize ? static_cast<cClientDO*>(mTable[i]) : nullptr;
}

void cDOManager::ClaimHostSum(uint32_t sum)
{
    if (SeqNewer(mClaimedSum, sum))
        mClaimedSum = sum;
}

void cDOManager::BeginFrame()
{
    if (!mServed)
        return;
    if (IsHost())
    {
        for (int32_t p = 0; p < mServed->mPeerCount; ++p)
        {
            cSessionPeer* peer = mServed->mPeers[p];
            if (peer == mServed->mLocalPeer)
                continue;
            for (int32_t i = mLowestClient; i < kTableSize; ++i)
                peer->mDO.mRecords[i].mReceived = false;
        }
        return;
    }
    for (int32_t i = 0; i < mHostCount; ++i)
        if (cDO* object = HostObject(i))
            object->mReceived = false;
    if (cSessionPeer* local = mServed->mLocalPeer)
        for (int32_t i = mLowestClient; i < kTableSize; ++i)
            local->mDO.mRecords[i].mReceived = false;
}

void cDOManager::BuildChanges()
{
    if (!mServed)
        return;
    auto begin = [](cDOBase& object, uint32_t sequence) -> cDynamicOutputPacket& {
        cDynamicOutputPacket& packet = object.Spare();
        packet.Reset();
        packet.SetMessageId(kDoData);
        packet.WriteByte(static_cast<uint32_t>(object.mIndex));
        packet.WriteU32(sequence);
        return packet;
    };
    if (IsHost())
    {
        mOwnSum = 0;
        for (int32_t i = 0; i < mHostCount; ++i)
        {
            cDO* object = HostObject(i);
            if (!object)
                continue;
            const uint32_t s = object->mSequence;
            cDynamicOutputPacket& packet = begin(*object, s);
            const bool written = object->Write(packet);
            if (object->Rebuild(s, written))
            {
                object->OnChanged(s, object->mLength);
                object->mSequence = s + 1;
                object->mBurstLeft = static_cast<uint32_t>(object->mBurst * mServed->mPeerCount);
            }
            mOwnSum += object->mSequence;
        }
        for (int32_t p = 0; p < mServed->mPeerCount; ++p)
        {
            cSessionPeer* peer = mServed->mPeers[p];
            if (peer == mServed->mLocalPeer)
                continue;
            uint32_t sum = 0;
            for (int32_t i = mLowestClient; i < kTableSize; ++i)
                sum += peer->mDO.mRecords[i].mSequence;
            peer->mDO.mTotalToHost = sum;
        }
        return;
    }
    mOwnSum = 0;
    for (int32_t i = 0; i < mHostCount; ++i)
        if (cDO* object = HostObject(i))
            mOwnSum += object->mSequence;
    cSessionPeer* local = mServed->mLocalPeer;
    if (!local)
        return;
    local->mDO.mTotalToHost = 0;
    for (int32_t i = kTableSize - 1; i >= mLowestClient; --i)
    {
        cClientDO* object = ClientObject(i);
        if (!object)
            continue;
        sDORecord& record = local->mDO.mRecords[i];
        const uint32_t s = record.mSequence;
        cDynamicOutputPacket& packet = begin(*object, s);
        const bool written = object->Write(*local, packet);
        if (object->Rebuild(s, written))
        {
            record.mReceived = true;
            record.mSequence = s + 1;
            object->mBurstLeft = static_cast<uint32_t>(object->mBurst);
        }
        local->mDO.mTotalToHost += record.mSequence;
    }
}

int32_t cDOManager::SendReport(cSessionPeer* peer)
{
    if (!mServed || !peer)
        return 0;
    cSizedOutputPacket<kReportSize> report;
    report.SetMessageId(kDoReq);
    if (!IsHost())
    {
        if (peer != mServed->mHostPeer || !SeqNewer(mOwnSum, mClaimedSum))
            return 0;
        for (int32_t i = 0; i < mHostCount; ++i)
            report.WriteU32(HostObject(i) ? HostObject(i)->mSequence : 0);
    }
    else
    {
        if (peer == mServed->mLocalPeer || !SeqNewer(peer->mDO.mTotalToHost, peer->mDO.mClaimedSum))
            return 0;
        for (int32_t i = kTableSize - 1; i >= mLowestClient; --i)
            report.WriteU32(peer->mDO.mRecords[i].mSequence);
    }
    return peer->AppendMessage(report);
}

int32_t cDOManager::SendObjects(int32_t ticks, cSessionPeer* peer, bool resends, int32_t budget)
{
    if (!mServed || !peer)
        return 0;
    int32_t sent = 0;
    auto send = [&](cDOBase& object) {
        const int32_t index = object.mIndex;
        if (object.mLength < 0)
            return;
        if (object.mBurstLeft != 0)
        {
            object.mBurstLeft = object.mBurstLeft > uint32_t(ticks) ? object.mBurstLeft - uint32_t(ticks) : 0;
            sent += peer->AppendMessage(object.CurrentPacket());
            peer->mDO.mNeedToSend.reset(static_cast<size_t>(index));
        }
        // The first object of a pass goes whatever the budget: a report longer than the budget (a host
        // with many objects) must not hold back every re-send.
        else if (resends && (budget < 0 || sent == 0 || sent < budget) &&
                 peer->mDO.mNeedToSend.test(static_cast<size_t>(index)))
        {
            sent += peer->AppendMessage(object.CurrentPacket());
            peer->mDO.mNeedToSend.reset(static_cast<size_t>(index));
        }
    };
    if (IsHost())
    {
        for (int32_t i = 0; i < mHostCount; ++i)
            if (cDO* object = HostObject(i))
                send(*object);
    }
    else
        for (int32_t i = kTableSize - 1; i >= mLowestClient; --i)
            if (cClientDO* object = ClientObject(i))
                send(*object);
    return sent;
}

void cDOManager::OnReport(bool* handled, cAddr* sender, cInputPacket* message)
{
    if (!mServed || !mServed->mActive)
        return;
    cSessionPeer* peer = mServed->FindPeerByAddress(*sender);
    if (!peer)
        return;
    if (IsHost())
    {
        if (peer == mServed->mLocalPeer)
            return;
        for (int32_t i = 0; i < mHostCount && message->Left() >= 4; ++i)
        {
            const uint32_t held = message->ReadU32();
            cDO* object = HostObject(i);
            if (object && SeqNewer(held, object->mSequence))
                peer->mDO.mNeedToSend.set(static_cast<size_t>(i));
        }
        *handled = true;
        return;
    }
    if (peer != mServed->mHostPeer || !mServed->mLocalPeer)
        return;
    for (int32_t i = kTableSize - 1; i >= mLowestClient && message->Left() >= 4; --i)
    {
        const uint32_t held = message->ReadU32();
        if (ClientObject(i) && SeqNewer(held, mServed->mLocalPeer->mDO.mRecords[i].mSequence))
            peer->mDO.mNeedToSend.set(static_cast<size_t>(i));
    }
    *handled = true;
}

void cDOManager::OnData(bool* handled, cAddr* sender, cInputPacket* message)
{
    if (!mServed || !mServed->mActive)
        return;
    cSessionPeer* peer = mServed->FindPeerByAddress(*sender);
    if (!peer)
        return;
    if (!IsHost() && peer != mServed->mHostPeer)
        return;
    if (IsHost() && peer == mServed->mLocalPeer)
        return;
    *handled = true;
    const int32_t index = static_cast<int32_t>(message->ReadByte());
    const uint32_t sequence = message->ReadU32();
    if (message->Failed())
        return;
    if (IsHost())
    {
        // Only a peer that is in may change what the host holds for it.
        cClientDO* object = ClientObject(index);
        if (!object || peer->mStatus != kPeerIn)
            return;
        sDORecord& record = peer->mDO.mRecords[index];
        if (SeqNewer(record.mSequence, sequence) && object->Read(*peer, *message) && !message->Failed())
        {
            record.mSequence = sequence;
            record.mReceived = true;
        }
        return;
    }
    cDO* object = HostObject(index);
    if (object && SeqNewer(object->mSequence, sequence) && object->Read(*message) && !message->Failed())
    {
        object->mSequence = sequence;
        object->mReceived = true;
    }
}
} // namespace Net
