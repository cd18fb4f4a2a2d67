#pragma once
// The gearbox of a player's set-up: custom ratios on or off, the final drive and six gear ratios. Shown
// from the bike set-up screen; what it edits reaches the profile when the screen is left.
#include <cstdint>

void ShowGearboxSetup(int32_t port);
