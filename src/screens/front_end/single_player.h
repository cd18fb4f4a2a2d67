#pragma once
// The single-player menu and the quick race, from its menu item to the moment the race starts loading.

#include <cstdint>

void ShowSingleplayerMenu(int32_t item);
void ShowSingleplayerMenuAtStart();

/// The quick-race options after a race, on the same choices.
void ShowQuickRaceOptionsAgain();
