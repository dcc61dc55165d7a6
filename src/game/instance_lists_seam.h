// Minimal stand-ins for the instance list operations of the game layer, until
// instances, objects and the instance tree are built. With no pending lists,
// no instance tree, no object instance lists and no physics, each does its
// documented "nothing" case.
#pragma once

class CInstance;
class CObjectDef;
class CRoom;

// Removes the instance from the pending re-sort, destroy and activation lists.
void ForgetPendingInstance(CInstance* instance);
// Removes the instance from the instance tree and its pending-update and
// collision lists.
void InstanceTree_Remove(CInstance* instance);
// Remove from / append to the object's own list and the with-children lists
// of the object and every parent.
void Object_RemoveInstance(CObjectDef* object, CInstance* instance);
void Object_AddInstance(CObjectDef* object, CInstance* instance);
// Builds the instance's fixture in the room's physics world.
void Instance_CreatePhysicsFixture(CInstance* instance, CRoom* room);
