#pragma once
// IEEE 754 binary16 ("half") numbers, for tables the graphics card reads in half the room: 1 sign bit, 5
// exponent bits (bias 15), 10 fraction bits. Conversion from float rounds to nearest, ties to even; values
// beyond the largest half (65504) become infinity, values below the smallest subnormal (2^-24) round to
// zero or to it, and a NaN stays a NaN.
#include <cstdint>
#include <span>

uint16_t FloatToHalf(float value);
/// Exact: every half is a float.
float HalfToFloat(uint16_t half);

/// Converts min(in, out) values.
void FloatsToHalves(std::span<const float> in, std::span<uint16_t> out);
void HalvesToFloats(std::span<const uint16_t> in, std::span<float> out);
