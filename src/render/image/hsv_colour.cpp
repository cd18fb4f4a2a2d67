#include "render/image/hsv_colour.h"

#include <algorithm>
#include <cmath>

HSVColour HSVColour::FromRGBA(const uint8_t* rgba)
{
    const float r = rgba[0] / 255.0f, g = rgba[1] / 255.0f, b = rgba[2] / 255.0f;
    const float hi = std::max({r, g, b}), lo = std::min({r, g, b}), delta = hi - lo;
    HSVColour out;
    out.mAlpha = rgba[3];
    out.mValue = hi;
    out.mSaturation = hi > 0.0f ? delta / hi : 0.0f;
    if (out.mSaturation == 0.0f)
        return out;
    float hue = 0.0f;
    if (r == hi)
        hue = (g - b) / delta;
    else if (g == hi)
        hue = (b - r) / delta + 2.0f;
    else
        hue = (r - g) / delta + 4.0f;
    hue *= 60.0f;
    out.mHue = hue < 0.0f ? hue + 360.0f : hue;
    return out;
}

void HSVColour::ToRGBA(uint8_t* rgba) const
{
    float hue = std::fmod(mHue, 360.0f);
    if (hue < 0.0f)
        hue += 360.0f;
    const float h = hue / 60.0f;
    const int sector = std::min(int(h), 5);
    const float f = h - float(sector);
    const float v = mValue, p = v * (1.0f - mSaturation), q = v * (1.0f - mSaturation * f),
                t = v * (1.0f - mSaturation * (1.0f - f));
    float r = v, g = v, b = v;
    switch (sector)
    {
    case 0: r = v, g = t, b = p; break;
    case 1: r = q, g = v, b = p; break;
    case 2: r = p, g = v, b = t; break;
    case 3: r = p, g = q, b = v; break;
    case 4: r = t, g = p, b = v; break;
    default: r = v, g = p, b = q; break;
    }
    auto toByte = [](float c) { return uint8_t(std::clamp(c, 0.0f, 1.0f) * 255.0f); };
    rgba[0] = toByte(r);
    rgba[1] = toByte(g);
    rgba[2] = toByte(b);
    rgba[3] = mAlpha;
}
