#include "frontend/text/text_style.h"

#include "frontend/draw/ui_batch.h"
#include "frontend/text/font.h"

#include "core/debug_output.h"
#include "core/utf8.h"
#include "pc/game_window.h"
#include "render/legacy/legacy_texture.h"
#include "storage/files/handles.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{
struct sTextClip
{
    bool active = false;
    MenuPoint topLeft, bottomRight;
};
sTextClip gClip;

bool gUsePadIcons = false;

constexpr size_t kPadSlots = 20;
constexpr size_t kKeyboardSlots = 11;
constexpr char kPadLetters[kPadSlots] = {'A', 'B', 'b', '3', '4', '2', '1', 'T', '<', '>',
                                         'w', 'X', 'Y', 'l', 'u', 'U', 'D', 0,   0,   0};
constexpr char kKeyboardLetters[kKeyboardSlots] = {'A', 'C', 'n', 'V', 'Y', 'l', 'u', 'U', 'B', 'd', 'X'};
const char* const kPadIconPaths[kPadSlots] = {
    "root_archive|frontend/a_button_01.tex",
    "root_archive|frontend/b_button_01.tex",
    "root_archive|frontend/pad_rbumper.tex",
    "root_archive|frontend/pad_dpad_down.tex",
    "root_archive|frontend/pad_dpad_left.tex",
    "root_archive|frontend/pad_dpad_right.tex",
    "root_archive|frontend/pad_dpad_up.tex",
    "root_archive|frontend/rstick_button_01.tex",
    "root_archive|frontend/pad_ltrigger.tex",
    "root_archive|frontend/pad_rtrigger.tex",
    "root_archive|frontend/pad_lbumper.tex",
    "root_archive|frontend/x_button_01.tex",
    "root_archive|frontend/y_button_01.tex",
    "root_archive|frontend/pad_leftright_control_01.tex",
    "root_archive|frontend/pad_updown_control_01.tex",
    "root_archive|frontend/pad_up_down_left_right_arrow.tex",
    "root_archive|frontend/pad_dpad.tex",
    nullptr,
    nullptr,
    nullptr,
};
const char* const kKeyboardIconPaths[8] = {
    "root_archive|frontend/pc_a_button.tex",       "root_archive|frontend/pc_c_button.tex",
    "root_archive|frontend/pc_numpad_button.tex",  "root_archive|frontend/pc_v_button.tex",
    "root_archive|frontend/pc_y_button.tex",       "root_archive|frontend/pc_left_right_button.tex",
    "root_archive|frontend/pc_up_down_button.tex", "root_archive|frontend/pc_up_down_left_right_button.tex",
};

struct sIconTextures
{
    bool allocated = false;
    bool read = false;    ///< LoadButtonIcons has run
    bool padRead = false; ///< The pad's icons are read: only once a pad drives the menus
    /// Read whenever a pad first drives the menus, inside whatever game level is pushed then, yet kept for
    /// the run: held here in place rather than on that level's heap.
    std::array<std::optional<Texture>, kPadSlots> pad;
    std::array<std::unique_ptr<Texture>, kKeyboardSlots> keyboard;
    std::unique_ptr<Texture> networkSignal, networkTransmitter, lockedTrack;
};
sIconTextures gIcons;

struct sQueuedIcon
{
    float x, y;
    uint8_t alpha;
    const Texture* texture;
};
std::array<sQueuedIcon, kButtonIconQueueSize> gQueue;
size_t gQueued = 0;

int32_t SlotIn(const char* letters, size_t count, int32_t codePoint)
{
    for (size_t i = 0; i < count; ++i)
        if (letters[i] != 0 && TextChars::kButtonFirst + letters[i] == codePoint)
            return int32_t(i);
    return -1;
}

float TextureWidth()
{
    const Font* font = CurrentFont().font;
    return font ? float(font->textureWidth) : 0.0f;
}

float TextureHeight()
{
    const Font* font = CurrentFont().font;
    return font ? float(font->textureHeight) : 0.0f;
}

