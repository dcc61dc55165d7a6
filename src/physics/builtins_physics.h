// The physics built-ins (physics_*): the world, script fixtures, forces and
// materials of the calling instance, joints and the particle fluid, each
// checking its arguments' preconditions in order before any effect.
#pragma once

// Registers the 98 functions in their fixed order.
void InitPhysicsFunctions();

// The three parts of the table, in registration order.
void InitPhysicsWorldFunctions();
void InitPhysicsJointFunctions();
void InitPhysicsParticleFunctions();
