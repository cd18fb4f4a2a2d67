#pragma once
// Deterministic noise for the procedural textures and scenery: integer hashing, value noise that tiles with
// a chosen period, and its fractal sum. The same seed gives the same picture on every run and machine.

#include <cstdint>

namespace TrackArt
{

uint32_t Hash(uint32_t a, uint32_t b = 0, uint32_t c = 0);
/// In [0, 1).
float Hash01(uint32_t a, uint32_t b = 0, uint32_t c = 0);

/// Smooth value noise in [0, 1] over a lattice that repeats every period cells on both axes.
float TileNoise(float x, float y, uint32_t period, uint32_t seed);

/// Octaves of tiling noise, each of twice the frequency and gain times the weight; in [0, 1].
float TileFbm(float x, float y, uint32_t period, int octaves, float gain, uint32_t seed);

/// A sequence of draws for placing scenery.
class cRandomStream
{
public:
    explicit cRandomStream(uint32_t seed) : mState(seed ? seed : 1u) {}
    uint32_t Next();
    /// In [0, 1).
    float Unit() { return float(Next() >> 8) * (1.0f / 16777216.0f); }
    float Range(float low, float high) { return low + (high - low) * Unit(); }

private:
    uint32_t mState;
};

} // namespace TrackArt
