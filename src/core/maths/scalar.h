#pragma once

// Scalar helpers of the maths library.

#include <cmath>

inline float FloatAbs(float x)
{
    return std::fabs(x);
}

inline float FloatLerp(float a, float b, float t)
{
    return a + (b - a) * t;
}

/// Clamps value in place and returns it. The minimum is tested first, so with minimum > maximum a value
/// below the minimum takes the minimum; a non-number stays unchanged.
inline float& ClampFloat(float& value, float minimum, float maximum)
{
    if (value < minimum)
        value = minimum;
    else if (value > maximum)
        value = maximum;
    return value;
}

inline int& ClampInt(int& value, int minimum, int maximum)
{
    if (value < minimum)
        value = minimum;
    else if (value > maximum)
        value = maximum;
    return value;
}

/// 0.5^(t/h): the factor by which a quantity with half-life h decays in time t.
float HalfLifeFactor(float h, float t);

/// x·|x|: a square that keeps the sign.
inline float SignedSquare(float x)
{
    return x * FloatAbs(x);
}

/// Brings value into [low, high) by whole steps of (high − low).
float WrapIntoRange(float value, float low, float high);

/// Quadratic approximation of sine and cosine on [0, π/2], exact at both ends.
void FastSinCos(float x, float& sinOut, float& cosOut);
float FastSin(float x);
float FastCos(float x);
