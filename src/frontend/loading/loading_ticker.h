#pragma once
// The hint band of the loading screens: one hint at a time scrolls in from the right and, once it has
// left on the left, another takes its place, never the one just shown.

#include <cstdint>

inline constexpr int32_t kLoadingHintCount = 16;

/// The hints' text ids.
const int32_t* LoadingHintIds();

/// Chooses the next hint by the ticker's own generator (which no race reads): 4 bits of each draw,
/// drawn again while they give the hint shown last.
int32_t PickLoadingHint();
int32_t CurrentLoadingHint();
/// The ticker back at the right edge (640) with a new hint; `nowMs` is the clock in milliseconds.
void ResetLoadingTicker(uint32_t nowMs);
/// A new run of the ticker: a new hint that starts inside the band, at the game clock's time.
void ResetLoadingTicker();
/// Moves the ticker by the milliseconds since its last move; a new hint once this one has gone off the
/// left edge. `hintWidth` is the current hint's width in 640 x 480 units.
void ScrollLoadingTicker(uint32_t nowMs, float hintWidth);
/// The ticker's left edge, 640 x 480 units.
float LoadingTickerX();
/// Draws the band and the hint.
void DrawLoadingTicker();
/// Moves and draws, at the game clock's time.
void ScrollAndDrawLoadingTicker();
