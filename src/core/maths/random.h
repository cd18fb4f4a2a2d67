#pragma once

#include <cstdint>

// Pseudo-random generators. Every one is a pure function of its state, so a given seed always yields the
// same sequence; none is shared between threads.

/// The game-wide 64-bit linear congruential generator: state = state·6364136223846793005 + 1 (mod 2⁶⁴);
/// returns bits 21 to 51 of the new state, a value in [0, 2³¹ − 1].
std::uint32_t RandomNext(std::uint64_t* state);

/// The game's shared 64-bit state (initially 925475). Callers may add values to it directly.
extern std::uint64_t RandomState;

/// RandomNext on the shared state.
inline std::uint32_t RandomNext()
{
    return RandomNext(&RandomState);
}

/// (a·b) mod 2³⁰ by 15-bit halves, the multiply of a cRandom step without its + 1.
std::uint32_t MulMod30(std::uint32_t a, std::uint32_t b);

/// The shared 15-bit generator that stands wherever the game takes a 15-bit random integer: a value in
/// [0, 32767]. Its own 64-bit state, separate from RandomState.
int Random15();
void SeedRandom15(std::uint64_t seed);
/// Random15 scaled into {0, …, n − 1} for n > 0.
int RandomRange(int n);

/// 30-bit generator: seed = (seed·multiplier + 1) mod 2³⁰.
class cRandom
{
public:
    static constexpr std::uint32_t kDefaultSeed = 123456789;
    static constexpr std::uint32_t kDefaultMultiplier = 31415821;

    std::uint32_t mSeed = kDefaultSeed;
    std::uint32_t mMultiplier = kDefaultMultiplier;

    constexpr cRandom() = default;
    constexpr cRandom(std::uint32_t seed, std::uint32_t multiplier) : mSeed(seed), mMultiplier(multiplier) {}

    /// Advances and returns the new seed, in [0, 2³⁰ − 1].
    std::uint32_t NextInt();
    /// Advances and returns seed·range·2⁻³⁰, strictly below range (computed in double, so the rounding to
    /// float cannot reach range).
    float NextFloat(float range);
    /// Advances and returns seed·range·2⁻²⁹ − range, in [−range, range).
    float NextSigned(float range);
    /// An exponentially distributed value with mean 1.
    float NextExponential();
};
