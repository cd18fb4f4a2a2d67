#pragma once
// The scrolling of the results table: the first visible row as a whole-row target and an animated
// position that follows it. Both live in settings, so that the console can read and move them.
#include <cstdint>

/// Rows the table shows at once; a scroll moves by six of them.
inline constexpr int32_t kResultsVisibleRows = 8;
inline constexpr int32_t kResultsScrollStep = 6;
inline constexpr int32_t kResultsScrollMax = 20;

struct sResultsScroll
{
    int32_t mTarget = 0;   ///< First visible row, 0 to kResultsScrollMax
    float mCurrent = 0.0f; ///< The drawn first row, moving toward the target
};

/// The scroll on entry: the block of rows that holds the first local rider (firstLocal = length for none).
sResultsScroll InitialResultsScroll(int32_t firstLocal, int32_t length);
/// One frame of the animation: speed in 640ths of the screen per frame, spacing the row pitch in menu units.
/// A pitch or a speed of 0 moves at once.
void StepResultsScroll(sResultsScroll& scroll, int32_t speed, float spacing);
/// Up or down by a block while the animation is at rest; true when the target changed.
bool ScrollResults(sResultsScroll& scroll, bool up, bool down, int32_t length);
/// Whether the animation is close enough to its target to take a new scroll.
bool ResultsScrollAtRest(const sResultsScroll& scroll);
