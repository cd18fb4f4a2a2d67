#pragma once
// The game's logo drawn from shapes: a "K" of five slanted strokes, its stem and a double chevron, four
// groups of stripes under the name, and the name itself in the font's logo letters.

#include "frontend/draw/colour.h"
#include "frontend/draw/menu_space.h"

#include <array>
#include <cstdint>

namespace LogoFlags
{
constexpr uint32_t kNoStem = 0x1; ///< 0x1 to 0x10 each leave out one of the five strokes
constexpr uint32_t kNoStrokes = 0x20;
constexpr uint32_t kName = 0x40;
constexpr uint32_t kStripes1 = 0x80; ///< 0x80 to 0x400 each draw one stripe group
constexpr uint32_t kAllStripes = 0x780;
constexpr uint32_t kOutlined = 0x800; ///< The strokes as outlines
} // namespace LogoFlags

/// The colours of the logo's parts: the strokes, the four stripe groups, the outlines.
using LogoColours = std::array<Colour, 6>;

/// The logo in the box from topLeft to (right, bottom); the name's red is scaled by textBrightness.
void DrawLogo(MenuPoint topLeft, float right, float bottom, const LogoColours& colours, uint32_t flags,
              float textBrightness);
void DrawLogoColoured(MenuPoint topLeft, float right, float bottom, Colour colour, uint32_t flags);
void DrawLogoBlack(MenuPoint topLeft, float right, float bottom, uint32_t flags);
