#pragma once
// Writes the font pair the reader takes: a ".font" file with its texture page as a legacy texture stream of
// one RGBA32 level, and the ".zones" file.

#include "frontend/text/font.h"

#include <cstdint>
#include <vector>

struct sFontPage
{
    uint32_t width = 0, height = 0;
    std::vector<uint32_t> argb; ///< width x height texels, 0xAARRGGBB, rows from the top
    std::vector<FontGlyph> glyphs;
};

std::vector<uint8_t> WriteFontFile(const sFontPage& page);
/// Offsets are written as stored; the reader recomputes them.
std::vector<uint8_t> WriteZonesFile(const std::vector<FontZone>& zones);
