#include "net/game/start_readiness.h"

#include "net/game/net_modes.h"
#include "net/game/net_peer.h"
#include "net/lib/net_core.h"
#include "net/lib/session.h"

namespace NetGame
{
namespace
{
bool StillJoining(const cNetPeer& peer)
{
    return peer.mStatus == Net::kPeerNeg || peer.mStatus == Net::kPeerUnk;
}

bool Waited(const Net::cSession& session, const cNetPeer& peer, bool championship)
{
    if (&peer == session.mLocalPeer)
        return false;
    return (peer.mStatus == Net::kPeerIn && !IsPeerReady(peer, championship)) || StillJoining(peer);
}
} // namespace

bool IsPeerReady(const cNetPeer& peer, bool championship)
{
    if (peer.mStatus == Net::kPeerIn && peer.mState == ePeerState::Grid)
        return true;
    const int32_t state = peer.RaceState();
    return state == static_cast<int32_t>(ePeerState::Racing) ||
           (championship && state == static_cast<int32_t>(ePeerState::PausedOnMonitor));
}

int32_t PeersNotReady(cNetBase& mode, bool championship, const cNetPeer** out, int32_t max)
{
    Net::cSession& session = mode.Session();
    int32_t count = 0;
    // Connected machines first, then those still on their way in.
    for (int32_t pass = 0; pass < 2; ++pass)
        for (int32_t i = 0; i < session.mPeerCount; ++i)
        {
            const auto* peer = static_cast<const cNetPeer*>(session.mPeers[i]);
            if (!peer || StillJoining(*peer) != (pass == 1) || !Waited(session, *peer, championship))
                continue;
            if (out && count < max)
                out[count] = peer;
            ++count;
        }
    return count;
}

void GiveStartSignal(cNetBase& mode)
{
    if (mode.Session().mHost && mode.LocalPeer())
        mode.LocalPeer()->mStartSignal = kStartSignalGo;
}

void ClearStartSignal(cNetBase& mode)
{
    if (mode.Session().mHost && mode.LocalPeer())
        mode.LocalPeer()->mStartSignal = 0;
}

bool HostHasStarted(cNetBase& mode)
{
    const cNetPeer* host = mode.HostPeer();
    if (!host || host->mStartSignal != kStartSignalGo)
        return false;
    const int32_t state = host->RaceState();
    return state >= static_cast<int32_t>(ePeerState::Racing) &&
           state <= static_cast<int32_t>(ePeerState::PausedOnMonitor);
}

bool HostInRace(cNetBase& mode)
{
    const cNetPeer* host = mode.HostPeer();
    if (!host)
        return false;
    const int32_t state = host->RaceState();
    return state >= static_cast<int32_t>(ePeerState::Grid) && state <= static_cast<int32_t>(ePeerState::Finished);
}

void SendAwayPeersNotReady(cNetBase& mode, bool championship)
{
    if (!mode.Session().mHost)
        return;
    Net::cSession& session = mode.Session();
    for (int32_t i = 0; i < session.mPeerCount; ++i)
    {
        auto* peer = static_cast<cNetPeer*>(session.mPeers[i]);
        if (peer && Waited(session, *peer, championship))
            peer->MarkDying(Net::kGoAway);
    }
}
} // namespace NetGame
