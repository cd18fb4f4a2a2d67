#pragma once
// The minigame menu: a list kept for minigames, of which the game has none yet, so it is empty. No menu
// opens it; the menus return to it when a race was started from it.

void ShowMinigameMenu();
