#include "frontend/logo/drawn_logo.h"

#include "frontend/draw/shapes.h"
#include "frontend/draw/ui_batch.h"
#include "frontend/text/text_layout.h"
#include "frontend/text/text_style.h"
#include "tweak/tweak.h"

#include <algorithm>

namespace
{

FloatTweakVariable gFontSkew{0.6293f, "ui/korvanlogo/fontskew", 0.0f, 1.0f};
FloatTweakVariable gFontGap{0.0f, "ui/korvanlogo/fontgap", 0.0f, 10.0f};
FloatTweakVariable gFontSize{140.0f, "ui/korvanlogo/fontsize", 10.0f, 140.0f};

/// Corners top-left, top-right, bottom-right, bottom-left in units of the logo box (0..1 across and down).
using Quad = std::array<MenuPoint, 4>;

// The stem, the inner chevron's arm and leg, the outer chevron's arm and leg.
constexpr std::array<Quad, 5> kStrokes = {{
    {{{0.07f, 0.0f}, {0.15f, 0.0f}, {0.08f, 1.0f}, {0.0f, 1.0f}}},
    {{{0.24f, 0.0f}, {0.33f, 0.0f}, {0.17f, 0.52f}, {0.09f, 0.52f}}},
    {{{0.09f, 0.48f}, {0.17f, 0.48f}, {0.30f, 1.0f}, {0.21f, 1.0f}}},
    {{{0.37f, 0.0f}, {0.44f, 0.0f}, {0.29f, 0.5f}, {0.23f, 0.5f}}},
    {{{0.23f, 0.5f}, {0.29f, 0.5f}, {0.42f, 1.0f}, {0.35f, 1.0f}}},
}};

// Each group two slanted bars, side by side under the name.
constexpr int32_t kStripeGroups = 4;
constexpr float kStripeLeft = 0.47f, kStripeGroupWidth = 0.13f, kStripeTop = 0.86f, kStripeBottom = 0.96f;
constexpr float kStripeSlant = 0.02f, kStripeBar = 0.05f;

constexpr float kNameLeft = 0.47f, kNameTop = 0.0f, kNameBottom = 0.8f;
constexpr int32_t kLogoLetterOffset = 336; // the font's logo letters lie this far above the plain ones
constexpr float kOutlineHalfWidth = 0.003f;

MenuPoint ToBox(MenuPoint p, MenuPoint topLeft, float width, float height)
{
    return {topLeft.x + p.x * width, topLeft.y + p.y * height};
}

void FillQuad(const Quad& quad, MenuPoint topLeft, float width, float height, Colour colour)
{
    if (!UIBatch::EnterUntextured())
        return;
    colour.a = UIBatch::VertexAlpha(colour.a);
    std::array<sUIQuadCorner, 4> corners{};
    for (size_t i = 0; i < 4; ++i)
    {
        const MenuPoint p = ToBox(quad[i], topLeft, width, height);
        corners[i] = {p.x, p.y, 0.0f, 0.0f, colour};
    }
    EmitUIQuad(corners.data());
}

void OutlineQuad(const Quad& quad, MenuPoint topLeft, float width, float height, Colour colour)
{
    std::array<MenuPoint, 5> points{};
    for (size_t i = 0; i < 5; ++i)
        points[i] = ToBox(quad[i % 4], topLeft, width, height);
    DrawLineStrip(points.data(), int32_t(points.size()), kOutlineHalfWidth, colour, 0);
}

void DrawName(MenuPoint topLeft, float width, float height, float brightness)
{
    char name[64] = {};
    if (OffsetCodePoints("KORVAN", kLogoLetterOffset, name, sizeof(name)) <= 0)
        return;
    const float b = std::clamp(brightness, 0.0f, 1.0f);
    const Colour red(uint8_t(float(ColourExtremeRed.r) * b), uint8_t(float(ColourExtremeRed.g) * b),
                     uint8_t(float(ColourExtremeRed.b) * b), ColourExtremeRed.a);
    TextStyle style = TextStyle::InitSkewed(gFontSize.Value() * width, red, gFontSkew.Value());
    style.letterSpacing = gFontGap.Value();
    DrawTextInBox(ToBox({kNameLeft, kNameTop}, topLeft, width, height),
                  ToBox({1.0f, kNameBottom}, topLeft, width, height), style, name,
                  TextFlags::kMiddleLeft | TextFlags::kShrinkToFit);
}

} // namespace

void DrawLogo(MenuPoint topLeft, float right, float bottom, const LogoColours& colours, uint32_t flags,
              float textBrightness)
{
    const float width = right - topLeft.x, height = bottom - topLeft.y;
    if (!(width > 0.0f) || !(height > 0.0f))
        return;
    for (int32_t group = 0; group < kStripeGroups; ++group)
    {
        if (!(flags & (LogoFlags::kStripes1 << group)))
            continue;
        const float left = kStripeLeft + kStripeGroupWidth * float(group);
        for (float bar : {0.0f, kStripeBar + 0.01f})
        {
            const float x = left + bar;
            const Quad quad = {{{x + kStripeSlant, kStripeTop},
                                {x + kStripeBar + kStripeSlant, kStripeTop},
                                {x + kStripeBar, kStripeBottom},
                                {x, kStripeBottom}}};
            FillQuad(quad, topLeft, width, height, colours[size_t(1 + group)]);
        }
    }
    if (!(flags & LogoFlags::kNoStrokes))
        for (size_t stroke = 0; stroke < kStrokes.size(); ++stroke)
        {
            if (flags & (LogoFlags::kNoStem << stroke))
                continue;
            if (flags & LogoFlags::kOutlined)
                OutlineQuad(kStrokes[stroke], topLeft, width, height, colours[5]);
            else
                FillQuad(kStrokes[stroke], topLeft, width, height, colours[0]);
        }
    if (flags & LogoFlags::kName)
        DrawName(topLeft, width, height, textBrightness);
}

void DrawLogoColoured(MenuPoint topLeft, float right, float bottom, Colour colour, uint32_t flags)
{
    LogoColours colours;
    colours.fill(colour);
    DrawLogo(topLeft, right, bottom, colours, flags, 1.0f);
}

void DrawLogoBlack(MenuPoint topLeft, float right, float bottom, uint32_t flags)
{
    DrawLogoColoured(topLeft, right, bottom, ColourBlack, flags);
}
