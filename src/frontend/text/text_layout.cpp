#include "frontend/text/text_layout.h"

#include "frontend/draw/ui_batch.h"
#include "frontend/text/font.h"

#include "core/utf8.h"
#include "render/legacy/legacy_texture.h"
#include "tweak/tweak.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
BoolTweakVariable gDrawTextBoxes(false, "ui/text/draw_text_boxes");

constexpr size_t kEllipsisBuffer = 1024;

bool IsSeparator(int32_t c)
{
    return c == TextChars::kSpace || c == TextChars::kBreakOpportunity || c == TextChars::kForcedBreak;
}

int32_t Peek(const char* p)
{
    return Utf8DecodeCharChecked(p);
}

int32_t AnchorOf(uint32_t flags)
{
    const uint32_t order[] = {TextFlags::kTopCentre,    TextFlags::kTopRight,    TextFlags::kMiddleLeft,
                              TextFlags::kMiddleCentre, TextFlags::kMiddleRight, TextFlags::kBottomLeft,
                              TextFlags::kBottomCentre, TextFlags::kBottomRight};
    for (int32_t i = 0; i < 8; ++i)
        if (flags & order[i])
            return i + 1;
    return 0;
}

void DrawLine(const TextStyle& style, bool backwards, float x, float y, const char* start, int32_t chars)
{
    if (backwards)
        DrawGlyphRunBackwards(style, x, y, start, chars);
    else
        DrawGlyphRun(chars, style, x, y, start);
}
} // namespace

void TextLayout::LayoutLine(const char* text, const TextStyle& s, float w, float h)
{
    if (!text)
        text = "";
    style = s;
    boxWidth = w;
    boxHeight = h;
    lineStart[0] = text;
    lineChars[0] = Utf8Length(text);
    lineWidth[0] = MeasureTextWidth(s, text);
    lineCount = 1;
}

void TextLayout::LayoutWrapped(const char* text, const TextStyle& s, float W, float H)
{
    if (!text)
        text = "";
    boxWidth = W;
    boxHeight = H;
    style = s;
    const float LH = s.LineHeight(), gap = s.Gap(), spaceAdvance = s.GlyphWidth(TextChars::kSpace) + gap;
    const float limit = H - LH;
    bool full = false;
    lineCount = 0;
    const char* const end = text + std::strlen(text);
    const char* pos = text;
    do
    {
        const int32_t n = lineCount;
        lineWidth[n] = 0.0f;
        lineChars[n] = 0;
        const char* start = pos;
        bool forced = false;
        const char* wordStart = pos;
        const char* wordEnd = pos;
        float wordWidth = 0.0f;
        int32_t count = 0, separators = 0;
        do
        {
            wordStart = pos;
            wordWidth = lineChars[n] > 0 ? gap : 0.0f;
            count = 0;
            separators = 0;
            while (wordStart < end && IsSeparator(Peek(wordStart)))
            {
                const int32_t c = Utf8NextCharChecked(wordStart);
                forced |= c == TextChars::kForcedBreak;
                wordWidth += s.GlyphWidth(c) + gap;
                ++separators;
                ++count;
            }
            const char* p = wordStart;
            while (p < end && !IsSeparator(Peek(p)))
            {
                const int32_t c = Utf8NextCharChecked(p);
                ++count;
                wordWidth += CharAdvance(c, s);
            }
            wordEnd = p;
            lineWidth[n] += wordWidth;
            lineChars[n] += count;
            pos = wordEnd;
        } while (pos < end && lineWidth[n] <= W && !forced);

        if (lineWidth[n] > W || forced)
        {
            lineWidth[n] -= wordWidth;
            lineChars[n] -= count;
            pos = wordStart;
            if (!forced && wordWidth > W)
            {
                // A word too wide for any line is split at the last character that keeps it inside.
                float width = float(separators) * spaceAdvance;
                const float room = W - lineWidth[n];
                const char* p = wordStart;
                const char* kept = wordStart;
                float keptWidth = width;
                int32_t taken = 0;
                while (p < wordEnd && width < room)
                {
                    const int32_t c = Utf8NextCharChecked(p);
                    width += CharAdvance(c, s);
                    if (width < room)
                    {
                        ++taken;
                        kept = p;
                        keptWidth = width;
                    }
                }
                if (taken == 0 && lineChars[n] == 0 && wordStart < wordEnd)
                {
                    // Not even one character fits an empty line: it takes one all the same, so the text ends.
                    p = wordStart;
                    keptWidth += CharAdvance(Utf8NextCharChecked(p), s);
                    kept = p;
                    taken = 1;
                }
                if (taken > 0)
                {
                    lineChars[n] += taken + separators;
                    lineWidth[n] += keptWidth;
                    pos = kept;
                }
            }
        }
        lineStart[n] = start;
        lineCount = n + 1;
        if (float(lineCount) * LH >= limit)
            full = true;
    } while (lineCount < kMaxLayoutLines && pos < end && !full);

    if (full)
    {
        const int32_t last = lineCount - 1;
        int32_t chars = 0;
        float width = 0.0f;
        for (const char* p = lineStart[last]; *p;)
        {
            width += CharAdvance(Utf8NextCharChecked(p), s);
            ++chars;
        }
        lineChars[last] = chars;
        lineWidth[last] = width;
    }
}

