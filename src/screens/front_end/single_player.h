#pragma once
// The single-player menu, the quick race and the time trial, from their menu items to the moment the race
// starts loading.

#include <cstdint>

void ShowSingleplayerMenu(int32_t item);
void ShowSingleplayerMenuAtStart();
/// Back to the single-player menu on its championship item.
void BackToSingleplayerChampionship();
/// Back to the single-player menu on its career item.
void BackToSingleplayerCareer();
/// Back to the single-player menu on its first item, from a menu it opened.
void BackToSingleplayerMenu();

/// The go-away screen, then the race set up in the menus loads.
void LaunchRaceFromMenus();

/// The quick-race options after a race, on the same choices.
void ShowQuickRaceOptionsAgain();
/// The time-trial options after a time trial, on the same choices.
void ShowTimeTrialOptionsAgain();
