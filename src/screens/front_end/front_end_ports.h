#pragma once
// What the front end reads of the controller ports directly, beside the menu buttons of the screen stack.

#include "screens/framework/screen_stack.h"

#include <cstdint>

/// The screen stack's input source, in the menus and in a race: each controller port's menu buttons.
bool ReadControllerPortMenus(int32_t player, sMenuInput& out);
int32_t FrontEndPortCount();
/// False for a port with no controller, or whose pad was pulled.
bool FrontEndPortConnected(int32_t port);
/// The pad slot a port rides with, or -1 when it has no pad or its pad is pulled.
int32_t FrontEndPortPadSlot(int32_t port);
/// True when some port pressed accept or start in this update.
bool AnyPortPressedStart();
