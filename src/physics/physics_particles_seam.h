// Stand-in until rigid-body particles are built: a world has no particle
// groups, so there are none to destroy with it.
#pragma once

class CPhysicsWorld;

// Destroys the world's particle groups with their particles. Minimal: none.
void PhysicsParticles_DestroyGroups(CPhysicsWorld& world);
