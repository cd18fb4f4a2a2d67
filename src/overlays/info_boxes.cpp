#include "overlays/info_boxes.h"

#include "frontend/draw/ui_batch.h"
#include "frontend/text/text_layout.h"
#include "frontend/text/text_style.h"
#include "overlays/hud_overlays.h"
#include "overlays/overlay.h"
#include "tweak/numeric_tweak_variable.h"

#include <algorithm>

namespace
{

FloatTweakVariable gFontSize{14.0f, "overlays/box_helper/font_size", 10.0f, 20.0f};
FloatTweakVariable gEdgeXGap{0.0f, "overlays/box_helper/01: edge_xgap", 0.0f, 0.02f};
FloatTweakVariable gEdgeYGap{0.01052f, "overlays/box_helper/02: edge_ygap", 0.0f, 0.02f};
FloatTweakVariable gBoxYGap{-0.008f, "overlays/box_helper/03: box_ygap", -0.05f, 0.05f};
FloatTweakVariable gBoxYGapNoTitle{-0.0185f, "overlays/box_helper/04: box_ygap_notitle", -0.05f, 0.05f};
FloatTweakVariable gDivideDecrease{0.0f, "overlays/box_helper/05: divide decrease", 0.0f, 0.1f};
FloatTweakVariable gTitleOffset{0.0122f, "overlays/box_helper/06: title text offset", 0.0f, 0.1f};
FloatTweakVariable gTextOffset{0.0089f, "overlays/box_helper/07: text offset", 0.0f, 0.1f};
FloatTweakVariable gExtraIndent{-0.0225f, "overlays/box/10: Extra Indent", -0.1f, 0.1f};

constexpr Colour kCaptionColour{204, 204, 204, 255};
constexpr Colour kLeftValueColour{204, 204, 204, 255};
constexpr Colour kPieceColour{128, 128, 128, 255};

const char* const kGreySkin[5] = {
    "root_archive|overlays/HUD_Menu_GreyBkg_Left_01.tex", "root_archive|overlays/HUD_Menu_GreyBkg_Spacer_01.tex",
    "root_archive|overlays/HUD_Menu_GreyBkg_Center_01.tex", "root_archive|overlays/HUD_Menu_GreyBkg_Spacer_02.tex",
    "root_archive|overlays/HUD_Menu_GreyBkg_Right_01.tex"};
const char* const kBlackSkin[5] = {
    "root_archive|overlays/HUD_Menu_BlackBkg_Left_01.tex", "root_archive|overlays/HUD_Menu_BlackBkg_Spacer_01.tex",
    "root_archive|overlays/HUD_Menu_BlackBkg_Center_01.tex", "root_archive|overlays/HUD_Menu_BlackBkg_Spacer_02.tex",
    "root_archive|overlays/HUD_Menu_BlackBkg_Right_01.tex"};

TextStyle BoxStyle(Colour colour = ColourWhite)
{
    return TextStyle::Init(gFontSize.Value(), colour);
}

void Piece(const Texture* texture, float left, float width, MenuPoint tl, MenuPoint br, uint32_t flags = 0)
{
    if (texture && width > 0.0f)
        DrawSprite({left, tl.y}, {left + width, br.y}, texture, kPieceColour, flags);
}

} // namespace

sInfoBoxState& InfoBoxes()
{
    static sInfoBoxState state;
    return state;
}

void RegisterInfoBoxTextures(cTextureRequestList& list)
{
    sInfoBoxState& s = InfoBoxes();
    s = sInfoBoxState{};
    for (int i = 0; i < 5; ++i)
    {
        list.Add(kGreySkin[i], &s.grey.pieces[i]);
        list.Add(kBlackSkin[i], &s.black.pieces[i]);
    }
}

void StartInfoBoxColumns(float top)
{
    InfoBoxes().leftColumn.nextY = top;
    InfoBoxes().rightColumn.nextY = top;
}

void SetInfoBoxAnchor(bool rightColumn, float left, float right, float nextY)
{
    sInfoBoxAnchor& a = rightColumn ? InfoBoxes().rightColumn : InfoBoxes().leftColumn;
    a = {left, right, nextY};
}

float InfoBoxExtraIndent()
{
    return gExtraIndent.Value();
}

float InfoBoxFontSize()
{
    return gFontSize.Value();
}

float MeasureInfoBoxText(const char* text)
{
    return text ? MeasureTextWidth(BoxStyle(), text) : 0.0f;
}

