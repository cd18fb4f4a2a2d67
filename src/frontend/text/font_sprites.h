#pragma once
// Glyph cells of a font page drawn as pictures (HUD icons kept on font pages).

#include "frontend/draw/colour.h"
#include "frontend/draw/menu_space.h"

#include <cstdint>

struct Font;

/// Nothing is drawn for a cell the page lacks.
void DrawSpriteFromAtlas(MenuPoint topLeft, MenuPoint bottomRight, const Font& font, uint32_t cell, Colour colour,
                         uint32_t flags);
void DrawFontCellRotated(MenuPoint topLeft, MenuPoint bottomRight, MenuPoint pivot, float angle, const Font& font,
                         uint32_t cell, Colour colour);
