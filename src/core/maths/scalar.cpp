#include "core/maths/scalar.h"

#include <cmath>

float HalfLifeFactor(float h, float t)
{
    return std::pow(0.5f, t / h);
}

float WrapIntoRange(float value, float low, float high)
{
    const float span = high - low;
    while (value < low)
        value += span;
    while (value >= high)
        value -= span;
    return value;
}

void FastSinCos(float x, float& sinOut, float& cosOut)
{
    const float a = x * 0.63661975f - 0.5f;
    const float b = 0.71256757f - 0.8502702f * (a * a);
    sinOut = b + a;
    cosOut = b - a;
}

float FastSin(float x)
{
    float s, c;
    FastSinCos(x, s, c);
    return s;
}

float FastCos(float x)
{
    float s, c;
    FastSinCos(x, s, c);
    return c;
}
