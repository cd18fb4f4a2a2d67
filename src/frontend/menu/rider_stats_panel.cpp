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
    FloatTweakVariable mBackgroundSize{0.0692f, "newfrontend/rider_select/Stats/01: Background Bar Size", 0.0f, 0.2f};
    FloatTweakVariable mMaxWidth{0.2929f, "newfrontend/rider_select/Stats/02: Bar Max Width", 0.0f, 1.0f};
    FloatTweakVariable mLeftBorder{0.007492f, "newfrontend/rider_select/Stats/03: Left Border Width", 0.0f, 0.01f};
    FloatTweakVariable mRightBorder{0.005813f, "newfrontend/rider_select/Stats/04: Right Border Width", 0.0f, 0.01f};
    FloatTweakVariable mBarSize{0.00688f, "newfrontend/rider_select/Stats/05: Bike Bar Size", 0.0f, 0.05f};
    FloatTweakVariable mBarOffsetY{0.02629f, "newfrontend/rider_select/Stats/06: Bike Offset Y", 0.0f, 0.05f};
    FloatTweakVariable mTextOffsetX{0.0184f, "newfrontend/rider_select/Stats/08: Text Offset X", 0.0f, 0.1f};
    IntTweakVariable mTextSize{13, "newfrontend/rider_select/Stats/09: Text Size", 10, 24};
    FloatTweakVariable mSpacing1{0.0222f, "newfrontend/rider_select/Stats/10: Spacing Y 1", 0.0f, 0.1f};
    FloatTweakVariable mSpacing2{0.0233f, "newfrontend/rider_select/Stats/11: Spacing Y 2", 0.0f, 0.1f};
    FloatTweakVariable mTextOffsetY{0.0241f, "newfrontend/rider_select/Stats/16: Text Offset Y", 0.0f, 0.1f};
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
    // The background bar is a border on each side of the full width, a fraction of the row's height tall.
    const float height = gLayout.mBackgroundSize.Value() * 0.25f;
    DrawRect(position, {position.x + left + width + right, position.y + height}, Faded(ColourMidGrey, alpha));
    const sStatBarLengths lengths = StatBarLengths(value, difference, width);
    const float barTop = position.y + (height - gLayout.mBarSize.Value()) * 0.5f;
    const float barBottom = barTop + gLayout.mBarSize.Value();
    const float x = position.x + left;
    DrawRect({x, barTop}, {x + lengths.mBar, barBottom}, Faded(kBarColour, alpha));
    if (lengths.mDifference > 0.0f)
        DrawRect({x + lengths.mBar, barTop}, {x + lengths.mBar + lengths.mDifference, barBottom},
                 Faded(kBarColour, alpha * 0.35f));
}

float DrawRiderStatsPanel(std::span<const sRiderStat> stats, MenuPoint position, float alpha)
{
    const TextStyle style = TextStyle::Init(float(gLayout.mTextSize.Value()), Faded(ColourBlack, alpha));
    float y = position.y;
    for (const sRiderStat& stat : stats)
    {
        DrawText({position.x + gLayout.mTextOffsetX.Value(), y + gLayout.mTextOffsetY.Value()}, style,
                 MenuText(stat.mTextId), TextFlags::kMiddleLeft);
        y += gLayout.mSpacing1.Value();
        DrawRiderStatBar({position.x, y + gLayout.mBarOffsetY.Value()}, stat.mValue, stat.mDifference, alpha);
        y += gLayout.mSpacing2.Value();
    }
    return y - position.y + gLayout.mBarOffsetY.Value();
}
