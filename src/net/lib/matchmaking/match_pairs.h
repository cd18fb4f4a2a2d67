#pragma once

// Pairs of clients of an internet session that cannot reach each other: each client reports which peers
// it still has to reach and which it reaches (a client object), and the host lists the pairs that are to
// negotiate, each with a cookie (a host object).

#include <cstdint>

#include "net/lib/distributed_object.h"
#include "net/lib/session.h"

namespace Net
{
/// A client's report of the other peers, kept in the NAT report of its session peer.
class cMatchClientNegotiateState final : public cClientDO
{
public:
    cMatchClientNegotiateState() : cClientDO(70, 0) {}
    bool Write(cSessionPeer& peer, cOutputPacket& packet) override;
    bool Read(cSessionPeer& peer, cInputPacket& packet) override;
};

struct sNegotiatePair
{
    uint16_t mFirst = 0;
    int32_t mFirstCount = 0; ///< What the first reports for the second when the pair was made
    uint16_t mSecond = 0;
    int32_t mSecondCount = 0;
    uint16_t mCookie = 0;
};

/// The host's list of pairs; a client's copy holds the counts as 0.
class cMatchHostNegotiateList final : public cDO
{
public:
    static constexpr int32_t kMaxPairs = 16; ///< What 100 bytes hold

    cMatchHostNegotiateList() : cDO(100, 1) {}
    bool Write(cOutputPacket& packet) override;
    bool Read(cInputPacket& packet) override;
    void Reset() override
    {
        cDO::Reset();
        mCount = 0;
    }

    /// Drops pairs whose peers are gone or whose reports moved on; adds pairs for peers that report others
    /// unreached. cookie draws a new cookie.
    void Rebuild(cSession& session, uint16_t (*cookie)(void*), void* context);
    /// The first pair that names id, or null.
    const sNegotiatePair* Find(uint16_t id) const;

    sNegotiatePair mPairs[kMaxPairs];
    int32_t mCount = 0;
};

/// What peer a reports for peer b: the failure count of b in a's first list, else in its second; 0xFFFF
/// when a lists no b.
int32_t ReportedValue(const cSessionPeer& a, uint16_t b);
/// Rebuilds the local peer's two lists from the other peers' address records.
void RebuildReachLists(cSession& session);
} // namespace Net
