#pragma once
// Stacks of uniform info boxes: one row per value, a caption on the left and the value on the right, over a
// background of five pieces. Stacks sit in the left column (grey skin) or the right column (black skin);
// the caption widths are shared so that the boxes of different elements line up, and each column keeps
// anchors below its last box for the next element of the view.

#include "frontend/draw/colour.h"
#include "frontend/draw/menu_space.h"

#include <cstdint>

class Texture;
class cTextureRequestList;

namespace InfoBoxFlags
{
constexpr uint32_t kRightColumn = 0x1; ///< The x of the top-left corner is then the stack's right edge
} // namespace InfoBoxFlags

/// Left cap, caption background, divider, value background, right cap.
struct sInfoBoxSkin
{
    const Texture* pieces[5] = {};
};

/// Where a column's last box was drawn: its left and right edges and the y below it.
struct sInfoBoxAnchor
{
    float left = 0.0f;
    float right = 0.0f;
    float nextY = 0.0f;
};

struct sInfoBoxState
{
    sInfoBoxSkin grey;
    sInfoBoxSkin black;
    float leftCaptionWidth = 0.0f;
    float rightCaptionWidth = 0.0f;
    sInfoBoxAnchor leftColumn;
    sInfoBoxAnchor rightColumn;
};

sInfoBoxState& InfoBoxes();

/// Race load: the widths and anchors start at 0 and the two skins are requested.
void RegisterInfoBoxTextures(cTextureRequestList& list);
/// Each view starts its columns at the top of its rectangle.
void StartInfoBoxColumns(float top);
/// The column's anchor sits below a box that an element drew in its own way.
void SetInfoBoxAnchor(bool rightColumn, float left, float right, float nextY);

/// Raise the column's caption width to the text's width in the box style.
void WidenLeftCaptionColumn(const char* text);
void WidenRightCaptionColumn(const char* text);

/// A stack of count rows. captions may be null, or hold null for a row without a caption (the first row
/// reserves its caption part all the same); valueWidths are the measured templates of the values; colours
/// may be null. topLeft is the first row's corner (see InfoBoxFlags); it and bottomRight are left at the
/// first row's corners.
void DrawInfoBoxes(const char* const* captions, const char* const* values, const float* valueWidths,
                   const Colour* colours, int32_t count, MenuPoint& topLeft, MenuPoint& bottomRight, uint32_t flags);
void DrawInfoBoxRow(const sInfoBoxSkin& skin, const char* caption, const char* value, Colour valueColour,
                    MenuPoint topLeft, MenuPoint bottomRight, float captionWidth, float valueWidth, bool hasCaption);

/// The text size of captions and values, and a width measured in that style.
float InfoBoxFontSize();
float MeasureInfoBoxText(const char* text);
/// How far the stacks stand in from their column's edge ("overlays/box/10: Extra Indent").
float InfoBoxExtraIndent();
/// The height of one row.
float InfoBoxRowHeight();
