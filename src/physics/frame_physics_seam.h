// Minimal: what the frame step asks of physics and particles, until they are
// built. No room has a physics world and no particle system exists, so there
// is nothing to step, update or rebuild.
#pragma once

#include <cstdint>

class CRoom;

// One step of the room's physics world at the frame rate.
void StepPhysicsWorld(CRoom* room, int32_t frameRate, bool anyInstanceOnPath);
void Particles_UpdateAll();
void ParticleSystem_RebuildLayerElement(int32_t systemId);