void EllipsisFit(const TextStyle& style, const char*& lineStart, int32_t& lineChars, float& lineWidth, float maxWidth,
                 char* buffer, size_t bufferSize)
{
    if (!buffer || bufferSize == 0)
        return;
    const float gap = style.Gap();
    const float dots = 3.0f * style.GlyphWidth('.') + 2.0f * gap;
    if (dots > maxWidth || bufferSize < 4)
    {
        buffer[0] = 0;
        lineStart = buffer;
        lineChars = 0;
        lineWidth = 0.0f;
        return;
    }
    float total = dots;
    int32_t kept = 0;
    const char* p = lineStart ? lineStart : "";
    const char* keptEnd = p;
    while (total < maxWidth && kept < lineChars && *p)
    {
        const char* before = p;
        const float advance = CharAdvance(Utf8NextCharChecked(p), style);
        if (total + advance >= maxWidth || size_t(p - (lineStart ? lineStart : "")) + 4 > bufferSize)
        {
            p = before;
            break;
        }
        total += advance;
        ++kept;
        keptEnd = p;
    }
    const size_t bytes = size_t(keptEnd - (lineStart ? lineStart : ""));
    if (bytes)
        std::memmove(buffer, lineStart, bytes);
    std::memcpy(buffer + bytes, "...", 4);
    lineStart = buffer;
    lineChars = kept + 3;
    lineWidth = total;
}

void DrawTextLayout(MenuPoint position, uint32_t flags, const TextLayout& layout)
{
    const float x = position.x, y = position.y;
    if (gDrawTextBoxes.Value())
        DrawRect({x, y}, {x + layout.boxWidth, y + layout.boxHeight}, Colour(255, 0, 0, 100));
    const Font* font = CurrentFont().font;
    if (!UIBatch::EnterSprite(font ? font->texture.get() : nullptr))
        return;
    const int32_t anchor = AnchorOf(flags);
    const int32_t row = anchor / 3, column = anchor % 3;
    const TextStyle& style = layout.style;
    const float LH = style.LineHeight(), FLH = style.FontLineHeight();
    TextStyle black = style;
    black.colour = Colour(0, 0, 0, style.colour.a);
    char ellipsis[kEllipsisBuffer];
    const int32_t count = std::clamp(layout.lineCount, 0, kMaxLayoutLines);
    for (int32_t i = 0; i < count; ++i)
    {
        const char* start = layout.lineStart[i];
        int32_t chars = layout.lineChars[i];
        float width = layout.lineWidth[i];
        if (!(flags & TextFlags::kNoEllipsis) && i == count - 1 && width > layout.boxWidth)
            EllipsisFit(style, start, chars, width, layout.boxWidth, ellipsis, sizeof(ellipsis));
        float top;
        if (row == 0)
            top = y + float(i) * LH;
        else if (row == 1)
            top = float(i) * LH + (2.0f * y + layout.boxHeight) * 0.5f - LH * float(count) * 0.5f;
        else
            top = (y + layout.boxHeight) - LH * float(count - i - 1) - FLH;
        float left = x;
        if (column == 1)
            left = (2.0f * x + layout.boxWidth) * 0.5f - width * 0.5f;
        else if (column == 2)
            left = x + layout.boxWidth;
        const bool backwards = column == 2;
        const float d = kTextShadowOffset;
        if (flags & TextFlags::kOutline)
        {
            const float offsets[7][2] = {{-d, -d}, {0, -d}, {d, -d}, {-d, 0}, {d, 0}, {-d, d}, {0, d}};
            for (const auto& o : offsets)
                DrawLine(black, backwards, left + o[0], top + o[1], start, chars);
        }
        if (flags & (TextFlags::kShadow | TextFlags::kOutline))
            DrawLine(black, backwards, left + d, top + d, start, chars);
        DrawLine(style, backwards, left, top, start, chars);
    }
}

void DrawTextLayoutAt(const TextLayout& layout, MenuPoint position, uint32_t flags)
{
    DrawTextLayout(position, flags, layout);
}

void DrawTextLayoutClipped(const TextLayout& layout, MenuPoint position, MenuPoint clipTopLeft,
                           MenuPoint clipBottomRight, uint32_t flags)
{
    SetTextClip(clipTopLeft.x, clipTopLeft.y, clipBottomRight.x, clipBottomRight.y);
    DrawTextLayout(position, flags, layout);
    ClearTextClip();
}

void DrawText(MenuPoint position, const TextStyle& style, const char* text, uint32_t flags)
{
    TextLayout layout;
    layout.LayoutLine(text, style, 0.0f, 0.0f);
    DrawTextLayout(position, flags | TextFlags::kNoEllipsis, layout);
}

void DrawTextClipped(MenuPoint position, const TextStyle& style, const char* text, MenuPoint clipTopLeft,
                     MenuPoint clipBottomRight, uint32_t flags)
{
    SetTextClip(clipTopLeft.x, clipTopLeft.y, clipBottomRight.x, clipBottomRight.y);
    DrawText(position, style, text, flags);
    ClearTextClip();
}

