#pragma once
// How text is drawn (size, spacing, colour, slant), the measuring every layout rests on, single glyph quads
// and the controller-button icons that stand inside texts as code points U+0700..U+077F.

#include "frontend/draw/colour.h"

#include <cstddef>
#include <cstdint>

class Texture;

/// Menu units per texture pixel for a font size of 1.
inline constexpr float kFontSizeScale = 0.0000353f;
/// Width of a button icon inside text, without the letter gap.
inline constexpr float kButtonIconWidth = 0.04f;
/// Room kept after an icon's picture, so that the word after it never touches it.
inline constexpr float kButtonIconGap = 0.008f;

namespace TextChars
{
constexpr int32_t kSpace = 0x20;
constexpr int32_t kBreakOpportunity = 0x82;
constexpr int32_t kForcedBreak = 0x85;
constexpr int32_t kNoBreakSpace = 0xA0;
constexpr int32_t kButtonFirst = 0x700;
constexpr int32_t kButtonLast = 0x77F;
/// The fonts' seven-segment digits and colon lie at the plain character's code point plus this.
constexpr int32_t kSegmentDigitOffset = 341;
} // namespace TextChars

struct TextStyle
{
    float xScale = 14 * kFontSizeScale;
    float yScale = 14 * kFontSizeScale;
    float letterSpacing = -1.5f;
    float lineSpacing = 0.05f;
    Colour colour;
    float skew = 0.0f;

    static TextStyle InitDefault();
    static TextStyle InitWhite(float size);
    static TextStyle Init(float size, Colour colour);
    static TextStyle InitSkewed(float size, Colour colour, float skew);
    static TextStyle InitSized(float sizeX, float sizeY, Colour colour);
    static TextStyle InitSizedSkewed(float sizeX, float sizeY, Colour colour, float skew);
    static TextStyle InitFrom(const TextStyle& style, Colour colour);
    static TextStyle Copy(const TextStyle& style) { return style; }
    /// sizeY below 0 takes the x scale.
    void SetSize(float sizeX, float sizeY);

    /// Advance of one character without the letter gap; a button icon's is its width and the gap after it.
    float GlyphWidth(int32_t codePoint) const;
    float Gap() const { return letterSpacing * xScale; }
    float FontLineHeight() const;
    float LineHeight() const;
    /// Shrinks the scales so the text fits 0.99 of the width; a text that fits leaves the style alone.
    void FitWidth(const char* utf8, float width, bool keepHeight);
};

/// Advance including the letter gap.
float CharAdvance(int32_t codePoint, const TextStyle& style);
float MeasureTextWidth(const TextStyle& style, const char* utf8);
float MeasureTextWidthN(const TextStyle& style, const char* utf8, int32_t n);

void DrawGlyph(int32_t codePoint, const TextStyle& style, float x, float y, uint8_t red, uint8_t green, uint8_t blue,
               uint8_t alpha);
void DrawGlyphRun(int32_t count, const TextStyle& style, float x, float y, const char* utf8);
void DrawGlyphRunBackwards(const TextStyle& style, float xRight, float y, const char* utf8, int32_t count);
void DrawGlyphRunEither(int32_t count, bool leftToRight, const char* utf8, float x, float y, const TextStyle& style);

/// The clip rectangle of clipped text drawing (menu units); glyph quads are cut against it while active.
void SetTextClip(float left, float top, float right, float bottom);
void ClearTextClip();

/// Icons: whether pad icons are in use (set by the input layer while a pad is the player's controller).
void SetUsePadIcons(bool pad);
bool UsePadIcons();
int32_t ButtonIconIndex(int32_t codePoint);
bool IsButtonIcon(int32_t codePoint);
const Texture* ButtonIconTexture(int8_t letter);
inline constexpr size_t kButtonIconQueueSize = 11;
/// Queues an icon to be drawn by FlushButtonIcons; dropped when the queue is full.
void QueueButtonIcon(float x, float y, int32_t codePoint, uint8_t alpha);
void ResetButtonIconQueue();
/// Draws the queued icons; the screen layer empties the queue before every frame.
void FlushButtonIcons();
size_t QueuedButtonIconCount();
void AllocButtonIconTextures();
void LoadButtonIcons();
/// Frees the icon textures; `ReleaseFonts` calls it.
void ReleaseButtonIcons();
/// The extra pictures loaded with the icons.
const Texture* NetworkSignalTexture();
const Texture* NetworkTransmitterTexture();
const Texture* LockedTrackIconTexture();

/// Adds delta to every code point of a text into out (outSize bytes, always terminated); the text is cut at
/// a character boundary when out or the 1,024-entry work buffer is full. Returns the bytes written.
int32_t OffsetCodePoints(const char* utf8, int32_t delta, char* out, size_t outSize);
int32_t OffsetCodePointsInPlace(char* utf8, int32_t delta, size_t capacity);
