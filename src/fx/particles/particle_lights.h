#pragma once
// A fixed set of small lights that particles may carry (the debris pieces take one each while they fly).
// Free lights wait on a stack; the lights in use are kept in a list in the order they were taken. All share
// one colour.
#include "core/maths/vector3.h"

#include <array>
#include <cstdint>
#include <span>

struct sParticleLight
{
    Vector3 mPosition;
    float mRange = 10.0f; ///< Metres
};

class cParticleLights
{
public:
    static constexpr int32_t kLights = 32;

    cParticleLights();

    /// A free light's index, or -1 when every light is in use.
    int32_t Take();
    /// Gives a light in use back; anything else is ignored.
    void Give(int32_t index);

    sParticleLight& Light(int32_t index) { return mLights[size_t(index)]; }
    /// The indices of the lights in use, oldest first.
    std::span<const int32_t> Active() const { return std::span<const int32_t>(mActive.data(), size_t(mActiveCount)); }
    const float* Colour() const { return mColour; }

private:
    std::array<sParticleLight, kLights> mLights{};
    std::array<int32_t, kLights> mFree{};
    int32_t mFreeCount = 0;
    std::array<int32_t, kLights> mActive{};
    int32_t mActiveCount = 0;
    float mColour[4] = {0.4f, 0.4f, 0.4f, 1.0f};
};
