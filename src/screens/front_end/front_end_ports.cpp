#include "screens/front_end/front_end_ports.h"

#include "pc/controller_ports.h"

bool ReadControllerPortMenus(int32_t player, sMenuInput& out)
{
    if (player < 0 || player >= gControllerPortCount || !gControllerPorts[player])
        return false;
    const Input& port = *gControllerPorts[player];
    out.mPressed = port.mPressed;
    out.mRepeat = port.mRepeat;
    out.mHeld = port.mButtons;
    out.mStickY = port.mLeftStickY;
    const auto* dual = dynamic_cast<const cPCDualInput*>(&port);
    out.mUsesPad = dual && dual->IsPadAttached();
    return true;
}

int32_t FrontEndPortCount()
{
    return gControllerPortCount;
}

bool FrontEndPortConnected(int32_t port)
{
    return port >= 0 && port < gControllerPortCount && gControllerPorts[port] && gControllerPorts[port]->IsConnected();
}

bool AnyPortPressedStart()
{
    for (int port = 0; port < gControllerPortCount; ++port)
        if (gControllerPorts[port] && (gControllerPorts[port]->mPressed & (kButtonAccept | kButtonStart)))
            return true;
    return false;
}