/// Height of the reference cell in pixels (0 without a font).
float ReferenceCellPixels()
{
    const Font* font = CurrentFont().font;
    if (!font || font->glyphCount == 0)
        return 0.0f;
    const FontGlyph& g = font->glyphs[0];
    return float(font->textureHeight) * (g.vBottom - g.vTop + g.padBottom + g.padTop);
}

const Texture* PadIcon(size_t slot)
{
    return gIcons.pad[slot] ? &*gIcons.pad[slot] : nullptr;
}

uint8_t HalfChannel(uint8_t c)
{
    return uint8_t(c >> 1);
}

void ReadPadIcons();
} // namespace

TextStyle TextStyle::InitDefault()
{
    return InitWhite(14.0f);
}

TextStyle TextStyle::InitWhite(float size)
{
    return Init(size, ColourWhite);
}

TextStyle TextStyle::Init(float size, Colour colour)
{
    return InitSkewed(size, colour, 0.0f);
}

TextStyle TextStyle::InitSkewed(float size, Colour colour, float skew)
{
    return InitSizedSkewed(size, size, colour, skew);
}

TextStyle TextStyle::InitSized(float sizeX, float sizeY, Colour colour)
{
    return InitSizedSkewed(sizeX, sizeY, colour, 0.0f);
}

TextStyle TextStyle::InitSizedSkewed(float sizeX, float sizeY, Colour colour, float skew)
{
    TextStyle s;
    s.SetSize(sizeX, sizeY);
    s.letterSpacing = -1.5f;
    s.lineSpacing = 0.05f;
    s.colour = colour;
    s.skew = skew;
    return s;
}

TextStyle TextStyle::InitFrom(const TextStyle& style, Colour colour)
{
    TextStyle s = style;
    s.colour = colour;
    return s;
}

void TextStyle::SetSize(float sizeX, float sizeY)
{
    xScale = sizeX * kFontSizeScale;
    yScale = sizeY < 0.0f ? xScale : sizeY * kFontSizeScale;
}

float TextStyle::GlyphWidth(int32_t c) const
{
    if (c == TextChars::kBreakOpportunity)
        return 0.0f;
    if (IsButtonIcon(c))
        return kButtonIconWidth + kButtonIconGap;
    if (c == TextChars::kNoBreakSpace)
        c = TextChars::kSpace;
    const Font* font = CurrentFont().font;
    if (!font || font->glyphCount == 0)
        return 0.0f;
    float scale = 1.0f;
    int32_t index = FindGlyphIndex(c, &scale);
    if (index < 0 || uint32_t(index) >= font->glyphCount)
    {
        index = FindGlyphIndex(kReplacementCodePoint, &scale);
        if (index < 0 || uint32_t(index) >= font->glyphCount)
            return 0.0f;
    }
    const FontGlyph& g = font->glyphs[index];
    return float(font->textureWidth) * (g.uRight - g.uLeft + g.padRight + g.padLeft) * xScale * scale;
}

float TextStyle::FontLineHeight() const
{
    return ReferenceCellPixels() * yScale * TextScale();
}

float TextStyle::LineHeight() const
{
    return FontLineHeight() + lineSpacing * yScale;
}

void TextStyle::FitWidth(const char* utf8, float width, bool keepHeight)
{
    const float target = width * 0.99f;
    if (!(target > 0.0f))
        return;
    const float r = MeasureTextWidth(*this, utf8) / target;
    if (r >= 1.0f)
    {
        xScale /= r;
        if (!keepHeight)
            yScale /= r;
    }
}

float CharAdvance(int32_t c, const TextStyle& style)
{
    return style.GlyphWidth(c) + style.Gap();
}

float MeasureTextWidthN(const TextStyle& style, const char* utf8, int32_t n)
{
    if (!utf8)
        return 0.0f;
    float width = 0.0f;
    int32_t counted = 0;
    const char* p = utf8;
    while (*p && counted < n)
    {
        if (counted > 0)
            width += style.Gap();
        width += style.GlyphWidth(Utf8NextCharChecked(p));
        ++counted;
    }
    if (counted > 0 && *p)
        width += style.Gap();
    return width;
}

