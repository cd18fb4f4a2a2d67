#pragma once
// The in-race pause menu: opened by a local player's pause input, it stops the race and offers what the
// player may do in the current game mode (continue, restart, quit, move the bike in a time trial).

#include <cstdint>

/// Opens the menu for a player (-1: the first view's player).
void ShowPauseMenu(int32_t player);
/// Applies what the pausing player changed while paused to that player's bike; called whenever the menu is
/// left.
void ApplyPauseChanges();
/// Continue and back: closes the menu and the race runs on.
void ResumeFromPause();
/// The player whose menu is open, -1 when nobody has paused.
int32_t PausingPlayer();
/// Asks whether to restart the race (or challenge) and restarts it on yes.
void ConfirmRaceRestart();
