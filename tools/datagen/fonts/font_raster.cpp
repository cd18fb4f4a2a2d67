#include "fonts/font_raster.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace
{
constexpr int32_t kMinCellTexels = 7; // narrower cells are drawn as the replacement glyph
constexpr int32_t kMargin = 1;        // one texel of every cell is cut right and bottom
constexpr uint32_t kPageWidth = 1024;
// Text is laid out with a letter gap of -1.5 texels by default; every advance carries it back.
constexpr float kDefaultGapTexels = 1.5f;
constexpr uint32_t kMaxPageHeight = 2048;

struct sLibrary
{
    FT_Library library = nullptr;
    sLibrary() { FT_Init_FreeType(&library); }
    ~sLibrary()
    {
        if (library)
            FT_Done_FreeType(library);
    }
};

struct sFace
{
    FT_Face face = nullptr;
    ~sFace()
    {
        if (face)
            FT_Done_Face(face);
    }
};

/// One rendered glyph: coverage rows and its placement against the pen and the baseline.
struct sRaster
{
    int32_t width = 0, rows = 0, left = 0, top = 0, advance = 0;
    std::vector<uint8_t> coverage;
    bool empty = true; ///< Nothing to draw (a space or a control code)
    bool missing = false;
};

bool OpenFace(FT_Library library, const std::string& path, sFace& face, std::string& reason)
{
    if (FT_New_Face(library, path.c_str(), 0, &face.face) != 0)
    {
        reason = "cannot read the face " + path;
        return false;
    }
    return true;
}

sRaster Render(FT_Face face, int32_t charCode)
{
    sRaster r;
    const FT_UInt index = FT_Get_Char_Index(face, FT_ULong(charCode));
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0)
    {
        r.missing = true;
        return r;
    }
    const FT_GlyphSlot slot = face->glyph;
    r.advance = int32_t(std::lround(double(slot->advance.x) / 64.0));
    r.width = int32_t(slot->bitmap.width);
    r.rows = int32_t(slot->bitmap.rows);
    r.left = slot->bitmap_left;
    r.top = slot->bitmap_top;
    r.coverage.resize(size_t(r.width) * size_t(r.rows));
    for (int32_t y = 0; y < r.rows; ++y)
        for (int32_t x = 0; x < r.width; ++x)
            r.coverage[size_t(y) * size_t(r.width) + size_t(x)] = slot->bitmap.buffer[y * slot->bitmap.pitch + x];
    r.empty = r.width == 0 || r.rows == 0;
    return r;
}

/// The replacement: a hollow box standing on the baseline, as tall as a capital.
sRaster ReplacementBox(int32_t capHeight)
{
    sRaster r;
    const int32_t w = std::max(8, capHeight * 6 / 10), h = std::max(8, capHeight), t = std::max(2, capHeight / 12);
    r.width = w;
    r.rows = h;
    r.left = std::max(1, w / 8);
    r.top = h;
    r.advance = w + 2 * r.left;
    r.coverage.assign(size_t(w) * size_t(h), 0);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            if (x < t || y < t || x >= w - t || y >= h - t)
                r.coverage[size_t(y) * size_t(w) + size_t(x)] = 255;
    r.empty = false;
    return r;
}

/// Sets the face's pixel size so that its line (ascender to descender) is the given height.
void SizeForLine(FT_Face face, int32_t lineTexels, int32_t& ascender)
{
    int32_t size = lineTexels;
    for (int32_t attempt = 0; attempt < 3; ++attempt)
    {
        FT_Set_Pixel_Sizes(face, 0, FT_UInt(size));
        const double line = double(face->size->metrics.ascender - face->size->metrics.descender) / 64.0;
        if (line <= 0.0)
            break;
        size = std::max(4, int32_t(std::floor(double(size) * double(lineTexels) / line)));
    }
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(size));
    ascender = int32_t(std::lround(double(face->size->metrics.ascender) / 64.0));
}

int32_t DigitHeight(FT_Face face)
{
    const sRaster eight = Render(face, '8');
    return eight.rows;
}

struct sCell
{
    sRaster raster;
    int32_t cellLeft = 0; ///< Left edge of the cell against the pen
    int32_t cellWidth = 0;
    int32_t baseline = 0; ///< Texels from the cell's top to the baseline
    int32_t cellHeight = 0;
    uint32_t x = 0, y = 0;
};

