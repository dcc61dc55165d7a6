#include "game/instance_lists_seam.h"

// Minimal: nothing is listed anywhere yet.
void ForgetPendingInstance(CInstance*) {}
void InstanceTree_Remove(CInstance*) {}
void Object_RemoveInstance(CObjectDef*, CInstance*) {}
void Object_AddInstance(CObjectDef*, CInstance*) {}
void Instance_CreatePhysicsFixture(CInstance*, CRoom*) {}