void DrawTextInBox(MenuPoint topLeft, MenuPoint bottomRight, const TextStyle& styleIn, const char* text, uint32_t flags)
{
    const float w = bottomRight.x - topLeft.x, h = bottomRight.y - topLeft.y;
    TextStyle style = styleIn;
    if (flags & TextFlags::kShrinkToFit)
        style.FitWidth(text, w, true);
    TextLayout layout;
    if (flags & TextFlags::kWrap)
        layout.LayoutWrapped(text, style, w, h);
    else
        layout.LayoutLine(text, style, w, h);
    DrawTextLayout(topLeft, flags, layout);
}

void DrawTextInBoxClipped(MenuPoint topLeft, MenuPoint bottomRight, const TextStyle& style, const char* text,
                          MenuPoint clipTopLeft, MenuPoint clipBottomRight, uint32_t flags)
{
    SetTextClip(clipTopLeft.x, clipTopLeft.y, clipBottomRight.x, clipBottomRight.y);
    DrawTextInBox(topLeft, bottomRight, style, text, flags);
    ClearTextClip();
}

float DrawTextFitted(MenuPoint topLeft, MenuPoint bottomRight, const TextStyle& styleIn, const char* text,
                     MenuPoint clipTopLeft, MenuPoint clipBottomRight, uint32_t flags, const sTextWidthBlend* sizer,
                     float fraction)
{
    TextStyle style = styleIn;
    float available = bottomRight.x - topLeft.x;
    if (sizer && sizer->animating)
        available = sizer->secondWidth + (sizer->firstWidth - sizer->secondWidth) * fraction;
    const float measured = MeasureTextWidth(style, text);
    if (measured > available && measured > 0.0f)
        style.xScale = available / measured * style.xScale * 0.99f;
    DrawTextInBoxClipped(topLeft, bottomRight, style, text, clipTopLeft, clipBottomRight, flags);
    return style.xScale;
}

void DrawTextWithOffsetShadow(MenuPoint position, const TextStyle& style, const char* text, float distance, float angle,
                              Colour shadowColour, uint32_t flags)
{
    const TextStyle shadow = TextStyle::InitFrom(style, shadowColour);
    DrawText({position.x + std::sin(angle) * distance, position.y + std::cos(angle) * distance}, shadow, text,
             flags | TextFlags::kNoEllipsis);
    DrawText(position, style, text, flags | TextFlags::kNoEllipsis);
}

void DrawTextInBoxWithOffsetShadow(MenuPoint topLeft, MenuPoint bottomRight, const TextStyle& style, const char* text,
                                   float distance, float angle, Colour shadowColour, uint32_t flags)
{
    const float dx = std::sin(angle) * distance, dy = std::cos(angle) * distance;
    const TextStyle shadow = TextStyle::InitFrom(style, shadowColour);
    DrawTextInBox({topLeft.x + dx, topLeft.y + dy}, {bottomRight.x + dx, bottomRight.y + dy}, shadow, text,
                  flags | TextFlags::kNoEllipsis);
    DrawTextInBox(topLeft, bottomRight, style, text, flags | TextFlags::kNoEllipsis);
}

int32_t MakeSpacesNoBreak(const char* text, char* out, size_t outSize)
{
    if (!out || outSize == 0)
        return 0;
    size_t o = 0;
    int32_t replaced = 0;
    for (const char* p = text ? text : ""; *p;)
    {
        const char* before = p;
        const int32_t c = Utf8NextCharChecked(p);
        char encoded[8];
        int32_t size;
        if (c == TextChars::kSpace)
        {
            size = Utf8EncodeChar(encoded, TextChars::kNoBreakSpace);
        }
        else
        {
            size = int32_t(p - before);
            std::memcpy(encoded, before, size_t(size));
        }
        if (o + size_t(size) + 1 > outSize)
            break;
        std::memcpy(out + o, encoded, size_t(size));
        o += size_t(size);
        replaced += c == TextChars::kSpace;
    }
    out[o] = 0;
    return replaced;
}

int32_t NewlinesToForcedBreaks(char* text, size_t capacity)
{
    if (!text || capacity == 0)
        return 0;
    size_t length = strnlen(text, capacity - 1);
    text[length] = 0;
    int32_t turned = 0;
    for (size_t i = 0; i < length; ++i)
    {
        if (text[i] != '\n')
            continue;
        // U+0085 takes two bytes: the tail moves one on, while the terminator still fits.
        if (length + 2 > capacity)
            break;
        std::memmove(text + i + 2, text + i + 1, length - i);
        text[i] = char(0xC2);
        text[i + 1] = char(0x85);
        ++length;
        ++i;
        ++turned;
    }
    return turned;
}

bool IsForcedBreak(const char* text)
{
    return text && Utf8DecodeCharChecked(text) == TextChars::kForcedBreak;
}

bool IsBreakChar(const char* text)
{
    return text && IsSeparator(Utf8DecodeCharChecked(text));
}
