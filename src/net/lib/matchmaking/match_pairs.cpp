#include "net/lib/matchmaking/match_pairs.h"

namespace Net
{
bool cMatchClientNegotiateState::Write(cSessionPeer& peer, cOutputPacket& packet)
{
    if (!peer.mSession)
        return false;
    const bool negotiating = peer.mNegotiating || peer.mSession->mPeerCount <= 2;
    packet.WriteByte((negotiating ? 0x80u : 0u) | static_cast<uint32_t>(peer.mUnreachedCount & 0x7F));
    for (int32_t i = 0; i < peer.mUnreachedCount; ++i)
    {
        packet.WriteU16(peer.mUnreached[i].mPeerId);
        packet.WriteByte(static_cast<uint32_t>(peer.mUnreached[i].mFailures) & 0xFF);
    }
    packet.WriteByte(static_cast<uint32_t>(peer.mReachedCount));
    for (int32_t i = 0; i < peer.mReachedCount; ++i)
    {
        packet.WriteU16(peer.mReached[i].mPeerId);
        packet.WriteByte(static_cast<uint32_t>(peer.mReached[i].mFailures) & 0xFF);
    }
    return !packet.Overflowed();
}

bool cMatchClientNegotiateState::Read(cSessionPeer& peer, cInputPacket& packet)
{
    // Counts come from another machine: each list keeps within its entries, and a short report changes
    // nothing.
    cSessionPeer::sReachEntry unreached[64], reached[64];
    const uint32_t lead = packet.ReadByte();
    const int32_t first = static_cast<int32_t>(lead & 0x7F);
    for (int32_t i = 0; i < first; ++i)
    {
        const uint16_t id = static_cast<uint16_t>(packet.ReadU16());
        const int32_t failures = static_cast<int32_t>(packet.ReadByte());
        if (i < 64)
            unreached[i] = {id, failures};
    }
    const int32_t second = static_cast<int32_t>(packet.ReadByte());
    for (int32_t i = 0; i < second; ++i)
    {
        const uint16_t id = static_cast<uint16_t>(packet.ReadU16());
        const int32_t failures = static_cast<int32_t>(packet.ReadByte());
        if (i < 64)
            reached[i] = {id, failures};
    }
    if (packet.Failed())
        return false;
    peer.mNegotiating = (lead & 0x80) != 0;
    peer.mUnreachedCount = first < 64 ? first : 64;
    peer.mReachedCount = second < 64 ? second : 64;
    for (int32_t i = 0; i < peer.mUnreachedCount; ++i)
        peer.mUnreached[i] = unreached[i];
    for (int32_t i = 0; i < peer.mReachedCount; ++i)
        peer.mReached[i] = reached[i];
    return true;
}

bool cMatchHostNegotiateList::Write(cOutputPacket& packet)
{
    packet.WriteByte(static_cast<uint32_t>(mCount));
    for (int32_t i = 0; i < mCount; ++i)
    {
        packet.WriteU16(mPairs[i].mFirst);
        packet.WriteU16(mPairs[i].mSecond);
        packet.WriteU16(mPairs[i].mCookie);
    }
    return !packet.Overflowed();
}

bool cMatchHostNegotiateList::Read(cInputPacket& packet)
{
    const int32_t count = static_cast<int32_t>(packet.ReadByte());
    if (count > kMaxPairs)
        return false;
    sNegotiatePair read[kMaxPairs];
    for (int32_t i = 0; i < count; ++i)
    {
        read[i].mFirst = static_cast<uint16_t>(packet.ReadU16());
        read[i].mSecond = static_cast<uint16_t>(packet.ReadU16());
        read[i].mCookie = static_cast<uint16_t>(packet.ReadU16());
    }
    if (packet.Failed())
        return false;
    mCount = count;
    for (int32_t i = 0; i < count; ++i)
        mPairs[i] = read[i];
    return true;
}

const sNegotiatePair* cMatchHostNegotiateList::Find(uint16_t id) const
{
    for (int32_t i = 0; i < mCount; ++i)
        if (mPairs[i].mFirst == id || mPairs[i].mSecond == id)
            return &mPairs[i];
    return nullptr;
}

int32_t ReportedValue(const cSessionPeer& a, uint16_t b)
{
    for (int32_t i = 0; i < a.mUnreachedCount; ++i)
        if (a.mUnreached[i].mPeerId == b)
            return a.mUnreached[i].mFailures;
    for (int32_t i = 0; i < a.mReachedCount; ++i)
        if (a.mReached[i].mPeerId == b)
            return a.mReached[i].mFailures;
    return 0xFFFF;
}

void cMatchHostNegotiateList::Rebuild(cSession& session, uint16_t (*cookie)(void*), void* context)
{
    int32_t kept = 0;
    for (int32_t i = 0; i < mCount; ++i)
    {
        const sNegotiatePair& p = mPairs[i];
        const cSessionPeer* first = session.FindPeer(p.mFirst);
        const cSessionPeer* second = session.FindPeer(p.mSecond);
        if (first && second &&
            (ReportedValue(*first, p.mSecond) == p.mFirstCount || ReportedValue(*second, p.mFirst) == p.mSecondCount))
            mPairs[kept++] = p;
    }
    mCount = kept;
    for (int32_t i = 0; i < session.mPeerCount && mCount < kMaxPairs; ++i)
    {
        const cSessionPeer& walked = *session.mPeers[i];
        if (walked.mNegotiating || Find(walked.mNetId))
            continue;
        const cSessionPeer* best = nullptr;
        int32_t bestSum = 0;
        for (int32_t k = 0; k < walked.mUnreachedCount; ++k)
        {
            const cSessionPeer* other = session.FindPeer(walked.mUnreached[k].mPeerId);
            if (!other || other == &walked || other->mNegotiating || Find(other->mNetId))
                continue;
            const int32_t sum = ReportedValue(walked, other->mNetId) + ReportedValue(*other, walked.mNetId);
            if (!best || sum < bestSum)
            {
                best = other;
                bestSum = sum;
            }
        }
        if (!best)
            continue;
        mPairs[mCount++] = {walked.mNetId, ReportedValue(walked, best->mNetId), best->mNetId,
                            ReportedValue(*best, walked.mNetId), cookie(context)};
    }
}

void RebuildReachLists(cSession& session)
{
    cSessionPeer* local = session.mLocalPeer;
    if (!local)
        return;
    local->mUnreachedCount = 0;
    local->mReachedCount = 0;
    for (int32_t i = 0; i < session.mPeerCount; ++i)
    {
        const cSessionPeer* peer = session.mPeers[i];
        if (peer == local || peer == session.mHostPeer)
            continue;
        const eNatState state = peer->Address().mNatState;
        const cSessionPeer::sReachEntry entry{peer->mNetId, peer->Address().mCounter};
        if (state == eNatState::NeedNeg || state == eNatState::DoingNeg || state == eNatState::FailedNeg)
        {
            if (local->mUnreachedCount < 64)
                local->mUnreached[local->mUnreachedCount++] = entry;
        }
        else if (local->mReachedCount < 64)
            local->mReached[local->mReachedCount++] = entry;
    }
}
} // namespace Net
