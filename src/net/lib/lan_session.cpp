#include "net/lib/lan_session.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

#include "core/str.h"
#include "net/lib/interface_list.h"
#include "net/lib/net_settings.h"

namespace Net
{
namespace
{
constexpr int32_t kDiscoverySize = 768;

/// Message ids 2 and 3 are claimed once for all create tasks and once for all find tasks of a core.
struct sClaim
{
    int32_t mCount = 0;
    cMessageSignal* mSignal = nullptr;
};
std::map<std::pair<const cNetCore*, int32_t>, sClaim> gClaims;

cMessageSignal* Claim(int32_t id)
{
    cNetCore* core = cNetCore::Get();
    if (!core)
        return nullptr;
    sClaim& claim = gClaims[{core, id}];
    if (claim.mCount++ == 0)
        claim.mSignal = core->RegisterMessageId(id);
    return claim.mSignal;
}

void Release(int32_t id)
{
    cNetCore* core = cNetCore::Get();
    auto it = gClaims.find({core, id});
    if (it == gClaims.end())
        return;
    if (--it->second.mCount == 0)
    {
        core->UnregisterMessageId(id);
        gClaims.erase(it);
    }
}

bool ReadGameId(cInputPacket& message)
{
    char id[16];
    message.ReadString(id, sizeof id);
    const cNetCore* core = cNetCore::Get();
    return !message.Failed() && core && std::strcmp(id, core->GameId()) == 0;
}

/// A one-message datagram with the message's bytes.
bool SendSingle(cOutputPacket& message, uint32_t ip, uint32_t port, bool broadcast)
{
    cNetCore* core = cNetCore::Get();
    if (!core || message.Overflowed())
        return false;
    cSizedWireOutputPacket<kDiscoverySize + 2> datagram;
    datagram.BeginMessage(message.MessageId());
    datagram.WriteBytes(message.Data(), message.Length());
    if (broadcast)
        return core->SendDatagram(datagram, nullptr);
    return core->SendDatagramTo(datagram, ip, port);
}
} // namespace

void cCreateSession::Start(int32_t publicPlaces, int32_t privatePlaces, const char* sessionName,
                           const char* gameModeName, const sLocalPlayer* begin, const sLocalPlayer* end, int32_t value)
{
    cSession* session = mOwner;
    if (mStatus.mState != kTaskIdle || !session || session->mActive)
        return;
    cNetCore* core = cNetCore::Get();
    if (!core || core->GameSocketFailed())
    {
        mStatus.Set(kTaskSocketError);
        return;
    }
    mStatus.SetIdle();
    mStatus.Set(kTaskBusy);
    session->SetLocalPlayers(begin, end);
    session->mMaxPlayers = std::min(publicPlaces + privatePlaces, kMaxPeers);
    (void)privatePlaces;
    const int32_t maxPlayers = session->mMaxPlayers;
    session->Start(kStartHost, static_cast<int32_t>(end - begin));
    session->mMaxPlayers = maxPlayers;
    session->mSessionName = sessionName ? sessionName : "";
    session->mGameModeName = gameModeName ? gameModeName : "";
    mValue = value;
}

void cCreateSession::Update(int32_t)
{
    if (mStatus.mState == kTaskBusy && (!mOwner || !mOwner->mActive))
        mStatus.SetIdle();
}

cLANCreateSession::cLANCreateSession() : Signals::cReceiver<Signals::cNoLock>(1)
{
    if (cMessageSignal* signal = Claim(kSessionQuery))
        signal->Connect(this, &cLANCreateSession::OnQuery);
}

cLANCreateSession::~cLANCreateSession()
{
    DisconnectAll();
    Release(kSessionQuery);
}

void cLANCreateSession::OnQuery(bool* handled, cAddr* sender, cInputPacket* message)
{
    cSession* session = mOwner;
    if (mStatus.mState != kTaskBusy || !(mValue & kAnswerQueries) || !session || !session->mActive || !session->mHost ||
        message->MessageId() != kSessionQuery)
        return;
    *handled = true;
    if (!ReadGameId(*message))
        return;
    cNetCore* core = cNetCore::Get();
    int32_t usedPublic = 0, freePublic = 0;
    session->FreeSlots(&usedPublic, &freePublic, nullptr, nullptr);
    cSizedOutputPacket<kDiscoverySize> reply;
    reply.SetMessageId(kSessionReply);
    reply.WriteString(core->GameId());
    const cSessionPeer* host = session->mHostPeer;
    (host ? host->Address() : session->OwnAddress()).Write(reply);
    reply.WriteByte(static_cast<uint32_t>(std::clamp(usedPublic + freePublic, 0, 255)));
    reply.WriteByte(static_cast<uint32_t>(std::clamp(usedPublic, 0, 255)));
    reply.WriteString(host && host->mPlayerCount > 0 ? host->mPlayers[0]->mName.CStr() : "");
    reply.WriteString(session->mSessionName.CStr());
    reply.WriteString(session->mGameModeName.CStr());
    WriteGameInfo(reply);
    // A request from a broadcast socket is answered at the game port; any other at its own port, so that
    // machines that share an address on other ports get their answers.
    const uint32_t port = sender->mPort == core->BroadcastPort() ? core->GamePort() : sender->mPort;
    SendSingle(reply, sender->mIp, port, false);
}

cLANFindSession::cLANFindSession() : Signals::cReceiver<Signals::cNoLock>(1)
{
    if (cMessageSignal* signal = Claim(kSessionReply))
        signal->Connect(this, &cLANFindSession::OnReply);
    mTarget.Clear();
}

cLANFindSession::~cLANFindSession()
{
    DisconnectAll();
    Release(kSessionReply);
}

void cLANFindSession::Reset()
{
    cTask::Reset();
    mCount = 0;
    mTimeLeft = 0;
    mTarget.Clear();
    mTarget.mIp = 0;
    if (const cNetCore* core = cNetCore::Get())
        mTarget.mPort = core->GamePort();
}

void cLANFindSession::SetTarget(uint32_t ip, uint32_t port)
{
    mTarget.Clear();
    mTarget.mIp = ip;
    mTarget.mPort = port;
}

void cLANFindSession::StartSearch()
{
    if (mTimeLeft != 0)
        return;
    cNetCore* core = cNetCore::Get();
    if (!core || core->GameSocketFailed())
    {
        mStatus.Set(kTaskSocketError);
        return;
    }
    mTimeLeft = kSearchTicks;
    mNextQuery = kSearchTicks;
    mStatus.Set(kTaskBusy);
}

void cLANFindSession::CancelSearch()
{
    mTimeLeft = 0;
    if (mStatus.mState == kTaskBusy)
        mStatus.SetIdle();
}

void cLANFindSession::Update(int32_t ticks)
{
    if (mTimeLeft == 0)
        return;
    // A request goes out whenever the countdown reaches or passes a multiple of 75, whatever the step.
    if (mTimeLeft <= mNextQuery)
    {
        SendQuery();
        mNextQuery = ((mTimeLeft - 1) / kQueryEvery) * kQueryEvery;
    }
    mTimeLeft = mTimeLeft > uint32_t(ticks) ? mTimeLeft - uint32_t(ticks) : 0;
    if (mTimeLeft == 0)
        mStatus.SetIdle();
}

void cLANFindSession::SendQuery()
{
    cNetCore* core = cNetCore::Get();
    if (!core)
        return;
    cSizedOutputPacket<kDiscoverySize> query;
    query.SetMessageId(kSessionQuery);
    query.WriteString(core->GameId());
    uint32_t ip = mTarget.mIp, port = mTarget.mPort ? mTarget.mPort : core->GamePort();
    if (ip == 0 && !SearchTargetSetting(ip, port, core->GamePort()))
    {
        SendSingle(query, 0, 0, true);
        return;
    }
    SendSingle(query, ip, port, false);
}

void cLANFindSession::OnReply(bool* handled, cAddr* sender, cInputPacket* message)
{
    if (mTimeLeft == 0 || message->MessageId() != kSessionReply)
        return;
    *handled = true;
    if (!ReadGameId(*message))
        return;
    cAddr claimed;
    claimed.Clear();
    if (claimed.Read(*message))
        return;
    uint32_t ownIp = 0;
    NetInterfaceList::ChooseLocalAddress(ownIp, nullptr);
    const cNetCore* core = cNetCore::Get();
    if (sender->mIp == ownIp && core && sender->mPort == core->GamePort())
        return;
    sFoundSession read;
    read.mHost = *sender;
    read.mPublicPlaces = static_cast<int32_t>(message->ReadByte());
    read.mPublicPlayers = static_cast<int32_t>(message->ReadByte());
    message->ReadString(read.mHostName, sizeof read.mHostName);
    message->ReadString(read.mSessionName, sizeof read.mSessionName);
    message->ReadString(read.mGameModeName, sizeof read.mGameModeName);
    if (message->Failed() || !ReadGameInfo(*message, read) || message->Failed())
        return;
    int32_t index = 0;
    while (index < mCount && !(mFound[index].mHost.mIp == sender->mIp && mFound[index].mHost.mPort == sender->mPort))
        ++index;
    if (index == mCount)
    {
        if (mCount >= kMaxFound)
            return;
        ++mCount;
    }
    mFound[index] = read;
}
} // namespace Net
