#pragma once
// A colour as hue, saturation and value, for editing palettes.

#include <cstdint>

struct HSVColour
{
    float mHue = 0.0f;        ///< Degrees, 0 to 360
    float mSaturation = 0.0f; ///< 0 to 1
    float mValue = 0.0f;      ///< 0 to 1
    uint8_t mAlpha = 0;

    static HSVColour FromRGBA(const uint8_t* rgba);
    /// Writes red, green, blue and alpha; channels are value x 255 scaled and truncated.
    void ToRGBA(uint8_t* rgba) const;
};
