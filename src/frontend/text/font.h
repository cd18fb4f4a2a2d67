#pragma once
// Bitmap fonts: a texture of glyph cells with its glyph table (".font") and the code-point ranges that map
// characters to glyphs (".zones"); the font in use, the saved menu font and their loading.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Loader;
class Texture;

/// One glyph cell in texture-coordinate units (0..1 of the font texture).
struct FontGlyph
{
    float uLeft = 0, vTop = 0, uRight = 0, vBottom = 0;
    float padLeft = 0, padRight = 0, padTop = 0, padBottom = 0;
};

struct Font
{
    std::unique_ptr<Texture> texture; ///< May hold no device texture (no device, or a failed one)
    uint32_t textureWidth = 0;        ///< Stored size of the texture, in pixels
    uint32_t textureHeight = 0;
    uint32_t glyphCount = 0;
    std::vector<FontGlyph> glyphs;

    Font();
    ~Font();
    Font(Font&&) noexcept;
    Font& operator=(Font&&) noexcept;
};

struct FontZone
{
    int32_t first = 0, last = 0, firstGlyph = 0, offset = 0;
};

/// The most glyphs and zones a file may hold.
inline constexpr uint32_t kMaxFontGlyphs = 0x10000;
inline constexpr uint32_t kMaxFontZones = 4096;
/// The glyph drawn for any character a font lacks.
inline constexpr int32_t kReplacementCodePoint = 127;
/// Returned by FindGlyphIndex for a code point outside every zone.
inline constexpr int32_t kNoGlyph = 0x10000;
/// Glyphs in zones other than the first are measured and drawn this much larger.
inline constexpr float kExtraZoneScale = 1.23f;

/// A font set: the font and its zones. Copies share the loaded data.
struct MenuFont
{
    std::shared_ptr<const Font> fontData;
    std::shared_ptr<const std::vector<FontZone>> zoneData;
    const Font* font = nullptr;
    const FontZone* zones = nullptr;
    int32_t zoneCount = 0;

    /// Loads "<name>.font" and "<name>.zones". False, with one line of report, when either is missing or
    /// unusable; the font is then left empty.
    bool Load(const char* name, bool textureFlag = true);
    bool Valid() const { return font && zoneCount > 0; }
};

/// Reads a ".font" stream (ignored word, texture stream, glyph count, glyphs). False when the counts do not
/// fit the bytes left, there is no reference cell, or the texture stream is damaged.
bool ReadFontStream(Loader& loader, Font& font, bool textureFlag, std::string* reason = nullptr);
/// Reads a ".zones" stream of 16-byte records (a trailing part record is ignored) and sets each offset.
bool ReadZonesStream(Loader& loader, std::vector<FontZone>& zones, std::string* reason = nullptr);
/// A font needs a zone, a reference cell and a replacement glyph inside its table.
bool CheckFontSet(const Font& font, const std::vector<FontZone>& zones, std::string* reason = nullptr);

/// The current font that every measuring and drawing routine reads, the saved menu font and the scale of
/// line heights (0.85 for Russian).
MenuFont& CurrentFont();
MenuFont& SavedMenuFont();
float TextScale();
void SetTextScale(float scale);

/// Loads a font pair into the current font and sets the text scale from the language.
bool LoadFont(const char* name, bool textureFlag);
/// Picks the menu font by language, loads it and keeps a copy as the saved menu font.
bool LoadMenuFont();
/// Lets go of the current and saved fonts, their textures and the button icons that stand in texts, before the
/// renderer shuts down.
void ReleaseFonts();
void SaveCurrentFont();
void SelectFont(const MenuFont& font);
void RestoreSavedFont();
/// The language id: the "language" setting when not 0, else the system's primary language.
int32_t CurrentLanguageId();
const char* MenuFontPathForLanguage(int32_t languageId);

/// Glyph index of a code point in the current font (kNoGlyph outside every zone) and its zone scale.
int32_t FindGlyphIndex(int32_t codePoint, float* scaleOut);
/// The glyph to draw: the replacement glyph for missing, out-of-range and too-narrow cells; null when the
/// current font has no usable glyph at all.
const FontGlyph* GetGlyphForDrawing(int32_t codePoint, float* scaleOut);
