#include "frontend/text/font.h"
#include "frontend/text/text_style.h"

#include "core/debug_output.h"
#include "pc/game_window.h"
#include "render/legacy/legacy_texture.h"
#include "storage/files/handles.h"

#include <cstring>

namespace
{
MenuFont gCurrent;
MenuFont gSaved;
float gTextScale = 1.0f;

constexpr uint32_t kGlyphBytes = 32;
constexpr uint32_t kZoneBytes = 16;

void SetReason(std::string* reason, const char* text)
{
    if (reason)
        *reason = text;
}

/// The stored size of the texture stream at the loader's position, which is left where it was.
bool PeekTextureSize(Loader& loader, uint32_t& width, uint32_t& height)
{
    if (loader.Remaining() < 8)
        return false;
    const uint32_t start = loader.Tell();
    loader.ReadU16();
    loader.ReadU8();
    loader.ReadU8();
    width = loader.ReadU16();
    height = loader.ReadU16();
    return loader.Seek(int64_t(start), false);
}

int32_t ReadI32(Loader& loader)
{
    return int32_t(loader.ReadU32());
}
} // namespace

Font::Font() = default;
Font::~Font() = default;
Font::Font(Font&&) noexcept = default;
Font& Font::operator=(Font&&) noexcept = default;

bool ReadFontStream(Loader& loader, Font& font, bool textureFlag, std::string* reason)
{
    font = Font();
    if (loader.Remaining() < 4)
    {
        SetReason(reason, "empty font file");
        return false;
    }
    loader.ReadU32(); // not used
    if (!PeekTextureSize(loader, font.textureWidth, font.textureHeight))
    {
        SetReason(reason, "no texture page");
        return false;
    }
    font.texture = std::make_unique<Texture>(loader, textureFlag);
    if (font.texture->Failed())
    {
        SetReason(reason, "damaged texture page");
        font = Font();
        return false;
    }
    if (loader.Remaining() < 4)
    {
        SetReason(reason, "no glyph count");
        font = Font();
        return false;
    }
    const uint32_t count = loader.ReadU32();
    if (count == 0 || count > kMaxFontGlyphs || uint64_t(count) * kGlyphBytes > loader.Remaining())
    {
        SetReason(reason, count == 0 ? "no reference cell" : "glyph count beyond the file");
        font = Font();
        return false;
    }
    font.glyphCount = count;
    font.glyphs.resize(count);
    for (FontGlyph& g : font.glyphs)
    {
        // The file holds both u values before both v values.
        g.uLeft = loader.ReadFloat();
        g.uRight = loader.ReadFloat();
        g.vTop = loader.ReadFloat();
        g.vBottom = loader.ReadFloat();
        g.padLeft = loader.ReadFloat();
        g.padRight = loader.ReadFloat();
        g.padTop = loader.ReadFloat();
        g.padBottom = loader.ReadFloat();
    }
    return true;
}

bool ReadZonesStream(Loader& loader, std::vector<FontZone>& zones, std::string* reason)
{
    zones.clear();
    const uint32_t count = loader.Remaining() / kZoneBytes;
    if (count == 0)
    {
        SetReason(reason, "no zone");
        return false;
    }
    if (count > kMaxFontZones)
    {
        SetReason(reason, "too many zones");
        return false;
    }
    zones.resize(count);
    for (FontZone& z : zones)
    {
        z.first = ReadI32(loader);
        z.last = ReadI32(loader);
        z.firstGlyph = ReadI32(loader);
        ReadI32(loader); // the stored offset is recomputed
        z.offset = int32_t(int64_t(z.firstGlyph) - int64_t(z.first));
    }
    return true;
}

namespace
{
int32_t FindIn(const FontZone* zones, int32_t zoneCount, int32_t c, float* scaleOut)
{
    float scale = 1.0f;
    int32_t result = kNoGlyph;
    if (zoneCount > 0)
    {
        if (zones[0].last >= c)
            result = c + zones[0].offset;
        else
        {
            int32_t lo = 1, hi = zoneCount - 1;
            while (lo <= hi)
            {
                const int32_t mid = (lo + hi) / 2;
                const FontZone& z = zones[mid];
                if (c >= z.first && c <= z.last)
                {
                    result = c + z.offset;
                    scale = kExtraZoneScale;
                    break;
                }
                if (c < z.first)
                    hi = mid - 1;
                else
                    lo = mid + 1;
            }
        }
    }
    if (scaleOut)
        *scaleOut = scale;
    return result;
}
} // namespace

