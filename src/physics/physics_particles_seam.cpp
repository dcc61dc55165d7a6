/*
 * Leaves the world untouched, as there are no groups to destroy.
 */
#include "physics/physics_particles_seam.h"

void PhysicsParticles_DestroyGroups(CPhysicsWorld&) {}
