#pragma once
// What the local players' controllers hold now, for screens that must not act on buttons held from before.
#include <cstdint>

/// True when any local player's controller holds a button of the mask (controller button bits).
bool LocalPlayerHoldsButtons(uint32_t mask);
/// The buttons that, held from the race, keep a race screen from acting on them.
uint32_t ButtonsHeldFromRace();
