#pragma once

// The requests a machine sends to the matchmaking server, built into a caller's buffer. Requests that
// the secret key guards carry a keyed tag over their bytes (taken with the tag's own field zeroed).

#include <cstdint>
#include <vector>

#include "net/lib/matchmaking/match_wire.h"

namespace Net::Match
{
/// A reported key: its number, a player's index for player keys, and the value.
struct sReportKey
{
    uint8_t mNumber = 0;
    uint8_t mIndex = 0;
    char mValue[kMaxValue + 1] = {};
};

/// A key with its value cut to the field.
sReportKey MakeReportKey(uint8_t number, const char* value, uint8_t index = 0);

/// Each builder returns the datagram's size, 0 when it does not fit.
int32_t BuildAvailQuery(uint8_t* out, const char* game);
int32_t BuildRegister(uint8_t* out, uint32_t token, const char* secret, const char* game, uint32_t privateIp,
                      uint16_t privatePort, const std::vector<sReportKey>& keys);
int32_t BuildTokenOnly(uint8_t* out, eKind kind, uint32_t token);
int32_t BuildList(uint8_t* out, uint32_t token, const char* secret, const char* game);
int32_t BuildRelay(uint8_t* out, uint32_t token, uint32_t hostIp, uint16_t hostPort, uint32_t cookie);
int32_t BuildNegInit(uint8_t* out, uint32_t token, uint32_t cookie, uint8_t index, uint32_t scopeIp, uint16_t scopePort,
                     uint32_t privateIp, uint16_t privatePort);
int32_t BuildProbe(uint8_t* out, uint32_t cookie, uint8_t index);

/// One host of a listing.
struct sListedHost
{
    uint32_t mPublicIp = 0;
    uint16_t mPublicPort = 0;
    uint32_t mPrivateIp = 0;
    uint16_t mPrivatePort = 0;
    bool mDirect = false;
    std::vector<sReportKey> mKeys;

    /// The value of a key, or null.
    const char* Key(uint8_t number, uint8_t index = 0) const;
};
/// Reads the hosts of a listing part; false when the part is malformed (nothing is taken then).
bool ReadListPart(const uint8_t* data, int32_t size, std::vector<sListedHost>& hosts);
} // namespace Net::Match
