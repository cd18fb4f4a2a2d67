#pragma once
// The extras: the saved replays, the goals still to unlock, the credits and the page about the game.

#include <cstdint>

void ShowExtrasMenu(int32_t item);
/// The replay list again, as the menus come back from a watched replay.
void ShowReplaysAgain();
