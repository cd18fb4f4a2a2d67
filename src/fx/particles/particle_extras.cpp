#include "fx/particles/particle_extras.h"

#include <memory>

namespace
{
std::unique_ptr<cParticleLights> gLights;
std::unique_ptr<cParticleLightGrid> gGrid;
} // namespace

void CreateParticleExtras()
{
    if (!gLights)
        gLights = std::make_unique<cParticleLights>();
    if (!gGrid)
        gGrid = std::make_unique<cParticleLightGrid>();
}

void DestroyParticleExtras()
{
    gLights.reset();
    gGrid.reset();
}

cParticleLights* ParticleLights()
{
    return gLights.get();
}

cParticleLightGrid* ParticleLightGrid()
{
    return gGrid.get();
}
