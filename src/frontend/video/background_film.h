#pragma once
// The film under the lines behind every menu: the theme's own, looping, drawn over the whole screen. The
// game has one film player, so a panel that plays a film of its own (a track's, a training lesson's)
// takes it while it plays and gives it back after.

#include <cstdint>

/// Off while a panel's film plays; back on reopens the theme's film at its next draw.
void ShowBackgroundFilm(bool shown);
bool BackgroundFilmShown();
/// Once a frame behind the menus: opens the theme's film when it is not the one playing, moves it on and
/// draws it at the alpha (0..255). False, drawing nothing, while it is off or the theme's film is missing
/// (said once).
bool DrawBackgroundFilm(uint8_t alpha);
