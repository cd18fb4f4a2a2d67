#include "trackart/noise.h"

#include <cmath>

namespace TrackArt
{

uint32_t Hash(uint32_t a, uint32_t b, uint32_t c)
{
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

float Hash01(uint32_t a, uint32_t b, uint32_t c)
{
    return float(Hash(a, b, c) >> 8) * (1.0f / 16777216.0f);
}

float TileNoise(float x, float y, uint32_t period, uint32_t seed)
{
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int64_t ix = int64_t(fx);
    const int64_t iy = int64_t(fy);
    const auto wrap = [period](int64_t v) {
        const int64_t p = int64_t(period);
        return uint32_t(((v % p) + p) % p);
    };
    const uint32_t x0 = wrap(ix), x1 = wrap(ix + 1), y0 = wrap(iy), y1 = wrap(iy + 1);
    float tx = x - fx;
    float ty = y - fy;
    tx = tx * tx * (3.0f - 2.0f * tx);
    ty = ty * ty * (3.0f - 2.0f * ty);
    const float a = Hash01(x0, y0, seed), b = Hash01(x1, y0, seed);
    const float c = Hash01(x0, y1, seed), d = Hash01(x1, y1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float TileFbm(float x, float y, uint32_t period, int octaves, float gain, uint32_t seed)
{
    float sum = 0.0f;
    float weight = 1.0f;
    float total = 0.0f;
    for (int i = 0; i < octaves; ++i)
    {
        sum += weight * TileNoise(x, y, period, seed + uint32_t(i) * 1013u);
        total += weight;
        weight *= gain;
        x *= 2.0f;
        y *= 2.0f;
        period *= 2;
    }
    return sum / total;
}

uint32_t cRandomStream::Next()
{
    // xorshift32
    mState ^= mState << 13;
    mState ^= mState >> 17;
    mState ^= mState << 5;
    return mState;
}

} // namespace TrackArt
