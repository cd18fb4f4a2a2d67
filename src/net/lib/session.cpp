#include "net/lib/session.h"

#include <algorithm>
#include <cstring>

#include "core/str.h"
#include "net/lib/interface_list.h"

namespace Net
{
namespace
{
uint16_t gNetIdCounter = 0;

void CopyPlayer(cPlayer& to, const cPlayer& from)
{
    to.mId = from.mId;
    to.mName = from.mName.CStr();
    to.mUid = from.mUid;
    to.mVoiceOk = from.mVoiceOk;
    to.mVoiceBanned = from.mVoiceBanned;
    to.mGuest = from.mGuest;
}

/// Assigns local indexes from a bit set: each player takes the next set bit, or 0 when none is left.
void AssignLocalIndexes(cSessionPeer& peer, uint32_t indexBits, int32_t count)
{
    int32_t k = 0;
    for (int32_t i = 0; i < count && i < kMaxLocalPlayers; ++i)
    {
        while (k < kMaxLocalPlayers && !(indexBits & (1u << k)))
            ++k;
        const int32_t index = k < kMaxLocalPlayers ? k : 0;
        peer.mPlayers[i]->mId = static_cast<uint16_t>((peer.mPlayers[i]->mId & 0xFFFC) | index);
        peer.mPlayers[i]->SetLocalIndex(index);
        if (k < kMaxLocalPlayers)
            ++k;
    }
}
} // namespace

uint16_t NextNetId()
{
    gNetIdCounter = static_cast<uint16_t>((gNetIdCounter + 1) % 16384);
    if (gNetIdCounter == 0)
        gNetIdCounter = 1;
    return static_cast<uint16_t>(gNetIdCounter * 4);
}

const char* PeerStatusName(int32_t status)
{
    static const char* const kNames[] = {"PEER_NEG", "PEER_UNK", "PEER_IN", "PEER_DY", "PEER_DED"};
    return status >= 0 && status <= kPeerDed ? kNames[status] : "?";
}

void cPlayer::Reset()
{
    mId = 0;
    mName = "";
    mUid = 0;
    mGuest = false;
    mVoiceOk = true;
    mVoiceBanned = false;
}

cSessionPeer::cSessionPeer(cPlayer* const (&players)[kMaxLocalPlayers]) : cDO(kObjectSize, 0)
{
    for (int32_t i = 0; i < kMaxLocalPlayers; ++i)
        mPlayers[i] = players[i];
}

void cSessionPeer::Reset()
{
    cDO::Reset();
    mDO.mClaimedSum = 0;
    mDO.mTotalToHost = 0;
}

void cSessionPeer::Clear()
{
    cPacketPeer::Reset();
    mStatus = kPeerDed;
    mTickTimer = mReportTimer = mFlushTimer = kTimerStart;
    mIdle = 0;
    mSlotIndex = 0xFFFF;
    mPlayerCount = 0;
    mFriendPlayers = 0;
    mSession = nullptr;
    for (cPlayer* player : mPlayers)
        player->Reset();
    mDO.mNeedToSend.reset();
    mDO.mClaimedSum = 0;
    mDO.mTotalToHost = 0;
    for (sDORecord& record : mDO.mRecords)
        record = {};
    std::memset(mMachineId, 0, sizeof mMachineId);
}

void cSessionPeer::SetNetId(uint16_t id)
{
    mNetId = id;
    for (cPlayer* player : mPlayers)
        player->mId = static_cast<uint16_t>((id & 0xFFFC) | (player->mId & 3));
}

void cSessionPeer::MarkDying(int32_t messageId)
{
    SendRepeated(messageId, Address());
    mStatus = kPeerDy;
}

void cSessionPeer::WritePlayerFlags(cOutputPacketBase& packet) const
{
    uint32_t indexes = 0, voiceOk = 0, voiceBanned = 0;
    for (int32_t i = 0; i < mPlayerCount && i < kMaxLocalPlayers; ++i)
    {
        indexes |= 1u << (mPlayers[i]->mId & 3);
        if (mPlayers[i]->mVoiceOk)
            voiceOk |= 1u << i;
        if (mPlayers[i]->mVoiceBanned)
            voiceBanned |= 1u << i;
    }
    packet.WriteByte((indexes << 4) | voiceOk);
    packet.WriteByte(voiceBanned);
}

bool cSessionPeer::ReadPlayerFlags(cInputPacketBase& packet, bool& changed)
{
    const uint32_t first = packet.ReadByte();
    const uint32_t second = packet.ReadByte();
    if (packet.Failed())
        return false;
    uint32_t indexes = 0, voiceOk = 0, voiceBanned = 0;
    for (int32_t i = 0; i < mPlayerCount && i < kMaxLocalPlayers; ++i)
    {
        indexes |= 1u << (mPlayers[i]->mId & 3);
        voiceOk |= mPlayers[i]->mVoiceOk ? 1u << i : 0;
        voiceBanned |= mPlayers[i]->mVoiceBanned ? 1u << i : 0;
    }
    changed = (first >> 4) != indexes || (first & 0xF) != voiceOk || (second & 0xF) != voiceBanned;
    AssignLocalIndexes(*this, first >> 4, mPlayerCount);
    for (int32_t i = 0; i < kMaxLocalPlayers; ++i)
    {
        mPlayers[i]->mVoiceOk = (first & (1u << i)) != 0;
        mPlayers[i]->mVoiceBanned = (second & (1u << i)) != 0;
    }
    return true;
}

bool cSessionPeer::ReadPlayers(cInputPacket& packet, int32_t count, bool& changed)
{
    // Everything is read into copies first, so that a truncated block changes nothing.
    const int32_t start = packet.Position();
    packet.ReadBytes(nullptr, 2);
    struct
    {
        char mName[64];
        uint32_t mUid;
    } read[kMaxLocalPlayers] = {};
    for (int32_t i = 0; i < count; ++i)
    {
        packet.ReadString(read[i].mName, sizeof read[i].mName);
        read[i].mUid = packet.ReadU32();
    }
    if (packet.Failed())
        return false;
    const int32_t end = packet.Position();
    packet.SetPosition(start);
    ReadPlayerFlags(packet, changed);
    packet.SetPosition(end);
    for (int32_t i = 0; i < count; ++i)
    {
        mPlayers[i]->mName = read[i].mName;
        mPlayers[i]->mUid = read[i].mUid;
    }
    return true;
}

void cSessionPeer::WriteJoinRequest(cOutputPacket& packet)
{
    packet.WriteByte(static_cast<uint32_t>(mPlayerCount));
    WritePlayerFlags(packet);
    for (int32_t i = 0; i < mPlayerCount && i < kMaxLocalPlayers; ++i)
    {
        packet.WriteString(mPlayers[i]->mName.CStr());
        packet.WriteU32(mPlayers[i]->mUid);
    }
}

bool cSessionPeer::ReadJoinRequest(cInputPacket& packet)
{
    const int32_t count = static_cast<int32_t>(packet.ReadByte());
    // The host admitted a player count with the join request; the join data may not change it.
    if (packet.Failed() || count < 1 || count > kMaxLocalPlayers || count != mPlayerCount)
        return false;
    bool changed = false;
    return ReadPlayers(packet, count, changed);
}

bool cSessionPeer::Write(cOutputPacket& packet)
{
    if (!mSession || (mStatus != kPeerIn && mStatus != kPeerDed))
        return false;
    packet.WriteByte(static_cast<uint32_t>(mStatus));
    packet.WriteU16(mNetId);
    packet.WriteByte(static_cast<uint32_t>(mPlayerCount));
    Address().Write(packet);
    WritePlayerFlags(packet);
    for (int32_t i = 0; i < mPlayerCount && i < kMaxLocalPlayers; ++i)
    {
        packet.WriteString(mPlayers[i]->mName.CStr());
        packet.WriteU32(mPlayers[i]->mUid);
    }
    return true;
}

bool cSessionPeer::Read(cInputPacket& packet)
{
    const int32_t status = static_cast<int32_t>(packet.ReadByte());
    const uint16_t id = static_cast<uint16_t>(packet.ReadU16());
    const int32_t count = static_cast<int32_t>(packet.ReadByte());
    cAddr address = Address();
    const bool unusable = address.Read(packet);
    if (packet.Failed() || status < kPeerNeg || status > kPeerDed || count > kMaxLocalPlayers)
        return false;
    cSession* session = mSession;
    if (session && session->mLocalPeer == this)
        return true;
    const bool isHost = session && session->mHostPeer == this;
    if (!isHost)
    {
        if (mStatus != kPeerDed && id != mNetId)
        {
            mStatus = kPeerDed;
            return false;
        }
    }
    // The players block is checked before anything is taken.
    const int32_t previousCount = mPlayerCount;
    mPlayerCount = count;
    bool changed = false;
    const int32_t blockStart = packet.Position();
    cPlayer saved[kMaxLocalPlayers];
    for (int32_t i = 0; i < kMaxLocalPlayers; ++i)
    {
        saved[i].mId = mPlayers[i]->mId;
        saved[i].mVoiceOk = mPlayers[i]->mVoiceOk;
        saved[i].mVoiceBanned = mPlayers[i]->mVoiceBanned;
    }
    if (!ReadPlayers(packet, count, changed))
    {
        mPlayerCount = previousCount;
        for (int32_t i = 0; i < kMaxLocalPlayers; ++i)
        {
            mPlayers[i]->mId = saved[i].mId;
            mPlayers[i]->mVoiceOk = saved[i].mVoiceOk;
            mPlayers[i]->mVoiceBanned = saved[i].mVoiceBanned;
        }
        packet.SetPosition(blockStart);
        return false;
    }
    if (!isHost && status == kPeerIn && mStatus != kPeerIn && !unusable)
    {
        Address().mIp = address.mIp;
        Address().mPort = address.mPort;
        Address().mLocalIp = address.mLocalIp;
        Address().mLocalPort = address.mLocalPort;
        const cNetCore* core = cNetCore::Get();
        const uint32_t publicIp = core ? core->PublicAddress() : 0;
        const bool direct = address.mLocalIp == 0 || (publicIp != 0 && publicIp == address.mIp &&
                                                      NetInterfaceList::IsOnLocalSubnet(address.mLocalIp));
        Address().SetNatState(direct ? eNatState::NoNeg : eNatState::NeedNeg);
    }
    if (!isHost)
        mStatus = status;
    SetNetId(id);
    if (isHost && session)
        session->NotifyPlayers(*this);
    return true;
}

cSession::cSession(cPeerAllocator& allocator, int32_t peerCapacity, int32_t taskCapacity)
    : cTaskManager(taskCapacity), mAllocator(allocator), mPeerCapacity(std::min(peerCapacity, kMaxPeers))
{
    mOwnAddress.Clear();
    Reset(kAllFlags);
}

cSession::~cSession()
{
    Leave(kAllFlags);
    mTasks.clear();
}

void cSession::AddTask(std::unique_ptr<cTask> task)
{
    if (task)
        task->SetOwner(this);
    cTaskManager::AddTask(std::move(task));
}

void cSession::RemoveTask(cTask* task)
{
    cTaskManager::RemoveTask(task);
}

void cSession::RemoveAllPeers()
{
    while (mPeerCount > 0)
    {
        cSessionPeer* peer = mPeers[mPeerCount - 1];
        peer->OnRemoved();
        peer->Clear();
        mAllocator.Free(peer);
        mPeers[--mPeerCount] = nullptr;
    }
    mLocalPeer = nullptr;
    mHostPeer = nullptr;
}

void cSession::Reset(uint32_t flags)
{
    cDOManager* manager = cDOManager::Get();
    if ((flags & kResetSession) && manager && manager->Served() == this)
    {
        manager->Serve(nullptr);
        manager->Reset();
    }
    ResetTasks(flags);
    if (!(flags & kResetSession))
        return;
    RemoveAllPeers();
    if (mListener)
        mListener->OnSessionReset();
    mActive = false;
    mHost = false;
    mLocalPlayerCount = 0;
    for (sLocalPlayer& player : mLocalPlayers)
        player = {};
    mJoinable = 1;
    mMaxPlayers = mPeerCapacity;
    mFriendSlots = 0;
    mFriendSlotsUsed = 0;
    mFriendFlag = 0;
    mSessionName = "";
    mGameModeName = "";
}

void cSession::Leave(uint32_t flags)
{
    if (mActive && !AnyTaskFailed())
    {
        if (!mHost)
        {
            if (mHostPeer && mHostPeer->mStatus != kPeerDy)
                mHostPeer->MarkDying(kGoAway);
        }
        else
            for (int32_t i = 0; i < mPeerCount; ++i)
            {
                cSessionPeer* peer = mPeers[i];
                if (peer != mLocalPeer && peer->mStatus != kPeerDy)
                    peer->MarkDying(kHostLeaving);
            }
    }
    Reset(flags);
}

bool cSession::Start(uint32_t flags, int32_t localPlayers)
{
    RemoveAllPeers();
    if (mAllocator.UsedCount() > 0)
        return false;
    if (cDOManager* manager = cDOManager::Get())
    {
        manager->Reset();
        manager->Serve(this);
    }
    mLocalPlayerCount = std::clamp(localPlayers, 0, kMaxLocalPlayers);
    mBanCount = 0;
    mDepartedCount = 0;
    mActive = true;
    mHost = (flags & kStartHost) != 0;
    uint32_t ip = 0;
    mOwnAddress.Clear();
    NetInterfaceList::ChooseLocalAddress(ip, &mOwnAddress);
    GetMachineId(mMachineId);
    cSessionPeer* peer = mAllocator.Allocate(0);
    if (!peer)
        return false;
    peer->Clear();
    peer->mSlotIndex = 0;
    peer->mPlayerCount = mLocalPlayerCount;
    if (mHost)
    {
        peer->Address() = mOwnAddress;
        std::memcpy(peer->mMachineId, mMachineId, sizeof mMachineId);
        AddPeer(peer, kAddMe | kAddHost);
        peer->SetNetId(NextNetId());
    }
    else
        AddPeer(peer, kAddHost | ((flags & kStartNegotiate) ? uint32_t(kAddNegotiate) : 0u));
    return true;
}

int32_t cSession::FreeSlots(int32_t* usedPublic, int32_t* freePublic, int32_t* usedFriend, int32_t* freeFriend)
{
    int32_t sum = 0;
    for (int32_t i = 0; i < mPeerCount; ++i)
        if (mPeers[i]->mStatus != kPeerUnk && mPeers[i]->mStatus != kPeerDy)
            sum += mPeers[i]->mPlayerCount;
    const int32_t freePub = mMaxPlayers - mFriendSlots - sum;
    if (usedPublic)
        *usedPublic = sum - mFriendSlotsUsed;
    if (freePublic)
        *freePublic = freePub;
    if (usedFriend)
        *usedFriend = mFriendSlotsUsed;
    if (freeFriend)
        *freeFriend = mFriendSlots - mFriendSlotsUsed;
    return freePub;
}

bool cSession::AddPeer(cSessionPeer* peer, uint32_t flags)
{
    if (!peer || mPeerCount >= mPeerCapacity)
        return false;
    for (int32_t i = 0; i < mPeerCount; ++i)
        if (mPeers[i] == peer)
            return false;
    mPeers[mPeerCount++] = peer;
    if (flags & kAddMe)
    {
        mLocalPeer = peer;
        peer->Address() = mOwnAddress;
        std::memcpy(peer->mMachineId, mMachineId, sizeof mMachineId);
        if (mLocalPlayerCount < 5)
            peer->mPlayerCount = mLocalPlayerCount;
        uint32_t indexes = 0;
        for (int32_t i = 0; i < mLocalPlayerCount; ++i)
        {
            peer->mPlayers[i]->mName = mLocalPlayers[i].mName;
            peer->mPlayers[i]->mUid = mLocalPlayers[i].mUid;
            peer->mPlayers[i]->mGuest = mLocalPlayers[i].mGuest;
            peer->mPlayers[i]->SetLocalIndex(i);
            indexes |= 1u << (mLocalPlayers[i].mLocalIndex & 3);
        }
        AssignLocalIndexes(*peer, indexes, mLocalPlayerCount);
    }
    if (flags & kAddNotify)
        NotifyPlayers(*peer);
    else if (flags & kAddHost)
    {
        peer->mStatus = (flags & kAddNegotiate) ? kPeerNeg : kPeerIn;
        mHostPeer = peer;
    }
    else
        peer->mStatus = kPeerUnk;
    peer->mSession = this;
    peer->OnBecameLocal();
    return true;
}

void cSession::AddDeparted(const cSessionPeer& peer)
{
    for (int32_t p = 0; p < peer.mPlayerCount && p < kMaxLocalPlayers; ++p)
    {
        const uint32_t uid = peer.mPlayers[p]->mUid;
        int32_t kept = 0;
        for (int32_t i = 0; i < mDepartedCount; ++i)
            if (mDeparted[i].mUid != uid)
                CopyPlayer(mDeparted[kept++], mDeparted[i]);
        mDepartedCount = kept;
    }
    for (int32_t p = 0; p < peer.mPlayerCount && p < kMaxLocalPlayers; ++p)
    {
        const cPlayer& player = *peer.mPlayers[p];
        if (player.mName.IsEmpty())
            continue;
        const int32_t count = std::min(mDepartedCount + 1, kDepartedCapacity);
        for (int32_t i = count - 1; i > 0; --i)
            CopyPlayer(mDeparted[i], mDeparted[i - 1]);
        CopyPlayer(mDeparted[0], player);
        mDepartedCount = count;
    }
}

bool cSession::RemovePeer(cSessionPeer* peer)
{
    if (!peer)
        return false;
    peer->OnRemoved();
    AddDeparted(*peer);
    mFriendSlotsUsed -= peer->mFriendPlayers;
    peer->mStatus = kPeerDed;
    peer->mSession = this;
    if (mLocalPeer == peer)
        mLocalPeer = nullptr;
    if (mHostPeer == peer)
        mHostPeer = nullptr;
    if (mListener)
        for (int32_t p = 0; p < peer->mPlayerCount && p < kMaxLocalPlayers; ++p)
            mListener->OnPlayerLeft(*peer->mPlayers[p]);
    mAllocator.Free(peer);
    for (int32_t i = 0; i < mPeerCount; ++i)
        if (mPeers[i] == peer)
        {
            for (int32_t j = i; j + 1 < mPeerCount; ++j)
                mPeers[j] = mPeers[j + 1];
            mPeers[--mPeerCount] = nullptr;
            return true;
        }
    return false;
}

cSessionPeer* cSession::FindPeerByAddress(uint32_t ip, uint32_t port) const
{
    for (int32_t i = 0; i < mPeerCount; ++i)
        if (mPeers[i]->Address().mIp == ip && mPeers[i]->Address().mPort == port)
            return mPeers[i];
    for (int32_t i = 0; i < mPeerCount; ++i)
    {
        const cAddr& a = mPeers[i]->Address();
        if (a.mLocalIp != 0 && a.mLocalIp == ip && a.mLocalPort == port)
            return mPeers[i];
    }
    return nullptr;
}

cSessionPeer* cSession::FindPeerByAddress(const cAddr& address) const
{
    return FindPeerByAddress(address.mIp, address.mPort);
}

cSessionPeer* cSession::FindPeer(uint16_t id) const
{
    if (id < 4)
        return nullptr;
    for (int32_t i = 0; i < mPeerCount; ++i)
        if (mPeers[i]->mNetId == id)
            return mPeers[i];
    return nullptr;
}

const char* cSession::PlayerName(int32_t index) const
{
    for (int32_t i = 0; i < mPeerCount; ++i)
    {
        const int32_t count = std::min(mPeers[i]->mPlayerCount, kMaxLocalPlayers);
        if (index < count)
            return mPeers[i]->mPlayers[index]->mName.CStr();
        index -= count;
    }
    return nullptr;
}

void cSession::SetLocalPlayers(const sLocalPlayer* begin, const sLocalPlayer* end)
{
    int32_t n = 0;
    for (const sLocalPlayer* p = begin; p != end && n < kMaxLocalPlayers; ++p)
        mLocalPlayers[n++] = *p;
    mLocalPlayerCount = n;
}

void cSession::Ban(const cSessionPeer& peer)
{
    int32_t found = -1;
    for (int32_t i = 0; i < mBanCount; ++i)
        if (std::memcmp(mBans[i], peer.mMachineId, 6) == 0)
            found = i;
    const int32_t last = found >= 0 ? found : std::min(mBanCount, kBanCapacity - 1);
    for (int32_t i = last; i > 0; --i)
        std::memcpy(mBans[i], mBans[i - 1], 6);
    std::memcpy(mBans[0], peer.mMachineId, 6);
    if (found < 0 && mBanCount < kBanCapacity)
        ++mBanCount;
}

bool cSession::IsBanned(const uint8_t (&id)[6]) const
{
    for (int32_t i = 0; i < mBanCount; ++i)
        if (std::memcmp(mBans[i], id, 6) == 0)
            return true;
    return false;
}

const cAddr& cSession::OwnAddress() const
{
    return mLocalPeer ? mLocalPeer->Address() : mOwnAddress;
}

const uint8_t (&cSession::MachineId() const)[6]
{
    return mLocalPeer ? mLocalPeer->mMachineId : mMachineId;
}

int32_t cSession::CountJoinedPeers() const
{
    int32_t n = 0;
    for (int32_t i = 0; i < mPeerCount; ++i)
        n += mPeers[i]->mStatus == kPeerIn;
    return n;
}

void cSession::SetHostAddress(const cAddr& address)
{
    if (mHostPeer)
        mHostPeer->Address() = address;
}

void cSession::NotifyPlayers(cSessionPeer& peer)
{
    if (&peer == mLocalPeer || !mListener)
        return;
    for (int32_t p = 0; p < peer.mPlayerCount && p < kMaxLocalPlayers; ++p)
        mListener->OnPlayerPresent(*peer.mPlayers[p], peer.mPlayers[p]->mVoiceOk);
}
} // namespace Net
