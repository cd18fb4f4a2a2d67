#include "launcher/controller_window.h"

#include "launcher/launcher_config.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{

std::string PlayerPrefix(int player)
{
    return "PCcontrol/" + std::to_string(player);
}

std::string PortionKey(int player, int device, int portion)
{
    return PlayerPrefix(player) + "/controller" + std::to_string(device) + "/portion" + std::to_string(portion);
}

} // namespace

sAssignments ReadControllerAssignments(const cLauncherConfig& config)
{
    sAssignments assignments;
    for (int p = 0; p < kBindingPlayers; ++p)
    {
        const int count = std::clamp(config.GetInt((PlayerPrefix(p) + "/count").c_str(), 0), 0, kMaxPlayerDevices);
        for (int c = 0; c < count; ++c)
        {
            Platform::sDeviceId id;
            for (int j = 0; j < 4; ++j)
                id.mPortion[j] = uint32_t(config.GetInt(PortionKey(p, c, j).c_str(), 0));
            assignments.mDevices[p].push_back(id);
        }
    }
    if (!config.Has("PCcontrol/0/count"))
        assignments.mDevices[0].push_back(Platform::kKeyboardDeviceId);
    return assignments;
}

void WriteControllerAssignments(const sAssignments& assignments, cLauncherConfig& config)
{
    for (int p = 0; p < kBindingPlayers; ++p)
    {
        const int count = std::min(int(assignments.mDevices[p].size()), kMaxPlayerDevices);
        config.SetInt((PlayerPrefix(p) + "/count").c_str(), count);
        for (int c = 0; c < count; ++c)
            for (int j = 0; j < 4; ++j)
                config.SetInt(PortionKey(p, c, j).c_str(), int32_t(assignments.mDevices[p][c].mPortion[j]));
    }
}

std::string EncounteredKey(const Platform::sDeviceId& id)
{
    char key[96];
    std::snprintf(key, sizeof(key), "GUID-0x%x%x%x%x-encountered", id.mPortion[0], id.mPortion[1], id.mPortion[2],
                  id.mPortion[3]);
    return key;
}

bool UsesReservedKeys(const cActionMap& map, const sAssignments& assignments)
{
    using Platform::eKey;
    constexpr eKey kReserved[] = {eKey::Tab,      eKey::LeftControl, eKey::RightControl, eKey::LeftAlt,
                                  eKey::RightAlt, eKey::F4,          eKey::Delete};
    for (int p = 0; p < kBindingPlayers; ++p)
    {
        const auto& devices = assignments.mDevices[p];
        if (std::find(devices.begin(), devices.end(), Platform::kKeyboardDeviceId) == devices.end())
            continue;
        for (int a = 0; a < kActionCount; ++a)
        {
            const sBinding& binding = map.Get(p, a);
            if (binding.mDevice != Platform::eDeviceKind::Keyboard)
                continue;
            for (eKey key : kReserved)
                if (binding.mControl.mIndex == uint8_t(key))
                    return true;
        }
    }
    return false;
}
