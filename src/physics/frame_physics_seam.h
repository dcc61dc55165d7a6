// Stand-in until physics and particles are built: no world or particle system to
// step, update or rebuild each frame.
#pragma once

#include <cstdint>

class CRoom;

// One step of the room's physics world at the frame rate.
void StepPhysicsWorld(CRoom* room, int32_t frameRate, bool anyInstanceOnPath);
void Particles_UpdateAll();
void ParticleSystem_RebuildLayerElement(int32_t systemId);