float MeasureTextWidth(const TextStyle& style, const char* utf8)
{
    if (!utf8)
        return 0.0f;
    float width = 0.0f;
    bool first = true;
    for (const char* p = utf8; *p;)
    {
        if (!first)
            width += style.Gap();
        width += style.GlyphWidth(Utf8NextCharChecked(p));
        first = false;
    }
    return width;
}

void SetTextClip(float left, float top, float right, float bottom)
{
    gClip.active = true;
    gClip.topLeft = {left, top};
    gClip.bottomRight = {right, bottom};
}

void ClearTextClip()
{
    gClip.active = false;
}

void DrawGlyph(int32_t c, const TextStyle& style, float x, float y, uint8_t red, uint8_t green, uint8_t blue,
               uint8_t alpha)
{
    if (c == TextChars::kSpace || c == TextChars::kNoBreakSpace || c == TextChars::kBreakOpportunity)
        return;
    float s = 1.0f;
    const FontGlyph* g = GetGlyphForDrawing(c, &s);
    const float W = TextureWidth(), H = TextureHeight();
    if (!g || W <= 0.0f || H <= 0.0f)
        return;
    MenuPoint tl{x + W * g->padLeft * style.xScale * s, y + H * g->padTop * style.yScale * s};
    MenuPoint br{x + W * (g->uRight - g->uLeft + g->padLeft) * style.xScale * s,
                 y + H * (g->vBottom - g->vTop + g->padTop) * style.yScale * s};
    MenuPoint uv0{g->uLeft, g->vTop}, uv1{g->uRight - 1.0f / W, g->vBottom - 1.0f / H};
    if (gClip.active && !ClipQuadUV(tl, br, uv0, uv1, gClip.topLeft, gClip.bottomRight))
        return;
    const float slant = style.skew * style.xScale * 30.0f;
    const Colour colour(red, green, blue, UIBatch::VertexAlpha(alpha));
    const sUIQuadCorner q[4] = {{tl.x + slant, tl.y, uv0.x, uv0.y, colour},
                                {br.x + slant, tl.y, uv1.x, uv0.y, colour},
                                {br.x, br.y, uv1.x, uv1.y, colour},
                                {tl.x, br.y, uv0.x, uv1.y, colour}};
    EmitUIQuad(q);
}

void DrawGlyphRun(int32_t count, const TextStyle& style, float x, float y, const char* utf8)
{
    if (!utf8)
        return;
    const Colour c = style.colour;
    const float iconY = y + ReferenceCellPixels() * style.yScale * TextScale() * 0.5f;
    const char* p = utf8;
    for (int32_t i = 0; i < count && *p; ++i)
    {
        const int32_t cp = Utf8NextCharChecked(p);
        if (IsButtonIcon(cp))
        {
            QueueButtonIcon(x + kButtonIconWidth * 0.5f, iconY, cp, c.a);
            x += CharAdvance(cp, style);
            continue;
        }
        DrawGlyph(cp, style, x, y, HalfChannel(c.r), HalfChannel(c.g), HalfChannel(c.b), c.a);
        x += style.GlyphWidth(cp) + style.Gap();
    }
}

void DrawGlyphRunBackwards(const TextStyle& style, float xRight, float y, const char* utf8, int32_t count)
{
    if (!utf8 || count <= 0)
        return;
    // The starts of the first count characters, walked from the last.
    std::vector<const char*> starts;
    starts.reserve(size_t(count));
    for (const char* p = utf8; *p && int32_t(starts.size()) < count;)
    {
        starts.push_back(p);
        Utf8NextCharChecked(p);
    }
    const Colour c = style.colour;
    const float iconY = y + ReferenceCellPixels() * style.yScale * TextScale() * 0.5f;
    float x = xRight;
    for (size_t i = starts.size(); i-- > 0;)
    {
        const char* p = starts[i];
        const int32_t cp = Utf8NextCharChecked(p);
        if (IsButtonIcon(cp))
        {
            // The gap after the icon lies to its right.
            QueueButtonIcon(x - kButtonIconGap - kButtonIconWidth * 0.5f, iconY, cp, c.a);
            x -= CharAdvance(cp, style);
            continue;
        }
        const float w = style.GlyphWidth(cp);
        DrawGlyph(cp, style, x - w, y, HalfChannel(c.r), HalfChannel(c.g), HalfChannel(c.b), c.a);
        x = x - w - style.Gap();
    }
}

