#pragma once
// What the custom liveries draw with besides shapes: a Latin-1 glyph sheet rendered from the game's own
// face, and the pixel logos. The data builder writes both into one file, "frontend/livery_art.bin":
//   u32 magic "KVLA", u32 version 1, u32 glyph cell (pixels a side), then 256 advance bytes (pixels),
//   256 cells of coverage bytes, row by row; u32 logo count, then per logo a 32-byte terminated texture
//   name, u32 width, u32 height and their RGBA texels, row by row.
#include "race/custom_livery/livery_image.h"

#include <cstdint>
#include <string>
#include <vector>

struct sPixelLogo
{
    std::string mTexture;
    bool mMirror = true; ///< Whether the layer's flips mirror it; an emblem with a reading side keeps it
    sLiveryImage mImage;
};

class cLiveryArt
{
public:
    static constexpr uint32_t kMagic = 0x414C564B; ///< "KVLA"
    static constexpr uint32_t kVersion = 1;
    static constexpr int kGlyphs = 256;
    static constexpr int kMaxGlyphCell = 128;
    static constexpr int kMaxLogoSize = 256; ///< Texels a side
    static constexpr int kMaxLogos = 256;
    static constexpr int kNameBytes = 32;

    /// Reads the file's bytes; false (and the art stays empty) when they are damaged.
    bool Read(const std::vector<uint8_t>& bytes);
    /// The file's bytes for the data builder.
    std::vector<uint8_t> Write() const;

    /// Sets the glyph sheet: cell x cell coverage bytes per glyph, in code order.
    void SetGlyphs(int cell, std::vector<uint8_t> coverage, std::vector<uint8_t> advances);
    void AddLogo(sPixelLogo logo) { mLogos.push_back(std::move(logo)); }

    int GlyphCell() const { return mCell; }
    bool HasGlyphs() const { return mCell > 0; }
    int Advance(uint8_t code) const { return mCell > 0 ? mAdvances[code] : 0; }
    /// Coverage 0..255 of a texel of a glyph; 0 outside its cell.
    uint8_t Coverage(uint8_t code, int x, int y) const
    {
        if (x < 0 || y < 0 || x >= mCell || y >= mCell)
            return 0;
        return mCoverage[(size_t(code) * mCell + size_t(y)) * mCell + size_t(x)];
    }

    /// A glyph's cell x cell coverage bytes, row by row; only while HasGlyphs().
    const uint8_t* GlyphTexels(uint8_t code) const { return &mCoverage[size_t(code) * mCell * mCell]; }

    int LogoCount() const { return int(mLogos.size()); }
    /// Null past the logos held.
    const sPixelLogo* Logo(int index) const;
    /// The logo of a texture name, or null.
    const sPixelLogo* FindLogo(const char* texture) const;

private:
    int mCell = 0;
    std::vector<uint8_t> mAdvances;
    std::vector<uint8_t> mCoverage;
    std::vector<sPixelLogo> mLogos;
};
