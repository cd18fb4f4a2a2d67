#pragma once
// A list's lasting state between frames: the selected item, which steps over disabled items, and the
// scroll position, which slides toward it frame by frame and which the menu styles draw the list at.

#include "frontend/menu/menu_item.h"

#include <cstdint>

/// The selection steps by step over disabled items and stays inside the list.
int32_t StepMenuSelection(int32_t selection, MenuItems items, int32_t step);
/// The nearest enabled item at or before the selection.
int32_t SnapMenuSelection(MenuItems items, int32_t selection);
/// Once per frame: snaps the selection and slides the scroll position toward it.
void UpdateMenuScroll(MenuItems items, int32_t& selection, float& scroll);
/// Moves the selection with the buttons (up/down for vertical menus, left/right otherwise), only once the
/// scroll position has caught up with it; plays the move sounds. True when it moved.
bool MoveMenuSelection(MenuItems items, int32_t& selection, float& scroll, uint32_t buttons, bool vertical);
int32_t FindPreviousEnabledItem(MenuItems items, int32_t index);
int32_t FindNextEnabledItem(MenuItems items, int32_t index);
