#include "core/maths/random.h"

#include <cmath>

std::uint64_t RandomState = 925475;

namespace
{
constexpr std::uint64_t kRandomMultiplier = 6364136223846793005ull;
constexpr std::uint32_t kMask30 = (1u << 30) - 1;
constexpr std::uint32_t kMask15 = (1u << 15) - 1;
std::uint64_t gRandom15State = 1;

/// value rounded to float, pulled back below limit when the rounding reached it.
float BelowLimit(double value, float limit)
{
    const float result = static_cast<float>(value);
    if (limit > 0.0f && result >= limit)
        return std::nextafter(limit, 0.0f);
    if (limit < 0.0f && result <= limit)
        return std::nextafter(limit, 0.0f);
    return result;
}
} // namespace

std::uint32_t RandomNext(std::uint64_t* state)
{
    *state = *state * kRandomMultiplier + 1;
    return static_cast<std::uint32_t>(*state >> 21) & 0x7FFFFFFFu;
}

std::uint32_t MulMod30(std::uint32_t a, std::uint32_t b)
{
    const std::uint32_t ha = a >> 15, la = a & kMask15;
    const std::uint32_t hb = b >> 15, lb = b & kMask15;
    return (((ha * lb + la * hb) << 15) + la * lb) & kMask30;
}

int Random15()
{
    return static_cast<int>((RandomNext(&gRandom15State) >> 16) & kMask15);
}

void SeedRandom15(std::uint64_t seed)
{
    gRandom15State = seed;
}

int RandomRange(int n)
{
    return static_cast<int>((static_cast<std::int64_t>(Random15()) * n) >> 15);
}

std::uint32_t cRandom::NextInt()
{
    const std::uint32_t hs = mSeed >> 15, ls = mSeed & kMask15;
    const std::uint32_t hm = mMultiplier >> 15, lm = mMultiplier & kMask15;
    mSeed = (((hs * lm + ls * hm) << 15) + ls * lm + 1) & kMask30;
    return mSeed;
}

float cRandom::NextFloat(float range)
{
    const double value = static_cast<double>(NextInt()) * static_cast<double>(range) * 0x1p-30;
    return BelowLimit(value, range);
}

float cRandom::NextSigned(float range)
{
    const double r = static_cast<double>(range);
    const std::uint32_t seed = NextInt();
    const float result = BelowLimit(static_cast<double>(seed) * r * 0x1p-29 - r, range);
    // Only seed 0 reaches −range; the rounding to float must not bring small seeds there too.
    if (seed != 0 && result == -range)
        return std::nextafter(-range, 0.0f);
    return result;
}

float cRandom::NextExponential()
{
    constexpr float kLn2 = 0.6931472f;
    static constexpr float kQ[9] = {0.0f,       0.6931472f, 0.9333737f, 0.9888778f, 0.9984959f,
                                    0.9998293f, 0.9999833f, 0.9999986f, 0.9999999f};
    float u = 0.0f;
    while (u == 0.0f)
        u = static_cast<float>(NextInt()) * 0x1p-29f;
    float j = 0.0f;
    while (u <= 1.0f)
    {
        u = u + u;
        j = j + kLn2;
    }
    u = u - 1.0f;
    if (u <= kLn2)
        return j + u;
    const float first = NextFloat(1.0f);
    const float second = NextFloat(1.0f);
    float v = first < second ? first : second;
    for (int k = 2; k <= 8; ++k)
    {
        if (u < kQ[k])
            break;
        const float w = NextFloat(1.0f);
        if (w < v)
            v = w;
    }
    return j + v * kLn2;
}
