#pragma once
// The films under the lines behind every menu, one per theme: the background's slate fill, dark at the
// foot, with broad soft glows in the theme's colour drifting round slowly. Every motion turns a whole
// number of times in the film's length, so that its loop shows no seam. Silent.

#include <cstdint>
#include <vector>

/// The main class's film (a cool blue glow) or the street class's (the orange accent).
std::vector<uint8_t> MakeBackgroundFilm(bool streetTheme);
