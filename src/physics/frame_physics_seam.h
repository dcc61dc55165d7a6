// Stand-in until the physics world and particle layers are built: no world to
// step and no particle-system layer element to rebuild each frame.
#pragma once

#include <cstdint>

class CRoom;

// One step of the room's physics world at the frame rate.
void StepPhysicsWorld(CRoom* room, int32_t frameRate, bool anyInstanceOnPath);
void ParticleSystem_RebuildLayerElement(int32_t systemId);
