#pragma once
// How falling particles find the track: a segment test that the race installs while it runs. Without one,
// or while the race says no (before it is set up, or before its start), nothing is hit.
#include "core/maths/vector3.h"

/// The first hit of the segment from -> to: its fraction along the segment and the hit surface's normal.
using ParticleLineTestFn = bool (*)(const Vector3& from, const Vector3& to, float& fraction, Vector3& normal);

void SetParticleLineTest(ParticleLineTestFn test);
bool ParticleLineTest(const Vector3& from, const Vector3& to, float& fraction, Vector3& normal);
