#pragma once
// A split-screen session's race: every signed-in player here on the same screen, with computer riders
// to fill the grid, set up from the lobby.

#include <cstdint>

enum class eGameMode : int32_t;

/// The settings every session's race shares: its game mode, the computer's difficulty and skill (the
/// difficulty's base raised by the skill percent towards full skill), the laps of a laps choice on the track,
/// and only the start lights of the opening phases.
void ApplySessionRaceSettings(eGameMode mode, int32_t difficulty, int32_t lapsChoice, int32_t track,
                              int32_t skillPercent);
/// True when the current mode is split screen and this machine hosts it.
bool SplitScreenSessionRunning();
/// Builds the race from the session and the players' own race choices, then leaves the menus for it.
void StartSplitScreenRace();
