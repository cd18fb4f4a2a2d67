#pragma once
// The race settings every session's race shares, and whether a split-screen session runs: every
// signed-in player here on the same screen, racing the session's table (session_race_start.h).

#include <cstdint>

enum class eGameMode : int32_t;

/// The settings every session's race shares: its game mode, the computer's difficulty and skill (the
/// difficulty's base raised by the skill percent towards full skill), the laps of a laps choice on the track
/// (or "debug/override_num_laps" when it is above 0), only the start lights of the opening phases, and no replay.
void ApplySessionRaceSettings(eGameMode mode, int32_t difficulty, int32_t lapsChoice, int32_t track,
                              int32_t skillPercent);
/// True when the current mode is split screen and this machine hosts it.
bool SplitScreenSessionRunning();
