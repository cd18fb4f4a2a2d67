#include "net/lib/net_settings.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/crc.h"
#include "net/lib/filter_system.h"
#include "net/lib/net_system.h"
#include "platform/socket/socket.h"
#include "tweak/numeric_tweak_variable.h"
#include "tweak/string_tweak_variable.h"

namespace Net
{
namespace
{
StringTweakVariable<64> gBindAddress("", "net/bind_address");
IntTweakVariable gGamePort(41455, "net/game_port", 1, 65535);
IntTweakVariable gBroadcastPort(41456, "net/broadcast_port", 1, 65535);
StringTweakVariable<64> gSearchTarget("", "net/search_target");
IntTweakVariable gSimLoss(0, "net/sim/loss", 0, 100);
IntTweakVariable gSimDelay(0, "net/sim/delay", 0, 5000);
StringTweakVariable<64> gSimNat("", "net/sim/nat");
IntTweakVariable gSimSeed(0, "net/sim/seed", 0, 0x7FFFFFFF);
} // namespace

bool ParseEndpoint(const char* text, uint32_t& ip, uint32_t& port, uint32_t defaultPort)
{
    if (!text || !*text)
        return false;
    std::string host = text;
    port = defaultPort;
    const size_t colon = host.find(':');
    if (colon != std::string::npos)
    {
        const std::string digits = host.substr(colon + 1);
        char* end = nullptr;
        const long value = std::strtol(digits.c_str(), &end, 10);
        if (digits.empty() || *end || value < 1 || value > 65535)
            return false;
        port = static_cast<uint32_t>(value);
        host.resize(colon);
    }
    uint32_t hostOrder = 0;
    if (!Platform::ParseSocketHost(host, hostOrder) || hostOrder == 0)
        return false;
    ip = IpFromHost(hostOrder);
    return true;
}

uint32_t BindAddressSetting()
{
    uint32_t hostOrder = 0;
    if (!Platform::ParseSocketHost(gBindAddress.Text(), hostOrder))
        return 0;
    return IpFromHost(hostOrder);
}

uint16_t GamePortSetting()
{
    return static_cast<uint16_t>(static_cast<int>(gGamePort));
}

uint16_t BroadcastPortSetting()
{
    return static_cast<uint16_t>(static_cast<int>(gBroadcastPort));
}

bool SearchTargetSetting(uint32_t& ip, uint32_t& port, uint32_t defaultPort)
{
    return ParseEndpoint(gSearchTarget.Text(), ip, port, defaultPort);
}

bool SimFilterSetting(sFilterSettings& settings)
{
    settings.mLossPercent = gSimLoss;
    settings.mDelayMs = gSimDelay;
    if (!settings.ParseNat(gSimNat.Text()))
        settings.mNat = sFilterSettings::eNat::None;
    return settings.mLossPercent > 0 || settings.mDelayMs > 0 || settings.mNat != sFilterSettings::eNat::None;
}
uint32_t SimSeedSetting(uint32_t bindIp, uint16_t gamePort, uint64_t nonce)
{
    if (gSimSeed > 0)
        return static_cast<uint32_t>(static_cast<int>(gSimSeed));
    // A check sum of the three spreads near addresses and clocks over far seeds.
    const uint32_t port = gamePort;
    uint32_t seed = Crc32(&bindIp, sizeof bindIp, 0xFFFFFFFFu);
    seed = Crc32(&port, sizeof port, seed);
    seed = Crc32(&nonce, sizeof nonce, seed);
    return seed != 0 ? seed : 1;
}
} // namespace Net
