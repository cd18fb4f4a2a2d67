#include "core/maths/half_float.h"

#include <algorithm>
#include <bit>

namespace
{
constexpr uint32_t kFloatSign = 0x80000000u;
constexpr uint32_t kFloatExponentBits = 0x7F800000u;
constexpr uint32_t kFloatFraction = 0x007FFFFFu;
constexpr int32_t kFloatBias = 127;
constexpr int32_t kHalfBias = 15;
constexpr uint16_t kHalfInfinity = 0x7C00u;
constexpr uint16_t kHalfQuietNan = 0x7E00u;
/// Float fraction bits below the half's ten.
constexpr int32_t kDroppedBits = 13;

/// magnitude >> shift, rounded to nearest with ties to even (shift 1 to 31).
uint32_t ShiftRoundEven(uint32_t magnitude, int32_t shift)
{
    const uint32_t kept = magnitude >> shift;
    const uint32_t rest = magnitude & ((1u << shift) - 1u);
    const uint32_t half = 1u << (shift - 1);
    return kept + ((rest > half || (rest == half && (kept & 1u))) ? 1u : 0u);
}
} // namespace

uint16_t FloatToHalf(float value)
{
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    const uint16_t sign = uint16_t((bits & kFloatSign) >> 16);
    const uint32_t exponentBits = bits & kFloatExponentBits;
    const uint32_t fraction = bits & kFloatFraction;
    if (exponentBits == kFloatExponentBits)
        return uint16_t(sign | (fraction ? kHalfQuietNan : kHalfInfinity));
    const int32_t exponent = int32_t(exponentBits >> 23) - kFloatBias + kHalfBias;
    if (exponent >= 0x1F)
        return uint16_t(sign | kHalfInfinity);
    if (exponent <= 0)
    {
        // A subnormal half (or zero): the fraction with its leading one, shifted to the half's last place.
        const int32_t shift = kDroppedBits + 1 - exponent;
        if (shift > 24)
            return sign;
        return uint16_t(sign | ShiftRoundEven(fraction | 0x00800000u, shift));
    }
    // Rounding may carry into the exponent, and from the largest exponent into infinity: both are right.
    const uint32_t magnitude = (uint32_t(exponent) << 23 | fraction);
    return uint16_t(sign | std::min<uint32_t>(ShiftRoundEven(magnitude, kDroppedBits), kHalfInfinity));
}

float HalfToFloat(uint16_t half)
{
    const uint32_t sign = uint32_t(half & 0x8000u) << 16;
    const uint32_t exponent = (half >> 10) & 0x1Fu;
    uint32_t fraction = half & 0x3FFu;
    if (exponent == 0x1F)
        return std::bit_cast<float>(sign | kFloatExponentBits | (fraction << kDroppedBits));
    if (exponent != 0)
        return std::bit_cast<float>(sign | (exponent - kHalfBias + kFloatBias) << 23 | (fraction << kDroppedBits));
    if (fraction == 0)
        return std::bit_cast<float>(sign);
    // A subnormal half is a normal float: move its leading one up to the implicit place.
    int32_t e = 1 - kHalfBias + kFloatBias;
    while ((fraction & 0x400u) == 0)
    {
        fraction <<= 1;
        --e;
    }
    return std::bit_cast<float>(sign | uint32_t(e) << 23 | ((fraction & 0x3FFu) << kDroppedBits));
}

void FloatsToHalves(std::span<const float> in, std::span<uint16_t> out)
{
    const size_t n = std::min(in.size(), out.size());
    for (size_t i = 0; i < n; ++i)
        out[i] = FloatToHalf(in[i]);
}

void HalvesToFloats(std::span<const uint16_t> in, std::span<float> out)
{
    const size_t n = std::min(in.size(), out.size());
    for (size_t i = 0; i < n; ++i)
        out[i] = HalfToFloat(in[i]);
}
