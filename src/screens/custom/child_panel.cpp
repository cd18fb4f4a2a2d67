#include "screens/custom/child_panel.h"

#include "frontend/draw/ui_batch.h"
#include "frontend/menu/menu_sounds.h"
#include "frontend/menu/menu_style.h"
#include "frontend/text/text_layout.h"
#include "frontend/text/text_style.h"
#include "screens/custom/child_screens.h"
#include "screens/framework/screen_data.h"

#include <algorithm>
#include <cmath>

namespace
{
uint8_t AlphaByte(float alpha)
{
    return uint8_t(std::clamp(alpha, 0.0f, 1.0f) * 255.0f);
}
} // namespace

float ChildLineHeight()
{
    return TextStyle::Init(SmallFontSize() * 0.8f, Colour{}).LineHeight() * 1.05f;
}

float DrawChildPanel(const char* title, float alpha)
{
    const uint8_t a = AlphaByte(alpha);
    // Opaque, so that a child opened over another hides it.
    DrawRect(kChildPanelTopLeft, kChildPanelBottomRight, Colour(10, 12, 18, a));
    DrawFramedRect(kChildPanelTopLeft, kChildPanelBottomRight, Colour(200, 200, 200, a), 0.002f, 0);
    const TextStyle style = TextStyle::Init(SmallFontSize() * 1.2f, Colour(255, 210, 40, a));
    const float line = style.LineHeight();
    DrawTextInBox({kChildPanelTopLeft.x + 0.015f, kChildPanelTopLeft.y + 0.01f},
                  {kChildPanelBottomRight.x - 0.015f, kChildPanelTopLeft.y + 0.01f + line}, style, title ? title : "",
                  TextFlags::kMiddleLeft);
    return kChildPanelTopLeft.y + 0.02f + line;
}

void DrawChildLine(float y, const char* text, float alpha, bool highlighted, bool dimmed)
{
    const uint8_t a = AlphaByte(alpha * (dimmed ? 0.4f : 1.0f));
    const float line = ChildLineHeight();
    if (highlighted)
        DrawRect({kChildPanelTopLeft.x + 0.008f, y}, {kChildPanelBottomRight.x - 0.008f, y + line},
                 Colour(255, 210, 40, uint8_t(a * 0.35f)));
    const TextStyle style = TextStyle::Init(SmallFontSize() * 0.8f, Colour(240, 240, 240, a));
    DrawTextInBox({kChildPanelTopLeft.x + 0.02f, y}, {kChildPanelBottomRight.x - 0.02f, y + line}, style, text,
                  TextFlags::kMiddleLeft);
}

namespace
{
constexpr float kStripStep = 0.085f, kStripSize = 0.07f, kStripGrown = 0.085f;

void DrawStrip(float y, int32_t count, int32_t selection, const Texture* (*picture)(int32_t),
               void (*label)(int32_t, char (&)[32]), float alpha)
{
    const float centre = (kChildPanelTopLeft.x + kChildPanelBottomRight.x) * 0.5f;
    const int32_t reach = int32_t((centre - kChildPanelTopLeft.x - kStripGrown * 0.5f) / kStripStep);
    const uint8_t a = AlphaByte(alpha);
    for (int32_t offset = -reach; offset <= reach; ++offset)
    {
        const int32_t item = selection + offset;
        if (item < 0 || item >= count)
            continue;
        const float half = (offset == 0 ? kStripGrown : kStripSize) * 0.5f;
        const float x = centre + float(offset) * kStripStep;
        const float top = y + kStripGrown * 0.5f - half;
        const MenuPoint tl{x - half, top}, br{x + half, top + half * 2.0f};
        DrawRect(tl, br, offset == 0 ? Colour(255, 210, 40, uint8_t(a * 0.35f)) : Colour(40, 44, 54, a));
        DrawFramedRect(tl, br, Colour(200, 200, 200, a), 0.002f, 0);
        if (const Texture* texture = picture ? picture(item) : nullptr)
        {
            DrawSprite(tl, br, texture, Colour(128, 128, 128, a)); // 128 draws the picture as it is
            continue;
        }
        char text[32];
        label(item, text);
        const TextStyle style =
            TextStyle::Init(SmallFontSize() * (offset == 0 ? 1.0f : 0.8f), Colour(240, 240, 240, a));
        DrawTextInBox(tl, br, style, text, TextFlags::kMiddleCentre | TextFlags::kShrinkToFit);
    }
}
} // namespace

void DrawChildStrip(float y, int32_t count, int32_t selection, void (*label)(int32_t, char (&)[32]), float alpha)
{
    DrawStrip(y, count, selection, nullptr, label, alpha);
}

void DrawChildPictureStrip(float y, int32_t count, int32_t selection, const Texture* (*picture)(int32_t),
                           void (*label)(int32_t, char (&)[32]), float alpha)
{
    DrawStrip(y, count, selection, picture, label, alpha);
}

float ChildStripHeight()
{
    return kStripGrown;
}

void DrawChildCentredLine(float y, const char* text, float alpha)
{
    const TextStyle style = TextStyle::Init(SmallFontSize(), Colour(240, 240, 240, AlphaByte(alpha)));
    DrawTextInBox({kChildPanelTopLeft.x + 0.02f, y}, {kChildPanelBottomRight.x - 0.02f, y + style.LineHeight()}, style,
                  text, TextFlags::kMiddleCentre | TextFlags::kShrinkToFit);
}

float ChildAlpha(float position)
{
    return 1.0f - std::min(1.0f, std::fabs(position));
}

int32_t StepWrapped(int32_t index, int32_t count, uint32_t buttons, uint32_t back, uint32_t ahead)
{
    if (count <= 0 || !(buttons & (back | ahead)))
        return index;
    PlayMenuSound(eMenuSound::Step);
    return ((index + ((buttons & back) ? count - 1 : 1)) % count + count) % count;
}

int32_t ChildResult(uint32_t buttons, int32_t result)
{
    if (buttons & (MenuButton::kAccept | MenuButton::kStart))
        return result;
    if (buttons & MenuButton::kBack)
        return ScreenResult::kBack;
    return ScreenResult::kNothing;
}
