#include "frontend/draw/colour.h"

#include <algorithm>

namespace
{
uint8_t ToByte(float fraction)
{
    // Truncated; values outside 0..1 are held at the ends so no cast overflows.
    return uint8_t(std::clamp(fraction, 0.0f, 1.0f) * 255.0f);
}
} // namespace

void Colour::SetGrey(float brightness, float alpha)
{
    r = g = b = ToByte(brightness);
    a = ToByte(alpha);
}

void Colour::SetFaded(const Colour& colour, float fraction)
{
    r = colour.r, g = colour.g, b = colour.b;
    a = uint8_t(float(colour.a) * std::clamp(fraction, 0.0f, 1.0f));
}

void Colour::Lerp(const Colour& from, const Colour& to, float t)
{
    auto mix = [t](uint8_t x, uint8_t y) { return ToByte((1.0f - t) * float(x) / 255.0f + t * float(y) / 255.0f); };
    r = mix(from.r, to.r), g = mix(from.g, to.g), b = mix(from.b, to.b), a = mix(from.a, to.a);
}

void Colour::FromVec3Alpha(const float rgb[3], float alpha)
{
    r = ToByte(rgb[0]), g = ToByte(rgb[1]), b = ToByte(rgb[2]);
    a = ToByte(alpha);
}

void Colour::Scale(float fraction)
{
    const float f = std::clamp(fraction, 0.0f, 1.0f);
    r = uint8_t(float(r) * f), g = uint8_t(float(g) * f), b = uint8_t(float(b) * f);
}
