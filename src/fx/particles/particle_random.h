#pragma once
// The particle system's own random numbers and lock. Nothing outside the particles and the race effects
// draws from this generator, so that effects never move the race's shared random state.
#include "core/maths/random.h"

#include <mutex>

/// Seed 21 and multiplier 13 at program start.
cRandom& ParticleRandom();
/// Guards the free-slot queues of the oldest-first slot allocators and nothing else.
std::mutex& ParticleLock();
