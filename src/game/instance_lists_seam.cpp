#include "game/instance_lists_seam.h"

// No room has a physics world yet. Object_AddInstance and
// Object_RemoveInstance live with the object definitions,
// InstanceTree_Remove with the instance tree, ForgetPendingInstance with the
// frame step's pending changes.
void Instance_CreatePhysicsFixture(CInstance*, CRoom*) {}
