#pragma once
// The particle system's two start-up objects: the light set and the vertex grid. The program makes them
// before its first frame and they live until it ends; nothing in a race reads them.
#include "fx/particles/particle_light_grid.h"
#include "fx/particles/particle_lights.h"

/// Makes whichever of the two does not exist yet.
void CreateParticleExtras();
/// Deletes both.
void DestroyParticleExtras();
cParticleLights* ParticleLights();
cParticleLightGrid* ParticleLightGrid();
