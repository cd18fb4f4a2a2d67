#pragma once
// One local player's options: the sound volumes, and the rider names, speedometer, track map, speed
// unit, HUD opacity and computer riders' skill of the player's profile, each edited with the value editors. Changes
// reach the profile at once, so the next race shows them.

#include <cstdint>

/// The acting player's options; with any player acting, those of the first playing player who pressed
/// accept, else port 0's.
void OpenPlayerOptions();
void ShowPlayerOptions(int32_t player);