bool CheckFontSet(const Font& font, const std::vector<FontZone>& zones, std::string* reason)
{
    if (zones.empty())
    {
        SetReason(reason, "no zone");
        return false;
    }
    if (font.glyphCount == 0)
    {
        SetReason(reason, "no reference cell");
        return false;
    }
    const int32_t replacement = FindIn(zones.data(), int32_t(zones.size()), kReplacementCodePoint, nullptr);
    if (replacement <= 0 || uint32_t(replacement) >= font.glyphCount)
    {
        SetReason(reason, "no replacement glyph");
        return false;
    }
    return true;
}

bool MenuFont::Load(const char* name, bool textureFlag)
{
    *this = MenuFont();
    char path[512];
    std::string reason;
    auto fail = [&](const char* file) {
        DebugPrintf("Font %s: %s\n", file, reason.c_str());
        return false;
    };
    snprintf(path, sizeof(path), "%s.font", name);
    auto font = std::make_shared<Font>();
    {
        Loader loader;
        if (!loader.OpenQuiet(path))
        {
            reason = "missing";
            return fail(path);
        }
        if (!ReadFontStream(loader, *font, textureFlag, &reason))
            return fail(path);
        loader.Close();
    }
    snprintf(path, sizeof(path), "%s.zones", name);
    auto zones = std::make_shared<std::vector<FontZone>>();
    {
        Loader loader;
        if (!loader.OpenQuiet(path))
        {
            reason = "missing";
            return fail(path);
        }
        if (!ReadZonesStream(loader, *zones, &reason))
            return fail(path);
        loader.Close();
    }
    if (!CheckFontSet(*font, *zones, &reason))
        return fail(path);
    fontData = font;
    zoneData = zones;
    this->font = font.get();
    this->zones = zones->data();
    zoneCount = int32_t(zones->size());
    return true;
}

MenuFont& CurrentFont()
{
    return gCurrent;
}

MenuFont& SavedMenuFont()
{
    return gSaved;
}

float TextScale()
{
    return gTextScale;
}

void SetTextScale(float scale)
{
    gTextScale = scale;
}

int32_t CurrentLanguageId()
{
    return GetLanguageId();
}

const char* MenuFontPathForLanguage(int32_t languageId)
{
    switch (languageId)
    {
    case 5:
    case 21: return "root_archive|fonts/menu_central";
    case 25: return "root_archive|fonts/menu_cyrillic";
    default: return "root_archive|fonts/menu_latin";
    }
}

bool LoadFont(const char* name, bool textureFlag)
{
    const bool ok = gCurrent.Load(name, textureFlag);
    gTextScale = CurrentLanguageId() == 25 ? 0.85f : 1.0f;
    return ok;
}

bool LoadMenuFont()
{
    const bool ok = LoadFont(MenuFontPathForLanguage(CurrentLanguageId()), true);
    gSaved = gCurrent;
    return ok;
}

void ReleaseFonts()
{
    ReleaseButtonIcons();
    gCurrent = MenuFont{};
    gSaved = MenuFont{};
}

void SaveCurrentFont()
{
    gSaved = gCurrent;
}

void SelectFont(const MenuFont& font)
{
    gCurrent = font;
}

void RestoreSavedFont()
{
    gCurrent = gSaved;
}

int32_t FindGlyphIndex(int32_t codePoint, float* scaleOut)
{
    return FindIn(gCurrent.zones, gCurrent.zoneCount, codePoint, scaleOut);
}

const FontGlyph* GetGlyphForDrawing(int32_t codePoint, float* scaleOut)
{
    const Font* font = gCurrent.font;
    if (!font || font->glyphCount == 0)
        return nullptr;
    float scale = 1.0f;
    int32_t index = FindGlyphIndex(codePoint, &scale);
    const bool usable = index > 0 && uint32_t(index) < font->glyphCount &&
                        float(font->textureWidth) * (font->glyphs[index].uRight - font->glyphs[index].uLeft) >= 6.5f;
    if (!usable)
    {
        index = FindGlyphIndex(kReplacementCodePoint, &scale);
        if (index <= 0 || uint32_t(index) >= font->glyphCount)
            return nullptr;
    }
    if (scaleOut)
        *scaleOut = scale;
    return &font->glyphs[index];
}
