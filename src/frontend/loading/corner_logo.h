#pragma once
// The logo in the top-left corner of the title-safe area: the game's, or the street-bike game's outside
// the championship look.

#include "frontend/draw/colour.h"
#include "frontend/draw/menu_space.h"
#include "frontend/text/text_style.h"

/// True when the championship look applies: in the front end by its theme, elsewhere by the current
/// track being a championship circuit.
bool IsKvTheme();
/// small: the small logo; force: the game's logo whatever the look.
void DrawCornerLogo(bool small, bool force);
/// The menu-space box DrawCornerLogo with the same arguments covers; false where it draws nothing.
bool CornerLogoBox(bool small, bool force, MenuPoint& topLeft, MenuPoint& bottomRight);
/// Where a line `width` wide, right-aligned at `right` on the band from `top` to `bottom`, ends once kept
/// clear of a box: `gap` left of the box when the two would meet, else `right`.
float RightEdgeClearOf(float right, float width, float top, float bottom, MenuPoint boxTopLeft,
                       MenuPoint boxBottomRight, float gap);
/// The right edge for a line of text that would end at `right` on that band, kept clear of the small logo
/// that DrawCornerLogo(true, false) draws in the title band.
float RightEdgeClearOfSmallLogo(const char* text, const TextStyle& style, float right, float top, float bottom);
/// An opaque colour from three fractions 0..1 (each truncated to a byte).
Colour ColourFromVec3(const float rgb[3]);
