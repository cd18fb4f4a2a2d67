#pragma once

// Looks up the matchmaking service's host names on a thread of its own ("Net:PrimerThread"), since a
// look-up blocks; the main thread asks again each update until the answer is there.

#include <cstdint>

namespace Net
{
enum class ePrimed : int32_t
{
    Failed = 0,
    Resolved = 1,
    Pending = 2,
};

/// Asks for name: Resolved gives its IPv4 address (network order) in ip.
ePrimed PrimeHost(const char* name, uint32_t& ip);
/// Forgets every answer and every name still waiting.
void FlushHostCache();
} // namespace Net
