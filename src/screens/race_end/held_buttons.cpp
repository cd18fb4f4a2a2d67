#include "screens/race_end/held_buttons.h"

#include "pc/controller_ports.h"

bool LocalPlayerHoldsButtons(uint32_t mask)
{
    for (int port = 0; port < gControllerPortCount; ++port)
        if (gControllerPorts[port] && (gControllerPorts[port]->mButtons & mask))
            return true;
    return false;
}

uint32_t ButtonsHeldFromRace()
{
    return kButtonEscape | kButtonStart | kButtonAccept | kButtonDown | kButtonUp;
}
