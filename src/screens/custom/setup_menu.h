#pragma once
// What the bike and gearbox set-up screens share: their popup with its legend, and the look of the
// choice lists they open.
#include "screens/framework/menu_screen.h"

/// The title bar, then the popup of the menu with its title and, while focused, the legend.
void DrawSetupMenu(const Screen* screen, sMenuDescription& menu, float position, bool focused);
/// Makes the choice editor just opened run its choices down the list, however few they are.
void RunChoicesDown();
