#include "game/flow/port_rumble.h"

#include "pc/controller_ports.h"
#include "tweak/tweak.h"

namespace
{

// "rumble/on" belongs to the display settings; it is found by its path, and counts as on (its default)
// in a build without them.
bool RumbleOn()
{
    static auto* const on = dynamic_cast<EnumTweakVariableWorker<bool>*>(FindTweakVariable("rumble/on"));
    return !on || on->Value();
}

} // namespace

void SetPortRumble(int port, float small, float large)
{
    if (!RumbleOn() || port < 0 || port >= gControllerPortCount || !gControllerPorts[port])
        return;
    gControllerPorts[port]->mFramesSinceRumble = 0;
    gControllerPorts[port]->SetRumble(small, large);
}

void SetPlayerRumble(int port, bool lonePlayer, float small, float large)
{
    SetPortRumble(port, small, large);
    if (!lonePlayer)
        return;
    for (int other = 0; other < gControllerPortCount; ++other)
        if (LonePlayerReads(port, other))
            SetPortRumble(other, small, large);
}
