#include "fx/particles/particle_random.h"

namespace
{
constexpr uint32_t kParticleSeed = 21;
constexpr uint32_t kParticleMultiplier = 13;
} // namespace

cRandom& ParticleRandom()
{
    static cRandom random(kParticleSeed, kParticleMultiplier);
    return random;
}

std::mutex& ParticleLock()
{
    static std::mutex lock;
    return lock;
}
