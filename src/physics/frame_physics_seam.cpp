/*
 * Gives both per-frame calls empty bodies, so calling them changes nothing.
 */
#include "physics/frame_physics_seam.h"

void StepPhysicsWorld(CRoom*, int32_t, bool) {}
void ParticleSystem_RebuildLayerElement(int32_t) {}
