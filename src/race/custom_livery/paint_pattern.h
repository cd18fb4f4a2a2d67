#pragma once
// The street and circuit bikes' paint pattern, shared by the data builder (the shipped liveries) and the
// custom liveries: one 256 x 256 sheet whose u runs across the bike (0.5 the top line, the two sides
// either way from it) and whose v runs from the nose (0) to the tail (1).
#include "race/custom_livery/livery_image.h"

inline constexpr int kPaintSize = 256;

/// The pattern in a base and a stripe colour (channels 0..1), with the number on its panels when above 0.
void PaintPattern(sLiveryImage& image, const float base[3], const float stripe[3], int number);
/// White panels with a dark rim on both sides of the fairing and the tail, the number (up to three digits) on them.
void PaintNumberPanels(sLiveryImage& image, int number);
