#include "frontend/draw/ui_batch.h"
#include "frontend/text/text_layout.h"
#include "overlays/hud_overlays.h"
#include "overlays/overlay.h"

#include <algorithm>
#include <cctype>
#include <cstring>

void DrawHudText(MenuPoint at, float size, const char* text, uint32_t flags, float alpha, Colour colour)
{
    if (!text || !*text)
        return;
    const uint8_t a = uint8_t(std::clamp(alpha, 0.0f, 1.0f) * float(colour.a));
    TextStyle style = TextStyle::Init(size, Colour(colour.r, colour.g, colour.b, a));
    DrawText(at, style, text, flags | TextFlags::kShadow);
    MenuPoint tl, br;
    TextExtentAt(at, MeasureTextWidth(style, text), style.LineHeight(), flags, tl, br);
    MarkHudExtent(tl, br);
}

void DrawHudPanel(MenuPoint tl, MenuPoint br, float alpha)
{
    const uint8_t a = uint8_t(std::clamp(alpha, 0.0f, 1.0f) * 150.0f);
    DrawRoundBox(tl, br, Colour(12, 16, 24, a), 0);
    MarkHudExtent(tl, br);
}

void HudUpper(char* out, size_t size, const char* text)
{
    if (!size)
        return;
    size_t n = 0;
    for (; text && text[n] && n + 1 < size; ++n)
        out[n] = char(std::toupper(static_cast<unsigned char>(text[n])));
    // Never end inside a multi-byte character.
    if (text && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
    {
        while (n > 0 && (static_cast<unsigned char>(out[n - 1]) & 0xC0) == 0x80)
            --n;
        if (n > 0)
            --n;
    }
    out[n] = 0;
}
