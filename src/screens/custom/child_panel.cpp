#include "screens/custom/child_panel.h"

#include "frontend/draw/ui_batch.h"
#include "frontend/menu/menu_style.h"
#include "frontend/text/text_layout.h"
#include "frontend/text/text_style.h"
#include "screens/custom/child_screens.h"

#include <algorithm>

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
    DrawRect(kChildPanelTopLeft, kChildPanelBottomRight, Colour(10, 12, 18, uint8_t(a * 0.9f)));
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
