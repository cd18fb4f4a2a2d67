#pragma once

// This machine's IPv4 interfaces, the local address the library reports, and the machine id.

#include <cstdint>

namespace Net
{
struct cAddr;

class NetInterfaceList
{
public:
    static constexpr int32_t kMaxEntries = 10;

    /// Reads the list once the game socket is open; true once it holds an entry.
    static bool Init();
    /// Forgets the list (a test's machines each have their own).
    static void Forget();
    static bool IsLocalAddress(uint32_t ip);
    static bool IsOnLocalSubnet(uint32_t ip);
    /// The bind address when one is set; otherwise the first interface outside 127.x, or 0. With an
    /// address record, the record this machine gives others (the public address when known).
    static void ChooseLocalAddress(uint32_t& ip, cAddr* address);
};

/// Six bytes that tell this machine from others: a hash of the host name and the home folder, never a
/// hardware address. Only bans read it.
void GetMachineId(uint8_t (&id)[6]);
/// The home folder that the machine id mixes in (the game's --home).
void SetMachineHome(const char* folder);

/// First octet 10, or 192.168; no other range counts.
bool IsPrivateAddress(uint32_t ip);
bool IsLoopbackAddress(uint32_t ip);
const char* SocketErrorName(int32_t code);
} // namespace Net
