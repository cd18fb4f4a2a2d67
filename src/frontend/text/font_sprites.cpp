#include "frontend/text/font_sprites.h"

#include "frontend/draw/shapes.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/text/font.h"

#include "render/legacy/legacy_texture.h"

void DrawSpriteFromAtlas(MenuPoint topLeft, MenuPoint bottomRight, const Font& font, uint32_t cell, Colour colour,
                         uint32_t flags)
{
    if (cell >= font.glyphCount)
        return;
    const FontGlyph& g = font.glyphs[cell];
    DrawSpriteUV(topLeft, bottomRight, font.texture.get(), {g.uLeft, g.vTop}, {g.uRight, g.vBottom}, colour, flags);
}

void DrawFontCellRotated(MenuPoint topLeft, MenuPoint bottomRight, MenuPoint pivot, float angle, const Font& font,
                         uint32_t cell, Colour colour)
{
    if (cell >= font.glyphCount)
        return;
    const FontGlyph& g = font.glyphs[cell];
    DrawSpriteRotated(topLeft, bottomRight, pivot, angle, font.texture.get(), {g.uLeft, g.vTop}, {g.uRight, g.vBottom},
                      colour);
}
