#include "fx/particles/particle_ground.h"

namespace
{
ParticleLineTestFn gLineTest = nullptr;
}

void SetParticleLineTest(ParticleLineTestFn test)
{
    gLineTest = test;
}

bool ParticleLineTest(const Vector3& from, const Vector3& to, float& fraction, Vector3& normal)
{
    return gLineTest != nullptr && gLineTest(from, to, fraction, normal);
}
