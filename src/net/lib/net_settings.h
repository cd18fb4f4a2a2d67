#pragma once

// The settings of the network library, read where they are used.

#include <cstdint>

namespace Net
{
/// "net/bind_address": both sockets' local address, network order; 0 for any.
uint32_t BindAddressSetting();
uint16_t GamePortSetting();      ///< "net/game_port"
uint16_t BroadcastPortSetting(); ///< "net/broadcast_port"; 65535: no broadcast socket
/// "net/search_target", "ip[:port]": where searches without a target ask; false when empty or unreadable.
bool SearchTargetSetting(uint32_t& ip, uint32_t& port, uint32_t defaultPort);
struct sFilterSettings;
/// "net/sim/loss", "net/sim/delay" and "net/sim/nat": false when none is set (no filter is wanted).
bool SimFilterSetting(sFilterSettings& settings);
/// The loss simulation's first random number: "net/sim/seed" when it is above 0, else one mixed from this
/// copy's bind address and game port and the nonce (the start's clock), so that copies on one machine,
/// and two runs of one copy, lose different datagrams as real links do.
uint32_t SimSeedSetting(uint32_t bindIp, uint16_t gamePort, uint64_t nonce);

/// Reads "ip" or "ip:port" into network-order ip and host-order port; false when unreadable.
bool ParseEndpoint(const char* text, uint32_t& ip, uint32_t& port, uint32_t defaultPort);
} // namespace Net
