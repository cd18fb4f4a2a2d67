#include "screens/front_end/front_end_ports.h"

#include "pc/controller_ports.h"
#include "screens/front_end/local_players.h"
#include "screens/front_end/signon_screen.h"

bool ReadControllerPortMenus(int32_t player, sMenuInput& out)
{
    if (player < 0 || player >= gControllerPortCount || !gControllerPorts[player])
        return false;
    // A player who sits out the current single-player mode has no say in its menus; the sign-on, which asks
    // everyone who rides next, still hears him.
    if (player < kMaxLocalPlayers && LocalPlayers::Slot(player).mState == eLocalSlot::SittingOut && !IsSignonShown())
        return false;
    const Input& port = *gControllerPorts[player];
    out.mPressed = port.mPressed;
    out.mRepeat = port.mRepeat;
    out.mHeld = port.mButtons;
    out.mStickY = port.mLeftStickY;
    out.mStickX = port.mLeftStickX;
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

int32_t FrontEndPortPadSlot(int32_t port)
{
    if (port < 0 || port >= gControllerPortCount || !gControllerPorts[port])
        return -1;
    const auto* dual = dynamic_cast<const cPCDualInput*>(gControllerPorts[port]);
    if (!dual || !dual->IsPadAttached())
        return -1;
    const int slot = dual->mPad.mPort;
    return slot >= 0 && slot < kPadCount && gPadPoll.mResult[slot] == ePadResult::Connected ? slot : -1;
}

bool AnyPortPressedStart()
{
    for (int port = 0; port < gControllerPortCount; ++port)
        if (gControllerPorts[port] && (gControllerPorts[port]->mPressed & (kButtonAccept | kButtonStart)))
            return true;
    return false;
}
