#include "frontend/menu/rider_stats_panel.h"

#include "frontend/draw/colour.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/menu/menu_style.h"
#include "frontend/text/text_layout.h"
#include "tweak/tweak.h"

#include <algorithm>

namespace
{

struct sStatsLayout
{
    FloatTweakVariable mMaxWidth{0.2929f, "newfrontend/rider_select/Stats/02: Bar Max Width", 0.0f, 1.0f};
    FloatTweakVariable mLeftBorder{0.007492f, "newfrontend/rider_select/Stats/03: Left Border Width", 0.0f, 0.01f};
    FloatTweakVariable mRightBorder{0.005813f, "newfrontend/rider_select/Stats/04: Right Border Width", 0.0f, 0.01f};
    FloatTweakVariable mBarSize{0.00688f, "newfrontend/rider_select/Stats/05: Bike Bar Size", 0.0f, 0.05f};
    FloatTweakVariable mTextOffsetX{0.0184f, "newfrontend/rider_select/Stats/08: Text Offset X", 0.0f, 0.1f};
    IntTweakVariable mTextSize{13, "newfrontend/rider_select/Stats/09: Text Size", 10, 24};
    FloatTweakVariable mSpacing1{0.0222f, "newfrontend/rider_select/Stats/10: Spacing Y 1", 0.0f, 0.1f};
    FloatTweakVariable mSpacing2{0.0233f, "newfrontend/rider_select/Stats/11: Spacing Y 2", 0.0f, 0.1f};
};
sStatsLayout gLayout;

constexpr Colour kBarColour{25, 70, 170, 255};

Colour Faded(Colour colour, float alpha)
{
    colour.a = uint8_t(float(colour.a) * std::clamp(alpha, 0.0f, 1.0f));
    return colour;
}

} // namespace

sStatBarLengths StatBarLengths(float value, float difference, float maxWidth)
{
    const float v = std::clamp(value, 0.0f, 1.0f);
    const float d = std::clamp(difference, -v, 1.0f - v);
    if (d < 0.0f)
        return {(v + d) * maxWidth, -d * maxWidth};
    return {v * maxWidth, d * maxWidth};
}

void DrawRiderStatBar(MenuPoint position, float value, float difference, float alpha)
{
    const float width = gLayout.mMaxWidth.Value();
    const float left = gLayout.mLeftBorder.Value();
    const float right = gLayout.mRightBorder.Value();
    // The background bar is the full width between its borders, twice the bar's thickness.
    const float bar = gLayout.mBarSize.Value();
    DrawRect(position, {position.x + left + width + right, position.y + 2.0f * bar}, Faded(ColourMidGrey, alpha));
    const sStatBarLengths lengths = StatBarLengths(value, difference, width);
    const float barTop = position.y + bar * 0.5f;
    const float x = position.x + left;
    DrawRect({x, barTop}, {x + lengths.mBar, barTop + bar}, Faded(kBarColour, alpha));
    if (lengths.mDifference > 0.0f)
        DrawRect({x + lengths.mBar, barTop}, {x + lengths.mBar + lengths.mDifference, barTop + bar},
                 Faded(kBarColour, alpha * 0.35f));
}

float DrawRiderStatsPanel(std::span<const sRiderStat> stats, MenuPoint position, float alpha)
{
    const TextStyle style = TextStyle::Init(float(gLayout.mTextSize.Value()), Faded(ColourBlack, alpha));
    // A row is the name above its bar: the first spacing holds the name, the second the bar and the gap.
    const float nameHeight = gLayout.mSpacing1.Value();
    float y = position.y;
    for (const sRiderStat& stat : stats)
    {
        DrawTextInBox({position.x + gLayout.mTextOffsetX.Value(), y},
                      {position.x + gLayout.mMaxWidth.Value(), y + nameHeight}, style, MenuText(stat.mTextId),
                      TextFlags::kMiddleLeft);
        DrawRiderStatBar({position.x, y + nameHeight}, stat.mValue, stat.mDifference, alpha);
        y += nameHeight + gLayout.mSpacing2.Value();
    }
    return y - position.y;
}
