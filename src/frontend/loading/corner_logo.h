#pragma once
// The logo in the top-left corner of the title-safe area: the game's, or the street-bike game's outside
// the championship look.

#include "frontend/draw/colour.h"

/// True when the championship look applies: in the front end by its theme, elsewhere by the current
/// track being a championship circuit.
bool IsKvTheme();
/// small: the small logo; force: the game's logo whatever the look.
void DrawCornerLogo(bool small, bool force);
/// An opaque colour from three fractions 0..1 (each truncated to a byte).
Colour ColourFromVec3(const float rgb[3]);
