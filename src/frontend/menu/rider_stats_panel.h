#pragma once
// The rider picker's statistics: a row per statistic with its name and a bar over a grey background bar,
// the bar's length the value's share of the bar's full width.

#include "frontend/draw/menu_space.h"

#include <cstdint>
#include <span>

struct sRiderStat
{
    int32_t mTextId = 0;      ///< The statistic's name
    float mValue = 0.0f;      ///< 0..1 of the full bar
    float mDifference = 0.0f; ///< Against another choice, -1..1; 0 draws none
};

/// The lengths a bar draws, menu units: the solid bar and, after it, the difference part. A negative
/// difference swaps them, so that the part lost shows beyond the shorter bar.
struct sStatBarLengths
{
    float mBar = 0.0f;
    float mDifference = 0.0f;
};
sStatBarLengths StatBarLengths(float value, float difference, float maxWidth);

/// One bar with its top-left corner at position.
void DrawRiderStatBar(MenuPoint position, float value, float difference, float alpha);
/// Every statistic's name above its bar, from position down; returns the height drawn.
float DrawRiderStatsPanel(std::span<const sRiderStat> stats, MenuPoint position, float alpha);
