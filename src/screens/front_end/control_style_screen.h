#pragma once
// One player's controller set-up: automatic gears, powerslide sensitivity and rumble strength, and, when the
// player rides with a pad, the game action of each control the pad has. The layout is the profile's; every
// change reaches the player's pad at once.

#include <cstdint>

/// Shows the screen for a player (0 to 3); without askForPad only the three option rows are listed.
void ShowControlStyleScreen(int32_t player, bool askForPad);

/// Copies the layout of the player's profile to the player's pad.
void ApplyProfilePadLayout(int32_t player);
