#pragma once
// The game's two shared objects besides the peers: each client's own status, players and results for the
// host, and a host object that carries nothing.

#include "net/lib/distributed_object.h"
#include "net/lib/session.h"

namespace NetGame
{
class cToHostClientObject final : public Net::cClientDO
{
public:
    static constexpr int32_t kSize = 4096;
    /// Results are tagged with the table index and 20 times the race number modulo 3.
    static constexpr int32_t kRaceTagStep = 20;
    /// Ticks over which a change is sent at once, before the reports take over: the host must see a
    /// client's status and results within a fraction of a second, not after its next report.
    static constexpr int32_t kBurst = 20;

    cToHostClientObject() : cClientDO(kSize, kBurst) {}
    bool Read(Net::cSessionPeer& peer, Net::cInputPacket& packet) override;
    bool Write(Net::cSessionPeer& peer, Net::cOutputPacket& packet) override;
};

class cFromHostObject final : public Net::cDO
{
public:
    cFromHostObject() : cDO(1024, 0) {}
    bool Read(Net::cInputPacket&) override { return true; }
    bool Write(Net::cOutputPacket&) override { return true; }
};
} // namespace NetGame
