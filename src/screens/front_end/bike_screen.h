#pragma once
// The player's bike behind the menus: a screen on layer 1 that draws it while the menu screen on layer 2
// asks for it (ScreenFlags::kShowsBike), sliding it in and out with that screen, and the close look at it
// with only a back legend.
#include "data/game_tables.h"

#include <cstdint>

/// Shows the bike screen on its layer, where it stays for the whole front end; it draws nothing until
/// ShowCurrentBike.
void ShowBikeScreen();
/// Puts the acting player's bike of the class on the bike screen and turns its drawing on: his own
/// rider's custom bike with ownBike or when the quick race's choice of the class is his own rider, else
/// the bike of the built-in rider that choice names.
void ShowCurrentBike(GameType type, bool ownBike);
/// Whether the bike screen draws the bike now.
bool BikeScreenDrawsBike();
/// The close look at the acting player's bike of the class, titled title; back goes back on layer 2.
void ShowBikeView(const char* title, GameType type);
