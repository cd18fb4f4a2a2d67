#pragma once
// The bike set-up of a player: tyres, suspension and rake and trail, the named set-ups of the profile
// and the gearbox. The same screens serve the menus and the race's pause menu; they edit the profile's
// active set-up in place, and the race reads it when it starts (or when the pause menu closes).
#include <cstdint>

/// Shows the set-up screen for a port's profile on its own layer, recorded, so that backing out returns
/// to the opener. Its results reach no callback.
void OpenBikeSetup(int32_t port);