void DrawGlyphRunEither(int32_t count, bool leftToRight, const char* utf8, float x, float y, const TextStyle& style)
{
    if (leftToRight)
        DrawGlyphRun(count, style, x, y, utf8);
    else
        DrawGlyphRunBackwards(style, x, y, utf8, count);
}

void SetUsePadIcons(bool pad)
{
    gUsePadIcons = pad;
    // The choice follows a screen being pushed, so the pictures are read in a frame that shows a new page.
    if (pad && gIcons.read && !gIcons.padRead)
        ReadPadIcons();
}

bool UsePadIcons()
{
    return gUsePadIcons;
}

int32_t ButtonIconIndex(int32_t c)
{
    return gUsePadIcons ? SlotIn(kPadLetters, kPadSlots, c) : SlotIn(kKeyboardLetters, kKeyboardSlots, c);
}

bool IsButtonIcon(int32_t c)
{
    return c >= TextChars::kButtonFirst && c <= TextChars::kButtonLast && ButtonIconIndex(c) >= 0;
}

const Texture* ButtonIconTexture(int8_t letter)
{
    const int32_t c = TextChars::kButtonFirst + letter;
    if (gUsePadIcons)
    {
        const int32_t slot = SlotIn(kPadLetters, kPadSlots, c);
        if (slot >= 0)
            return PadIcon(size_t(slot));
    }
    const int32_t slot = SlotIn(kKeyboardLetters, kKeyboardSlots, c);
    return slot >= 0 ? gIcons.keyboard[size_t(slot)].get() : nullptr;
}

void QueueButtonIcon(float x, float y, int32_t c, uint8_t alpha)
{
    if (gQueued >= gQueue.size())
        return;
    const int32_t slot = ButtonIconIndex(c);
    const Texture* texture = nullptr;
    if (slot >= 0)
        texture = gUsePadIcons ? PadIcon(size_t(slot)) : gIcons.keyboard[size_t(slot)].get();
    gQueue[gQueued++] = {x, y, UIBatch::VertexAlpha(alpha), texture};
}

void ResetButtonIconQueue()
{
    gQueued = 0;
}

size_t QueuedButtonIconCount()
{
    return gQueued;
}

void FlushButtonIcons()
{
    UIBatch& batch = UIBatch::Get();
    const float alpha = batch.globalAlpha;
    batch.globalAlpha = 1.0f;
    for (size_t i = 0; i < gQueued; ++i)
    {
        const sQueuedIcon& icon = gQueue[i];
        if (!icon.texture)
            continue; // its picture is missing: the slot stays blank
        DrawSpriteUV({icon.x - 0.02f, icon.y - 0.02f}, {icon.x + 0.02f, icon.y + 0.02f}, icon.texture, {0, 0}, {1, 1},
                     Colour(128, 128, 128, icon.alpha), 0);
    }
    batch.globalAlpha = alpha;
}

void AllocButtonIconTextures()
{
    gIcons.allocated = true;
}

