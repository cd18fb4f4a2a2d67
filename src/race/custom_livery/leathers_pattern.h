#pragma once
// The riders' leathers sheet, shared by the data builder (the shipped leathers) and the custom riders:
// 128 x 128 texels, a palette of 16-texel blocks in the top left quarter that the rider's mesh maps its
// parts to, the race number's board in the top right quarter, the chest's and the hump's logo areas in the
// bottom half (the leathers' colour on shipped leathers, a custom rider's front and rear logos), the rest
// in the leathers' colour.
#include "race/custom_livery/livery_image.h"

// The logo areas are 64 texels a side so that a logo's text still reads on the rider at full screen.
inline constexpr int kLeathersSide = 128;
inline constexpr int kLeathersPaletteSide = 64;
inline constexpr int kLeathersBlock = 16;
inline constexpr int kLeathersNumberLeft = 64, kLeathersNumberTop = 0, kLeathersNumberSide = 64;
inline constexpr int kLeathersLogoTop = 64, kLeathersLogoSide = 64;
inline constexpr int kLeathersFrontLogoLeft = 0, kLeathersRearLogoLeft = 64;
/// The palette's blocks in order: leathers, stripe, gloves and boots, visor, helmet, helmet stripe,
/// sliders, visor rim.
inline constexpr int kLeathersPaints = 8;
inline constexpr int kHelmetPaint = 4;
inline constexpr int kHelmetStripePaint = 5;

/// The sheet in the palette's colours (channels 0..1) with the number (up to two digits) on its board,
/// or a plain board for 0.
void PaintLeathers(sLiveryImage& image, const float* const colours[kLeathersPaints], int number);