sCell MakeCell(sRaster raster, int32_t baseline, int32_t lineHeight)
{
    sCell c;
    c.baseline = baseline;
    c.cellHeight = lineHeight + kMargin;
    if (raster.empty)
    {
        c.cellLeft = 0;
        c.cellWidth = std::max(kMinCellTexels, raster.advance + kMargin);
    }
    else
    {
        c.cellLeft = std::min(0, raster.left);
        const int32_t right = std::max(raster.advance, raster.left + raster.width);
        c.cellWidth = std::max(kMinCellTexels, right - c.cellLeft + kMargin);
    }
    c.raster = std::move(raster);
    return c;
}
} // namespace

bool RenderFont(const sFontRecipe& recipe, sBuiltFont& out, std::string& reason)
{
    sLibrary library;
    if (!library.library)
    {
        reason = "FreeType does not start";
        return false;
    }
    sFace main;
    if (!OpenFace(library.library, recipe.mainFace, main, reason))
        return false;
    const int32_t line = kLineCellTexels - kMargin;
    int32_t ascender = 0;
    SizeForLine(main.face, line, ascender);
    const int32_t capHeight = Render(main.face, 'H').rows;
    const int32_t mainDigit = DigitHeight(main.face);
    const sRaster replacement = ReplacementBox(capHeight);

    // Every code point of the first zone from the main face, then the overrides.
    std::map<int32_t, sRaster> rasters;
    for (int32_t c = kFirstZoneFirst; c <= kFirstZoneLast; ++c)
    {
        sRaster r = Render(main.face, c);
        if (c == 127)
            r = replacement;
        else if ((c > 127 && c < 160) || c == 0xAD)
            r = sRaster(); // control codes and the soft hyphen take no room
        else if (r.missing)
            r = replacement;
        rasters[c] = std::move(r);
    }
    for (const sFontSource& source : recipe.overrides)
    {
        sFace face;
        if (!OpenFace(library.library, source.face, face, reason))
            return false;
        int32_t unused = 0;
        SizeForLine(face.face, line, unused);
        if (source.matchDigitHeight)
        {
            const int32_t digit = DigitHeight(face.face);
            if (digit > 0 && mainDigit > 0)
                FT_Set_Pixel_Sizes(face.face, 0,
                                   FT_UInt(std::max(4L, std::lround(double(face.face->size->metrics.y_ppem) *
                                                                    double(mainDigit) / double(digit)))));
        }
        for (int32_t c = source.first; c <= source.last; ++c)
        {
            sRaster r = Render(face.face, c - source.sourceOffset);
            rasters[c] = r.missing ? replacement : std::move(r);
        }
    }
    // Further zones are drawn 1.23 times larger, so their glyphs are rendered that much smaller.
    std::vector<std::pair<int32_t, sRaster>> extra;
    if (!recipe.extraZones.empty())
    {
        sFace small;
        if (!OpenFace(library.library, recipe.mainFace, small, reason))
            return false;
        FT_Set_Pixel_Sizes(small.face, 0,
                           FT_UInt(std::lround(double(main.face->size->metrics.y_ppem) / double(kExtraZoneScale))));
        for (const auto& [first, last] : recipe.extraZones)
            for (int32_t c = first; c <= last; ++c)
            {
                sRaster r = Render(small.face, c);
                extra.emplace_back(c, r.missing ? replacement : std::move(r));
            }
    }

    // Glyph 0 is the line cell; then the first zone in order, then the further zones.
    std::vector<sCell> cells;
    sRaster lineCell;
    lineCell.advance = line;
    cells.push_back(MakeCell(lineCell, ascender, line));
    for (auto& [c, r] : rasters)
        cells.push_back(MakeCell(std::move(r), ascender, line));
    const int32_t smallAscender = int32_t(std::lround(double(ascender) / double(kExtraZoneScale)));
    const int32_t smallLine = int32_t(std::lround(double(line) / double(kExtraZoneScale)));
    for (auto& [c, r] : extra)
        cells.push_back(MakeCell(std::move(r), smallAscender, smallLine));

    // Shelves of equal height across a page 1024 wide, as tall as they need in powers of two.
    uint32_t x = 0, y = 0, shelf = 0;
    for (sCell& cell : cells)
    {
        if (x + uint32_t(cell.cellWidth) > kPageWidth)
        {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        cell.x = x;
        cell.y = y;
        x += uint32_t(cell.cellWidth);
        shelf = std::max(shelf, uint32_t(cell.cellHeight));
    }
    const uint32_t used = y + shelf;
    uint32_t height = 64;
    while (height < used)
        height *= 2;
    if (height > kMaxPageHeight)
    {
        reason = "the glyphs do not fit a page";
        return false;
    }

    sFontPage& page = out.page;
    page.width = kPageWidth;
    page.height = height;
    page.argb.assign(size_t(page.width) * page.height, 0x00FFFFFF);
    page.glyphs.clear();
    const float W = float(page.width), H = float(page.height);
    for (size_t i = 0; i < cells.size(); ++i)
    {
        const sCell& cell = cells[i];
        const sRaster& r = cell.raster;
        const int32_t usable = cell.cellHeight - kMargin;
        for (int32_t ry = 0; ry < r.rows; ++ry)
        {
            const int32_t cy = cell.baseline - r.top + ry;
            if (cy < 0 || cy >= usable)
                continue;
            for (int32_t rx = 0; rx < r.width; ++rx)
            {
                const int32_t cx = r.left - cell.cellLeft + rx;
                if (cx < 0 || cx >= cell.cellWidth - kMargin)
                    continue;
                const uint8_t a = r.coverage[size_t(ry) * size_t(r.width) + size_t(rx)];
                page.argb[size_t(cell.y + uint32_t(cy)) * page.width + cell.x + uint32_t(cx)] =
                    uint32_t(a) << 24 | 0xFFFFFF;
            }
        }
        FontGlyph g;
        g.uLeft = float(cell.x) / W;
        g.uRight = float(cell.x + uint32_t(cell.cellWidth)) / W;
        g.vTop = float(cell.y) / H;
        g.vBottom = float(cell.y + uint32_t(cell.cellHeight)) / H;
        // The advance is the cell's width plus both pads; the left pad also moves the cell by the bearing.
        const float advance = i == 0 ? float(line) : float(r.advance) + (r.advance > 0 ? kDefaultGapTexels : 0.0f);
        g.padLeft = float(cell.cellLeft) / W;
        g.padRight = (advance - float(cell.cellWidth) - float(cell.cellLeft)) / W;
        // The line cell measures exactly the line.
        g.padBottom = i == 0 ? -float(kMargin) / H : 0.0f;
        page.glyphs.push_back(g);
    }

    out.zones.clear();
    out.zones.push_back({kFirstZoneFirst, kFirstZoneLast, 1, 1 - kFirstZoneFirst});
    int32_t next = 1 + (kFirstZoneLast - kFirstZoneFirst + 1);
    for (const auto& [first, last] : recipe.extraZones)
    {
        out.zones.push_back({first, last, next, next - first});
        next += last - first + 1;
    }
    return true;
}

std::vector<sFontRecipe> GameFontRecipes()
{
    const std::string roboto = "/usr/share/fonts/truetype/roboto/unhinted/";
    const std::string dseg = "/usr/share/fonts/truetype/dseg/";
    const std::string regular = roboto + "RobotoCondensed-Regular.ttf";
    const std::string bold = roboto + "RobotoCondensed-Bold.ttf";
    // Dashes, quotation marks, the ellipsis and the euro sign.
    const std::vector<std::pair<int32_t, int32_t>> punctuation = {
        {0x2013, 0x2014}, {0x2018, 0x201E}, {0x2026, 0x2026}, {0x20AC, 0x20AC}};
    // Every font carries seven-segment digits and colon at code point + 341, which the race clocks and the
    // small speedometer shift their digits to; the readouts also carry fourteen-segment capitals at + 336.
    constexpr int32_t seg = TextChars::kSegmentDigitOffset;
    const sFontSource segments{dseg + "DSEG7Classic-Bold.ttf", '0' + seg, ':' + seg, seg, true};
    auto font = [&](const std::string& name, const std::string& face,
                    const std::vector<std::pair<int32_t, int32_t>>& zones) {
        return sFontRecipe{name, face, {segments}, zones};
    };
    auto readout = [&](const std::string& name, const std::string& face, const std::string& segments7,
                       const std::string& segments14) {
        sFontRecipe r{name, face, {}, punctuation};
        r.overrides.push_back({dseg + segments7, '0' + seg, ':' + seg, seg, true});
        r.overrides.push_back({dseg + segments14, 'A' + 336, 'Z' + 336, 336, true});
        return r;
    };
    std::vector<std::pair<int32_t, int32_t>> cyrillic = {{0x400, 0x45F}};
    cyrillic.insert(cyrillic.end(), punctuation.begin(), punctuation.end());
    return {
        font("menu_latin", regular, punctuation),
        font("menu_central", regular, punctuation),
        font("menu_cyrillic", regular, cyrillic),
        font("HudNarrowBold24pt", bold, punctuation),
        font("HudFatReg24pt", roboto + "RobotoTTF/Roboto-Black.ttf", punctuation),
        readout("HudReadoutReg24pt", regular, "DSEG7Classic-Regular.ttf", "DSEG14Classic-Regular.ttf"),
        readout("HudReadoutBold24pt", bold, "DSEG7Classic-Bold.ttf", "DSEG14Classic-Bold.ttf"),
    };
}
