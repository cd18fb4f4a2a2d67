#pragma once

// The matchmaking server's logic, apart from its socket: availability, the registered hosts with their
// keys, listings, cookie relays and the pairing of negotiations. It answers strangers with nothing larger
// than what they sent and keeps no state for them until they echo a token, a keyed hash of their address
// and a 30 s epoch.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "net/lib/matchmaking/match_wire.h"
#include "net/lib/net_system.h"

namespace Matchmaker
{
struct sServerLimits
{
    int32_t mMaxHosts = 1000;
    int32_t mMaxPending = 4096;
    uint64_t mHostSilenceMs = 45000;
    uint64_t mPendingMs = 10000;
    uint64_t mEpochMs = 30000;
    int32_t mRelaysPerSecond = 10; ///< To one host
};

struct sReply
{
    std::vector<uint8_t> mBytes;
    Net::sEndpoint mTo;
};

class cMatchServer
{
public:
    /// gameName and secret: the one game this server serves. serverKey keys the tokens.
    cMatchServer(const char* gameName, const char* secret, uint64_t serverKey, const sServerLimits& limits = {});

    /// Handles one datagram; what to send goes to replies.
    void Handle(const uint8_t* data, int32_t size, const Net::sEndpoint& from, uint64_t nowMs,
                std::vector<sReply>& replies);
    /// Expires silent hosts and unpaired negotiations.
    void Expire(uint64_t nowMs);

    int32_t HostCount() const { return static_cast<int32_t>(mHosts.size()); }
    int32_t PendingCount() const { return static_cast<int32_t>(mPending.size()); }
    uint32_t Token(const Net::sEndpoint& from, uint64_t nowMs) const;

private:
    struct sKey
    {
        uint8_t mNumber = 0;
        uint8_t mIndex = 0; ///< Player keys: the player's index
        std::string mValue;
    };
    struct sHost
    {
        uint32_t mPrivateIp = 0;
        uint16_t mPrivatePort = 0;
        std::vector<sKey> mKeys;
        uint64_t mLastMs = 0;
        uint64_t mRelayWindowMs = 0;
        int32_t mRelaysInWindow = 0;
    };
    struct sSide
    {
        bool mPresent = false;
        Net::sEndpoint mPublic;
        uint32_t mPrivateIp = 0;
        uint16_t mPrivatePort = 0;
    };
    struct sPending
    {
        sSide mSides[2];
        uint64_t mFirstMs = 0;
    };
    using tEndpointKey = std::pair<uint32_t, uint16_t>;

    bool TokenValid(uint32_t token, const Net::sEndpoint& from, uint64_t nowMs) const;
    bool TagValid(const uint8_t* data, int32_t size) const;
    void Challenge(const uint8_t (&prefix)[2], const Net::sEndpoint& from, uint64_t nowMs,
                   std::vector<sReply>& replies) const;
    /// A reply that tells the sender its address as the server sees it.
    void Echo(Net::Match::eKind kind, const Net::sEndpoint& from, std::vector<sReply>& replies) const;
    void OnRegister(Net::Match::cReader& in, const uint8_t* data, int32_t size, const Net::sEndpoint& from,
                    uint64_t nowMs, std::vector<sReply>& replies);
    void OnList(Net::Match::cReader& in, const Net::sEndpoint& from, std::vector<sReply>& replies) const;
    void OnRelay(Net::Match::cReader& in, const Net::sEndpoint& from, uint64_t nowMs, std::vector<sReply>& replies);
    void OnNegotiate(Net::Match::cReader& in, const Net::sEndpoint& from, uint64_t nowMs, std::vector<sReply>& replies);

    std::string mGameName;
    std::string mSecret;
    uint8_t mTokenKey[16] = {};
    sServerLimits mLimits;
    std::map<tEndpointKey, sHost> mHosts;
    std::map<std::pair<uint32_t, tEndpointKey>, sPending> mPending; ///< By cookie and scope
};
} // namespace Matchmaker
