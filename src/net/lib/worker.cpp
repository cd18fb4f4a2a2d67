#include "net/lib/worker.h"

#include <algorithm>
#include <cstring>

#include "net/lib/interface_list.h"

namespace Net
{
namespace
{
constexpr int32_t kHostIds[] = {kJoinRequest, kJoinData, kClientTick};
constexpr int32_t kClientIds[] = {kJoinRefused, kJoinOk, kJoinFull, kHostTick, kJoinBanned, kHostLeaving};

bool Pending(const cSessionPeer& peer)
{
    return peer.HasPending() || (peer.mFlushTimer > sWorkerTiming::kVoiceFlush && peer.VoicePending());
}
} // namespace

cWorker::cWorker() : Signals::cReceiver<Signals::cNoLock>(12)
{
    if (cNetCore* core = cNetCore::Get())
        core->SetPublicAddress(0);
}

cWorker::~cWorker()
{
    Unregister();
}

void cWorker::Register()
{
    cNetCore* core = cNetCore::Get();
    if (mRegistered || !core)
        return;
    mRegistered = true;
    for (int32_t id : kHostIds)
        if (cMessageSignal* signal = core->RegisterMessageId(id))
            signal->Connect(this, &cWorker::OnHostMessage);
    for (int32_t id : kClientIds)
        if (cMessageSignal* signal = core->RegisterMessageId(id))
            signal->Connect(this, &cWorker::OnClientMessage);
    if (cMessageSignal* signal = core->RegisterMessageId(kGoAway))
        signal->Connect(this, &cWorker::OnLeave);
    if (cMessageSignal* signal = core->RegisterMessageId(kDefaultSlot))
        signal->Connect(this, &cWorker::OnDefault);
}

void cWorker::Unregister()
{
    cNetCore* core = cNetCore::Get();
    if (!mRegistered)
        return;
    mRegistered = false;
    if (!core)
        return;
    for (int32_t id : kHostIds)
        core->UnregisterMessageId(id);
    for (int32_t id : kClientIds)
        core->UnregisterMessageId(id);
    core->UnregisterMessageId(kGoAway);
    core->UnregisterMessageId(kDefaultSlot);
}

void cWorker::Reset()
{
    cTask::Reset();
    Unregister();
    if (cNetCore* core = cNetCore::Get())
        core->SetPublicAddress(0);
}

void cWorker::Update(int32_t ticks)
{
    cSession* session = Session();
    cNetCore* core = cNetCore::Get();
    cDOManager* objects = cDOManager::Get();
    const bool working = session && session->mActive && !mStatus.Failed();
    if (working)
    {
        Register();
        if (objects)
            objects->BeginFrame();
    }
    if (core)
        core->Poll(false);
    if (!working || !session->mActive || mStatus.Failed())
        return;

    if (objects)
        objects->BuildChanges();
    for (int32_t i = 0; i < session->mPeerCount; ++i)
    {
        cSessionPeer* peer = session->mPeers[i];
        peer->mTickTimer += static_cast<uint32_t>(ticks);
        peer->mReportTimer += static_cast<uint32_t>(ticks);
        peer->mFlushTimer += static_cast<uint32_t>(ticks);
    }

    if (session->mHost)
    {
        for (int32_t i = 0; i < session->mPeerCount;)
        {
            cSessionPeer* peer = session->mPeers[i];
            if (peer != session->mLocalPeer && !UpdateHostPeer(ticks, *peer))
                session->RemovePeer(peer);
            else
                ++i;
        }
    }
    else
    {
        SyncPeers();
        if (!UpdateClient(ticks))
        {
            if (!mStatus.Failed())
            {
                // Without a local peer the host never let this machine in: a joiner it sent away (another
                // game type) has lost it before joining, as one still unknown to it has.
                const cSessionPeer* local = session->mLocalPeer;
                mStatus.Set(!local || local->mStatus == kPeerUnk ? kTaskLostBeforeIn
                            : local->mStatus == kPeerDy          ? kTaskSessionClosed
                                                                 : kTaskLostHost);
            }
            return;
        }
    }

    for (int32_t i = 0; i < session->mPeerCount; ++i)
    {
        cSessionPeer* peer = session->mPeers[i];
        if (peer != session->mLocalPeer && Pending(*peer))
        {
            peer->mFlushTimer = 0;
            peer->FlushDatagram();
        }
    }
}

void cWorker::SendReportsAndObjects(int32_t ticks, cSessionPeer& peer)
{
    cDOManager* objects = cDOManager::Get();
    if (!objects)
        return;
    const bool pending = Pending(peer);
    if ((pending && peer.mReportTimer > sWorkerTiming::kReportPending) || peer.mReportTimer > sWorkerTiming::kReport)
    {
        const int32_t report = objects->SendReport(&peer);
        const int32_t budget = std::max(0, sWorkerTiming::kResendBudget - report);
        const int32_t sent = objects->SendObjects(ticks, &peer, true, budget);
        if (report + sent != 0)
            peer.mReportTimer = 0;
    }
    else
        objects->SendObjects(ticks, &peer, false, -1);
}

bool cWorker::UpdateHostPeer(int32_t ticks, cSessionPeer& peer)
{
    if (peer.mStatus == kPeerDy || peer.mStatus == kPeerDed)
        return false;
    peer.mIdle += static_cast<uint32_t>(ticks);
    // A peer that was accepted but never sent its join data is timed out as well: lost or forged join
    // requests must not hold the slots.
    if (peer.mIdle >= sWorkerTiming::kHostDrops)
        return false;
    if (peer.mStatus == kPeerUnk)
        return true;
    const bool pending = Pending(peer);
    SendReportsAndObjects(ticks, peer);
    if ((pending && peer.mTickTimer > sWorkerTiming::kTickPending) || peer.mTickTimer > sWorkerTiming::kTick)
    {
        cSizedOutputPacket<64> tick;
        tick.SetMessageId(kHostTick);
        tick.WriteU32(cDOManager::Get() ? cDOManager::Get()->OwnSum() : 0);
        peer.AppendMessage(tick);
        peer.mTickTimer = 0;
    }
    return true;
}

bool cWorker::UpdateClient(int32_t ticks)
{
    cSession* session = Session();
    cSessionPeer* host = session->mHostPeer;
    if (!host || host->mStatus == kPeerDy || host->mStatus == kPeerDed)
        return false;
    cSessionPeer* local = session->mLocalPeer;
    if (local && local->mStatus != kPeerUnk)
    {
        host->mIdle += static_cast<uint32_t>(ticks);
        if (host->mIdle >= sWorkerTiming::kClientGivesUp)
        {
            host->MarkDying(kGoAway);
            return false;
        }
        const bool pending = Pending(*host);
        SendReportsAndObjects(ticks, *host);
        if ((pending && host->mTickTimer > sWorkerTiming::kTickPending) || host->mTickTimer > sWorkerTiming::kTick)
        {
            cSizedOutputPacket<32> tick;
            tick.SetMessageId(kClientTick);
            tick.WriteU32(local->mDO.mTotalToHost);
            local->WritePlayerFlags(tick);
            host->AppendMessage(tick);
            host->mTickTimer = 0;
        }
        return true;
    }
    if (host->mStatus == kPeerNeg || host->mTickTimer <= sWorkerTiming::kJoinRepeat || session->AnyTaskFailed())
        return true;
    cSizedOutputPacket<64> request;
    request.SetMessageId(kJoinRequest);
    request.WriteByte(static_cast<uint32_t>(session->mLocalPlayerCount));
    request.WriteByte(session->mFriendFlag);
    WriteJoinInfo(request);
    session->OwnAddress().Write(request);
    request.WriteMachineId(session->MachineId());
    host->AppendMessage(request);
    host->mTickTimer = 0;
    return true;
}

void cWorker::SyncPeers()
{
    cSession* session = Session();
    for (int32_t i = 0; i < session->mPeerCount;)
    {
        cSessionPeer* peer = session->mPeers[i];
        if (peer != session->mLocalPeer && (peer->mStatus == kPeerDy || peer->mStatus == kPeerDed))
            session->RemovePeer(peer);
        else
            ++i;
    }
    cPeerAllocator& allocator = session->mAllocator;
    allocator.RewindCursor();
    for (int32_t slot = 0; slot < kMaxPeers; ++slot, allocator.AdvanceCursor())
    {
        bool used = false;
        cSessionPeer* peer = allocator.CursorPeer(used);
        if (!peer || used || peer->mStatus != kPeerIn)
            continue;
        if (allocator.AllocateAtCursor())
        {
            peer->mSlotIndex = slot;
            if (!session->AddPeer(peer, kAddNotify))
                allocator.Free(peer);
        }
    }
}

bool cWorker::Accepting(bool* handled, cAddr* sender, cSessionPeer*& peer)
{
    cSession* session = Session();
    peer = nullptr;
    if (!session || !session->mActive || mStatus.Failed())
    {
        *handled = true;
        return false;
    }
    peer = session->FindPeerByAddress(*sender);
    if (peer)
        peer->mIdle = 0;
    return true;
}

void cWorker::OnHostMessage(bool* handled, cAddr* sender, cInputPacket* message)
{
    cSessionPeer* peer = nullptr;
    if (!Accepting(handled, sender, peer))
        return;
    cSession* session = Session();
    if (!session->mHost)
        return;
    switch (message->MessageId())
    {
    case kJoinRequest: {
        if (!(session->mJoinable & 1))
            return;
        if (!peer)
        {
            int32_t slot = 0;
            peer = session->mAllocator.AllocateAny(slot);
            if (!peer)
            {
                SendRepeated(kJoinFull, *sender);
                *handled = true;
                return;
            }
            peer->Clear();
            peer->mSlotIndex = slot;
            peer->Address() = *sender;
            if (!session->AddPeer(peer, 0))
            {
                session->mAllocator.Free(peer);
                SendRepeated(kJoinFull, *sender);
                *handled = true;
                return;
            }
        }
        *handled = ProcessJoinRequest(*peer, *sender, *message);
        return;
    }
    case kJoinData:
        if (!peer || peer == session->mLocalPeer)
            return;
        *handled = true;
        if (peer->mStatus != kPeerUnk && peer->mStatus != kPeerIn)
            return;
        if (peer->ReadJoinRequest(*message))
        {
            if (peer->mStatus == kPeerUnk)
                peer->mStatus = kPeerIn;
            session->NotifyPlayers(*peer);
        }
        return;
    case kClientTick: {
        // A client that ticks while the host still waits for its join data has lost that data: the
        // acceptance is repeated, which makes the client send it again.
        if (peer && peer->mStatus == kPeerUnk && peer->mNetId >= 4 && peer->mPlayerCount > 0)
        {
            *handled = true;
            AppendJoinOk(*peer);
            return;
        }
        if (!peer || peer->mStatus != kPeerIn || peer == session->mLocalPeer)
            return;
        *handled = true;
        const uint32_t sum = message->ReadU32();
        if (message->Failed())
            return;
        if (SeqNewer(peer->mDO.mClaimedSum, sum))
            peer->mDO.mClaimedSum = sum;
        bool changed = false;
        if (peer->ReadPlayerFlags(*message, changed) && changed)
            session->NotifyPlayers(*peer);
        return;
    }
    default: return;
    }
}

bool cWorker::ProcessJoinRequest(cSessionPeer& peer, const cAddr& sender, cInputPacket& message)
{
    cSession* session = Session();
    const int32_t count = static_cast<int32_t>(message.ReadByte());
    const bool isFriend = message.ReadByte() != 0;
    const bool accept = CheckJoinInfo(message);
    cAddr resolved = peer.Address();
    const bool unusable = resolved.Read(message);
    uint8_t machineId[6];
    message.ReadMachineId(machineId);
    if (unusable || message.Failed() || count < 1 || count > kMaxLocalPlayers)
    {
        // The refusal goes where the request came from.
        peer.Address().mIp = sender.mIp;
        peer.Address().mPort = sender.mPort;
        peer.Address().mLocalIp = 0;
        peer.MarkDying(kJoinRefused);
        return false;
    }
    std::memcpy(peer.mMachineId, machineId, sizeof machineId);

    if (resolved.mIp == sender.mIp && resolved.mPort == sender.mPort)
    {
    }
    else if (resolved.mIp == sender.mIp)
        resolved.mPort = sender.mPort;
    else if (resolved.mLocalIp == sender.mIp && NetInterfaceList::IsOnLocalSubnet(sender.mIp))
    {
        // The client is on this host's local network: its claimed public address is believed only then.
        cNetCore* core = cNetCore::Get();
        if (resolved.mLocalPort != sender.mPort)
            resolved.mLocalPort = sender.mPort;
        else if (core && core->PublicAddress() == 0)
            core->SetPublicAddress(resolved.mIp);
        else if (core && core->PublicAddress() != resolved.mIp)
        {
            resolved.mIp = sender.mIp;
            resolved.mPort = sender.mPort;
        }
    }
    else
    {
        resolved.mIp = sender.mIp;
        resolved.mPort = sender.mPort;
        resolved.mLocalIp = 0;
        resolved.mLocalPort = 0;
    }
    peer.Address().mIp = resolved.mIp;
    peer.Address().mPort = resolved.mPort;
    peer.Address().mLocalIp = resolved.mLocalIp;
    peer.Address().mLocalPort = resolved.mLocalPort;

    if (session->IsBanned(peer.mMachineId))
    {
        peer.MarkDying(kJoinBanned);
        return true;
    }
    if (!accept)
    {
        peer.MarkDying(kGoAway);
        return false;
    }
    if (peer.mPlayerCount == 0)
    {
        int32_t freeFriend = 0;
        int32_t available = session->FreeSlots(nullptr, nullptr, nullptr, &freeFriend);
        if (isFriend)
            available += freeFriend;
        if (available < count)
        {
            peer.MarkDying(kJoinFull);
            return true;
        }
        peer.mPlayerCount = count;
        peer.mFriendPlayers = isFriend ? std::min(count, freeFriend) : 0;
        session->mFriendSlotsUsed += peer.mFriendPlayers;
        peer.SetNetId(NextNetId());
    }
    else if (peer.mPlayerCount != count)
    {
        peer.MarkDying(kJoinRefused);
        return false;
    }
    AppendJoinOk(peer);
    return true;
}

void cWorker::AppendJoinOk(cSessionPeer& peer)
{
    cSizedOutputPacket<128> ok;
    ok.SetMessageId(kJoinOk);
    ok.WriteByte(static_cast<uint32_t>(peer.mSlotIndex));
    ok.WriteU16(peer.mNetId);
    ok.WriteByte(static_cast<uint32_t>(Session()->mMaxPlayers));
    peer.WriteJoinAccept(ok);
    peer.Address().Write(ok);
    peer.AppendMessage(ok);
}

void cWorker::OnClientMessage(bool* handled, cAddr* sender, cInputPacket* message)
{
    cSessionPeer* peer = nullptr;
    if (!Accepting(handled, sender, peer))
        return;
    cSession* session = Session();
    if (session->mHost)
        return;
    cSessionPeer* host = session->mHostPeer;
    // These messages end or make a client's session: they count only from the host.
    if (!host || peer != host)
        return;
    *handled = true;
    switch (message->MessageId())
    {
    case kJoinOk: {
        const int32_t slot = static_cast<int32_t>(message->ReadByte());
        const uint16_t id = static_cast<uint16_t>(message->ReadU16());
        const int32_t maxPlayers = static_cast<int32_t>(message->ReadByte());
        if (message->Failed() || slot <= 0 || slot >= kMaxPeers || id < 4)
            return;
        cSessionPeer* local = session->mLocalPeer;
        if (local && local->mSlotIndex != slot)
            return;
        const bool isNew = !local;
        if (isNew)
        {
            local = session->mAllocator.Allocate(slot);
            if (!local)
                return;
            local->Clear();
            local->mSlotIndex = slot;
        }
        session->mMaxPlayers = std::min(maxPlayers, session->mPeerCapacity);
        if (isNew)
        {
            local->SetNetId(id);
            if (!session->AddPeer(local, kAddMe))
            {
                session->mAllocator.Free(local);
                return;
            }
        }
        else if (local->mNetId != id)
            local->SetNetId(id);
        local->mStatus = kPeerIn;
        host->mStatus = kPeerIn;
        local->ReadJoinAccept(*message);
        cSizedOutputPacket<512> data;
        data.SetMessageId(kJoinData);
        local->WriteJoinRequest(data);
        host->AppendMessage(data);
        return;
    }
    case kJoinRefused:
        host->MarkDying(kNoMessage);
        mStatus.Set(kTaskLostHost);
        return;
    case kJoinFull:
        host->MarkDying(kNoMessage);
        mStatus.Set(kTaskFull);
        return;
    case kJoinBanned:
        host->MarkDying(kNoMessage);
        mStatus.Set(kTaskBanned);
        return;
    case kHostLeaving:
        host->MarkDying(kNoMessage);
        mStatus.Set(kTaskSessionClosed);
        return;
    case kHostTick: {
        if (host->mStatus != kPeerIn)
        {
            *handled = false;
            return;
        }
        const uint32_t sum = message->ReadU32();
        if (!message->Failed() && cDOManager::Get())
            cDOManager::Get()->ClaimHostSum(sum);
        return;
    }
    default: return;
    }
}

void cWorker::OnLeave(bool* handled, cAddr* sender, cInputPacket*)
{
    cSessionPeer* peer = nullptr;
    if (!Accepting(handled, sender, peer))
        return;
    *handled = true;
    cSession* session = Session();
    if (!peer || peer == session->mLocalPeer)
        return;
    // On a client only the host can end the session; another player's go-away changes nothing.
    if (!session->mHost && peer != session->mHostPeer)
        return;
    peer->mStatus = kPeerDy;
}

void cWorker::OnDefault(bool* handled, cAddr* sender, cInputPacket* message)
{
    (void)handled;
    if (message->MessageId() != kGoAway)
        SendOnce(kGoAway, *sender);
}

void cJoinSession::Reset()
{
    cTask::Reset();
    mPhase = kPhaseIdle;
    mPlayerCount = 0;
    mFlags = 0;
}

int32_t cJoinSession::Join(const cAddr& host, const sLocalPlayer* begin, const sLocalPlayer* end)
{
    const int32_t count = static_cast<int32_t>(end - begin);
    cSession* session = mOwner;
    if (mStatus.mState != kTaskIdle || !session || session->mActive || count <= 0 || count > kMaxLocalPlayers)
        return count;
    cNetCore* core = cNetCore::Get();
    if (!core || core->GameSocketFailed())
    {
        mStatus.Set(kTaskSocketError);
        return count;
    }
    mStatus.Set(kTaskBusy);
    mPlayerCount = count;
    mHost = host;
    std::copy(begin, end, mPlayers);
    session->SetLocalPlayers(begin, end);
    session->Start(mUseNat ? uint32_t(kStartNegotiate) : 0u, count);
    if (session->mHostPeer)
    {
        const int32_t slot = session->mHostPeer->mSlotIndex;
        session->mHostPeer->Address() = host;
        session->mHostPeer->mSlotIndex = slot;
    }
    mPhase = kPhaseJoining;
    mElapsed = 0;
    mCancelled = false;
    return count;
}

void cJoinSession::Update(int32_t ticks)
{
    if (mPhase != kPhaseJoining)
        return;
    mElapsed += static_cast<uint32_t>(ticks);
    cSession* session = mOwner;
    if (session && session->mLocalPeer && session->mLocalPeer->mStatus == kPeerIn)
    {
        mPhase = kPhaseJoined;
        mStatus.SetIdle();
        OnJoined();
    }
    else if (session && session->AnyTaskFailed())
    {
        mPhase = kPhaseIdle;
        mStatus.SetIdle();
    }
    else if (mElapsed > sWorkerTiming::kJoinGivesUp || mCancelled)
    {
        mPhase = kPhaseIdle;
        mStatus.Set(kTaskLostHost);
    }
}
} // namespace Net
