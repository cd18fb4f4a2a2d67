#pragma once
// The lines of the session list's details panel for a found session, each a label and its value.

#include <array>
#include <cstdint>
#include <string>

#include "net/lib/lan_session.h"

inline constexpr int32_t kDetailLineCount = 8;

/// The found session's lines: its players and places, bike class, whether it races, then the grid, laps and
/// the computer riders' difficulty (each "n/a" for a timed session) and the collisions. The game-information
/// bytes come from the wire: a byte outside its table shows "n/a", and a bike class outside its table
/// leaves its line out. Returns the count of lines written.
int32_t DetailLines(const Net::sFoundSession& found, std::array<std::string, kDetailLineCount>& out);