float InfoBoxRowHeight()
{
    return BoxStyle().LineHeight() + 2.0f * gEdgeYGap.Value();
}

// Captions are shown in capitals, as every HUD caption is.
static float MeasureCaption(const char* text)
{
    char upper[64];
    HudUpper(upper, sizeof upper, text);
    return MeasureInfoBoxText(upper);
}

void WidenLeftCaptionColumn(const char* text)
{
    InfoBoxes().leftCaptionWidth = std::max(InfoBoxes().leftCaptionWidth, MeasureCaption(text));
}

void WidenRightCaptionColumn(const char* text)
{
    InfoBoxes().rightCaptionWidth = std::max(InfoBoxes().rightCaptionWidth, MeasureCaption(text));
}

void DrawInfoBoxes(const char* const* captions, const char* const* values, const float* valueWidths,
                   const Colour* colours, int32_t count, MenuPoint& topLeft, MenuPoint& bottomRight, uint32_t flags)
{
    sInfoBoxState& s = InfoBoxes();
    const bool right = (flags & InfoBoxFlags::kRightColumn) != 0;
    const float xGap = gEdgeXGap.Value();
    float widest = 0.0f;
    for (int32_t i = 0; valueWidths && i < count; ++i)
        widest = std::max(widest, valueWidths[i] - gDivideDecrease.Value());
    const float valuePart = widest + 2.0f * xGap;
    // Both columns share the left column's caption width, so that stacked boxes line up.
    const float captionPart = s.leftCaptionWidth + 2.0f * xGap;
    const float h = InfoBoxRowHeight();
    const float width = 1.5f * h + valuePart + captionPart;
    const float indent = gExtraIndent.Value();
    const float left = right ? topLeft.x - width + indent : topLeft.x - indent;
    topLeft = {left, topLeft.y};
    bottomRight = {left + width, topLeft.y + h};
    MenuPoint tl = topLeft, br = bottomRight;
    float gap = 0.0f;
    for (int32_t i = 0; i < count; ++i)
    {
        const char* caption = captions ? captions[i] : nullptr;
        const bool hasCaption = i == 0 || caption != nullptr;
        gap = hasCaption ? gBoxYGap.Value() : gBoxYGapNoTitle.Value();
        if (i > 0)
            tl.y += h + gap, br.y += h + gap;
        const Colour colour = !right ? kLeftValueColour : colours ? colours[i] : ColourBlack;
        DrawInfoBoxRow(right ? s.black : s.grey, caption, values ? values[i] : nullptr, colour, tl, br, captionPart,
                       valuePart, hasCaption);
    }
    sInfoBoxAnchor& anchor = right ? s.rightColumn : s.leftColumn;
    anchor = {left, left + width, br.y + gap};
}

void DrawInfoBoxRow(const sInfoBoxSkin& skin, const char* caption, const char* value, Colour valueColour,
                    MenuPoint topLeft, MenuPoint bottomRight, float captionWidth, float valueWidth, bool hasCaption)
{
    const float d = (bottomRight.y - topLeft.y) * 0.5f;
    float x = topLeft.x;
    if (hasCaption)
    {
        Piece(skin.pieces[0], x, d, topLeft, bottomRight);
        Piece(skin.pieces[1], x + d, captionWidth, topLeft, bottomRight);
    }
    x += d + captionWidth;
    // Without a caption, the right cap turned round closes the row's left end.
    if (hasCaption)
        Piece(skin.pieces[2], x, d, topLeft, bottomRight);
    else
        Piece(skin.pieces[4], x, d, topLeft, bottomRight, SpriteFlags::kMirrorU);
    x += d;
    Piece(skin.pieces[3], x, valueWidth, topLeft, bottomRight);
    Piece(skin.pieces[4], x + valueWidth, d, topLeft, bottomRight);
    const float right = x + valueWidth + d;
    MarkHudExtent(topLeft, {right, bottomRight.y});
    if (hasCaption && caption && *caption)
    {
        const float cx = topLeft.x + gTitleOffset.Value();
        char upper[64];
        HudUpper(upper, sizeof upper, caption);
        DrawTextInBox({cx, topLeft.y}, {cx + 0.075f, bottomRight.y}, BoxStyle(kCaptionColour), upper,
                      TextFlags::kShrinkToFit | TextFlags::kMiddleLeft);
    }
    if (value && *value)
        DrawTextInBox({topLeft.x + captionWidth, topLeft.y}, {right - gTextOffset.Value(), bottomRight.y},
                      BoxStyle(valueColour), value, TextFlags::kMiddleRight);
}
