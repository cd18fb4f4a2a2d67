#pragma once

#include "core/controls/action_map.h"
#include "platform/input_devices.h"

#include <string>
#include <vector>

class cLauncherConfig;

namespace Dialogs
{
class cDialog;
}

constexpr int kMaxPlayerDevices = 4;

/// Which devices each of the four players uses, by id, as the settings file stores them.
struct sAssignments
{
    std::vector<Platform::sDeviceId> mDevices[kBindingPlayers];
};

/// The players' devices from "PCcontrol/<player>/..."; with no count for the first player, it gets the
/// keyboard. Counts are held to four devices.
sAssignments ReadControllerAssignments(const cLauncherConfig& config);
void WriteControllerAssignments(const sAssignments& assignments, cLauncherConfig& config);

/// The key that tells the device has had its defaults ("GUID-0x...-encountered").
std::string EncounteredKey(const Platform::sDeviceId& id);

/// Whether a keyboard player's bindings use a key through which a desktop shortcut may end the game.
bool UsesReservedKeys(const cActionMap& map, const sAssignments& assignments);

/// Configure Controllers: the players' devices and bindings, written to korvan.cfg and controls.cfg on OK.
void ConfigureControllers(Dialogs::cDialog& owner);
