#pragma once
// Lines and boxes of text: single lines, word-wrapped boxes with forced breaks, nine anchors, drop shadows
// and outlines, an ellipsis on a last line that does not fit, shrink-to-fit and clipping.

#include "frontend/draw/menu_space.h"
#include "frontend/text/text_style.h"

#include <cstddef>
#include <cstdint>

namespace TextFlags
{
constexpr uint32_t kShadow = 0x1;
constexpr uint32_t kWrap = 0x2;
constexpr uint32_t kNoEllipsis = 0x4;
constexpr uint32_t kTopCentre = 0x8;
constexpr uint32_t kTopRight = 0x10;
constexpr uint32_t kMiddleLeft = 0x20;
constexpr uint32_t kMiddleCentre = 0x40;
constexpr uint32_t kMiddleRight = 0x80;
constexpr uint32_t kBottomLeft = 0x100;
constexpr uint32_t kBottomCentre = 0x200;
constexpr uint32_t kBottomRight = 0x400;
constexpr uint32_t kOutline = 0x800;
constexpr uint32_t kShrinkToFit = 0x1000;
} // namespace TextFlags

/// Offset of shadow and outline copies, in menu units.
inline constexpr float kTextShadowOffset = 0.002f;
inline constexpr int32_t kMaxLayoutLines = 64;

/// One laid-out text. It points into the caller's text and owns nothing.
struct TextLayout
{
    const char* lineStart[kMaxLayoutLines] = {};
    int32_t lineChars[kMaxLayoutLines] = {};
    float lineWidth[kMaxLayoutLines] = {};
    int32_t lineCount = 0;
    TextStyle style = TextStyle::InitDefault();
    float boxWidth = 0.0f;
    float boxHeight = 0.0f;

    void LayoutLine(const char* text, const TextStyle& style, float boxWidth, float boxHeight);
    void LayoutWrapped(const char* text, const TextStyle& style, float boxWidth, float boxHeight);
};

/// The width a caller's animation gives a text: its second width blended toward the first by a fraction
/// while it animates.
struct sTextWidthBlend
{
    bool animating = false;
    float firstWidth = 0.0f;
    float secondWidth = 0.0f;
};

/// Draws the layout with its box's top-left corner at position; the layout itself is never changed.
void DrawTextLayout(MenuPoint position, uint32_t flags, const TextLayout& layout);
void DrawTextLayoutAt(const TextLayout& layout, MenuPoint position, uint32_t flags);
void DrawTextLayoutClipped(const TextLayout& layout, MenuPoint position, MenuPoint clipTopLeft,
                           MenuPoint clipBottomRight, uint32_t flags);
void DrawText(MenuPoint position, const TextStyle& style, const char* text, uint32_t flags);
void DrawTextClipped(MenuPoint position, const TextStyle& style, const char* text, MenuPoint clipTopLeft,
                     MenuPoint clipBottomRight, uint32_t flags);
void DrawTextInBox(MenuPoint topLeft, MenuPoint bottomRight, const TextStyle& style, const char* text, uint32_t flags);
void DrawTextInBoxClipped(MenuPoint topLeft, MenuPoint bottomRight, const TextStyle& style, const char* text,
                          MenuPoint clipTopLeft, MenuPoint clipBottomRight, uint32_t flags);
/// Returns the x scale used.
float DrawTextFitted(MenuPoint topLeft, MenuPoint bottomRight, const TextStyle& style, const char* text,
                     MenuPoint clipTopLeft, MenuPoint clipBottomRight, uint32_t flags, const sTextWidthBlend* sizer,
                     float fraction);
void DrawTextWithOffsetShadow(MenuPoint position, const TextStyle& style, const char* text, float distance, float angle,
                              Colour shadowColour, uint32_t flags);
void DrawTextInBoxWithOffsetShadow(MenuPoint topLeft, MenuPoint bottomRight, const TextStyle& style, const char* text,
                                   float distance, float angle, Colour shadowColour, uint32_t flags);

/// Replaces a line by a copy in buffer (bufferSize bytes) shortened to end in "..." within maxWidth. It
/// never reads past the line's own characters and keeps at least none of them.
void EllipsisFit(const TextStyle& style, const char*& lineStart, int32_t& lineChars, float& lineWidth, float maxWidth,
                 char* buffer, size_t bufferSize);
/// Copies text to out with every space made a no-break space; returns the spaces replaced.
int32_t MakeSpacesNoBreak(const char* text, char* out, size_t outSize);
/// In place, every newline becomes a forced break (one byte longer each), as far as capacity allows; returns
/// the newlines turned.
int32_t NewlinesToForcedBreaks(char* text, size_t capacity);
bool IsForcedBreak(const char* text);
bool IsBreakChar(const char* text);
