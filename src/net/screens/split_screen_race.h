#pragma once
// A split-screen session's race: every signed-in player here on the same screen, with computer riders
// to fill the grid, set up from the lobby.

/// True when the current mode is split screen and this machine hosts it.
bool SplitScreenSessionRunning();
/// Builds the race from the session and the players' own race choices, then leaves the menus for it.
void StartSplitScreenRace();