namespace
{
std::unique_ptr<Texture> LoadTextureFile(const char* path)
{
    Loader loader;
    if (!loader.OpenQuiet(path))
    {
        DebugPrintf("Button icon %s is missing\n", path);
        return nullptr;
    }
    auto texture = std::make_unique<Texture>(loader, true);
    if (texture->Failed())
        return nullptr;
    return texture;
}

void ReadPadIcons()
{
    for (size_t i = 0; i < kPadSlots; ++i)
    {
        Loader loader;
        if (!kPadIconPaths[i])
            continue;
        if (!loader.OpenQuiet(kPadIconPaths[i]))
        {
            DebugPrintf("Button icon %s is missing\n", kPadIconPaths[i]);
            continue;
        }
        gIcons.pad[i].emplace(loader, true);
        if (gIcons.pad[i]->Failed())
            gIcons.pad[i].reset();
    }
    gIcons.padRead = true;
}
} // namespace

void LoadButtonIcons()
{
    if (!gIcons.allocated)
        AllocButtonIconTextures();
    std::string language = GetLanguageName();
    for (char& ch : language)
        ch = char(std::tolower(static_cast<unsigned char>(ch)));
    const char* const kLanguages[] = {"french", "german", "spanish", "italian", "japanese"};
    const char* suffix = "english";
    for (const char* l : kLanguages)
        if (language == l)
            suffix = l;
    struct sEntry
    {
        std::unique_ptr<Texture>* slot;
        std::string path;
    };
    std::vector<sEntry> entries;
    for (size_t i = 0; i < 8; ++i)
        entries.push_back({&gIcons.keyboard[i], kKeyboardIconPaths[i]});
    const char* const kWorded[] = {"pc_b_button", "pc_del_button", "pc_x_button"};
    for (size_t i = 0; i < 3; ++i)
        entries.push_back(
            {&gIcons.keyboard[8 + i], std::string("root_archive|frontend/") + kWorded[i] + "_" + suffix + ".tex"});
    entries.push_back({&gIcons.networkSignal, "root_archive|frontend/network_signal.tex"});
    entries.push_back({&gIcons.networkTransmitter, "root_archive|frontend/network_transmitter.tex"});
    entries.push_back({&gIcons.lockedTrack, "root_archive|frontend/Extreme_LockedTrack_Icon_01.tex"});
    std::stable_sort(entries.begin(), entries.end(), [](const sEntry& a, const sEntry& b) {
        return Utf8CompareNoCase(a.path.c_str(), b.path.c_str()) < 0;
    });
    for (sEntry& entry : entries)
        *entry.slot = LoadTextureFile(entry.path.c_str());
    gIcons.read = true;
    // Without a pad the pad's icons are never shown: they wait until a pad first drives the menus.
    if (gUsePadIcons && !gIcons.padRead)
        ReadPadIcons();
}

void ReleaseButtonIcons()
{
    gQueued = 0;
    for (std::optional<Texture>& icon : gIcons.pad)
        icon.reset();
    gIcons.allocated = gIcons.read = gIcons.padRead = false;
    for (std::unique_ptr<Texture>& icon : gIcons.keyboard)
        icon.reset();
    gIcons.networkSignal.reset();
    gIcons.networkTransmitter.reset();
    gIcons.lockedTrack.reset();
}

const Texture* NetworkSignalTexture()
{
    return gIcons.networkSignal.get();
}

const Texture* NetworkTransmitterTexture()
{
    return gIcons.networkTransmitter.get();
}

const Texture* LockedTrackIconTexture()
{
    return gIcons.lockedTrack.get();
}

int32_t OffsetCodePoints(const char* utf8, int32_t delta, char* out, size_t outSize)
{
    if (!out || outSize == 0)
        return 0;
    if (!utf8)
    {
        out[0] = 0;
        return 0;
    }
    // Decoded whole first, so the in-place form may write over the text it reads.
    constexpr size_t kWork = 1024;
    char16_t work[kWork + 1];
    size_t n = 0;
    for (const char* p = utf8; *p && n < kWork;)
        work[n++] = char16_t(Utf8NextCharChecked(p) + delta);
    work[n] = 0;
    return Utf16ToUtf8(out, outSize, work);
}

int32_t OffsetCodePointsInPlace(char* utf8, int32_t delta, size_t capacity)
{
    return OffsetCodePoints(utf8, delta, utf8, capacity);
}
