#include "game/instance_lists_seam.h"

// Minimal: nothing is listed in the pending lists or the physics world yet.
// Object_AddInstance and Object_RemoveInstance live with the object
// definitions, InstanceTree_Remove with the instance-tree seam.
void ForgetPendingInstance(CInstance*) {}
void Instance_CreatePhysicsFixture(CInstance*, CRoom*) {}
