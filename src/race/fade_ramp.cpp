#include "race/fade_ramp.h"

#include <algorithm>

float FadeRamp(const sFadeRamp& ramp, float x, int n)
{
    const float a = std::clamp(static_cast<float>(n) - ramp.mQ, 0.0f, 1.0f);
    // The numerator's 1.25x is rounded to a float before the subtraction.
    const float high = 1.25f * x;
    const float span = high - 0.75f * x;
    const float b = span != 0.0f ? std::clamp((high - ramp.mP) / span, 0.0f, 1.0f) : 0.0f;
    return a * b;
}
