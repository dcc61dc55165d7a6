// The getters (GV_) and setters (SV_) of the physics rows of the built-in
// variable table, and their registration.
#pragma once

#include <cstdint>

#include "vm/builtin_variables.h"

void Physics_RegisterBuiltinVariables();

// ---- physics (builtin_vars_physics.cpp) -----------------------------------------
KV_BVAR_BOTH(PhyRotation)
KV_BVAR_BOTH(PhyPositionX)
KV_BVAR_BOTH(PhyPositionY)
KV_BVAR_BOTH(PhyAngularVelocity)
KV_BVAR_BOTH(PhyLinearVelocityX)
KV_BVAR_BOTH(PhyLinearVelocityY)
KV_BVAR_BOTH(PhySpeedX)
KV_BVAR_BOTH(PhySpeedY)
KV_BVAR_BOTH(PhyAngularDamping)
KV_BVAR_BOTH(PhyLinearDamping)
KV_BVAR_BOTH(PhyBullet)
KV_BVAR_BOTH(PhyFixedRotation)
KV_BVAR_BOTH(PhyActive)
KV_BVAR_GET(PhyMass)
KV_BVAR_GET(PhyInertia)
KV_BVAR_GET(PhyComX)
KV_BVAR_GET(PhyComY)
KV_BVAR_GET(PhySpeed)
KV_BVAR_GET(PhyDynamic)
KV_BVAR_GET(PhyKinematic)
KV_BVAR_GET(PhySleeping)
KV_BVAR_GET(PhyPositionXPrevious)
KV_BVAR_GET(PhyPositionYPrevious)
KV_BVAR_GET(PhyCollisionPoints)
KV_BVAR_GET(PhyCollisionX)
KV_BVAR_GET(PhyCollisionY)
KV_BVAR_GET(PhyColNormalX)
KV_BVAR_GET(PhyColNormalY)
