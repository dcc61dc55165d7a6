/*
 * Does no layer work: making an element reports -1, so ParticleSystem_Create in a version-2 game
 * returns -1 too.
 */
#include "physics/particle_layers_seam.h"

#include "physics/particle_systems.h"

int32_t ParticleSystem_MakeLayerElement(int32_t) { return -1; }
void ParticleSystem_LinkLayerElement(int32_t, int32_t) {}
void ParticleSystem_RemoveLayerElement(CParticleSystem& system) { system.layerElementId = -1; }
void ParticleSystem_ReattachAtDepthZero(int32_t) {}
void ParticleSystem_RebuildLayerElement(int32_t) {}
