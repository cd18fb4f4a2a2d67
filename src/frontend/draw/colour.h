#pragma once
// The colour of 2D drawing: four bytes, red, green, blue and alpha (255 is opaque), and the named colours
// every screen shares.

#include <cstdint>

struct Colour
{
    uint8_t r = 255, g = 255, b = 255, a = 255;

    constexpr Colour() = default;
    constexpr Colour(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) : r(red), g(green), b(blue), a(alpha) {}

    void Set(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) { r = red, g = green, b = blue, a = alpha; }
    void Set2(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) { Set(red, green, blue, alpha); }
    void Copy(const Colour& other) { *this = other; }
    /// Brightness and alpha are fractions 0..1 (truncated to bytes).
    void SetGrey(float brightness, float alpha);
    /// The colour with its alpha multiplied by the fraction (clamped to 0..1).
    void SetFaded(const Colour& colour, float fraction);
    void Lerp(const Colour& from, const Colour& to, float t);
    void FromVec3Alpha(const float rgb[3], float alpha);
    /// Red, green and blue multiplied by the fraction (clamped to 0..1); alpha kept.
    void Scale(float fraction);

    /// The device's vertex colour word: 0xAARRGGBB with the alpha given.
    uint32_t Argb(uint8_t alpha) const { return uint32_t(alpha) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | b; }
    bool operator==(const Colour&) const = default;
};

inline constexpr Colour ColourWhite{255, 255, 255, 255};
inline constexpr Colour ColourBlack{0, 0, 0, 255};
inline constexpr Colour ColourGrey20{51, 51, 51, 255};
inline constexpr Colour ColourGrey40{102, 102, 102, 255};
inline constexpr Colour ColourGrey60{153, 153, 153, 255};
inline constexpr Colour ColourGrey80{204, 204, 204, 255};
inline constexpr Colour ColourMidGrey{128, 128, 128, 255};
inline constexpr Colour ColourRed{255, 0, 0, 255};
inline constexpr Colour ColourGreen{0, 255, 0, 255};
inline constexpr Colour ColourBlue{0, 0, 255, 255};
inline constexpr Colour ColourYellow{255, 255, 0, 255};
inline constexpr Colour ColourCyan{0, 255, 255, 255};
inline constexpr Colour ColourMagenta{255, 0, 255, 255};
inline constexpr Colour ColourExtremeRed{101, 1, 1, 255};
inline constexpr Colour ColourSelectYellow{255, 255, 0, 178};
inline constexpr Colour ColourHalfGrey{127, 127, 127, 255};
