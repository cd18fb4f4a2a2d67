#pragma once
// Rumble requests of the screens and the race. A request lasts while it is renewed: the port update
// stops a motor that nobody asked for during seven steps.

/// Sets the motors of a controller port (each 0 to 1) while "rumble/on" is on; otherwise does nothing.
void SetPortRumble(int port, float small, float large);

/// Sets the motors of a player's controller: the player's own port and, for a lone player, who rides with
/// every connected port (AddOtherPorts), each of those ports as well.
void SetPlayerRumble(int port, bool lonePlayer, float small, float large);
