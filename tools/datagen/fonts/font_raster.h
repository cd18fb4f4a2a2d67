#pragma once
// Renders the game's bitmap fonts from outline faces: every code point of the first zone (32 to 426) and of
// any further zone in a cell as tall as the line (about 44 texels), packed into a power-of-two page of white
// texels with coverage in alpha, with the glyph table and zones the game reads.

#include "frontend/text/font_writer.h"
#include "frontend/text/text_style.h"

#include <string>
#include <vector>

/// A range of code points taken from one face; later ranges replace earlier ones where they overlap.
struct sFontSource
{
    std::string face; ///< Path of the outline face
    int32_t first = 0, last = 0;
    int32_t sourceOffset = 0;      ///< The face's code point = code point - sourceOffset
    bool matchDigitHeight = false; ///< Sized so its '8' stands as tall as the main face's
};

struct sFontRecipe
{
    std::string name;     ///< Member stem, such as "menu_latin"
    std::string mainFace; ///< Face of the first zone and the metrics of the line
    std::vector<sFontSource> overrides;
    std::vector<std::pair<int32_t, int32_t>> extraZones; ///< Ranges after the first zone, from the main face
};

struct sBuiltFont
{
    sFontPage page;
    std::vector<FontZone> zones;
};

inline constexpr int32_t kFirstZoneFirst = 32;
inline constexpr int32_t kFirstZoneLast = 426;
inline constexpr int32_t kLineCellTexels = 44;

/// False with a reason when a face cannot be read or the glyphs do not fit the largest page.
bool RenderFont(const sFontRecipe& recipe, sBuiltFont& out, std::string& reason);

/// The fonts the game loads: three menu fonts and four HUD fonts.
std::vector<sFontRecipe> GameFontRecipes();
