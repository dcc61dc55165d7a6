// Instance list operations of the game layer, declared together for the
// instance code. Only the physics fixture still stands in (no physics world
// yet); the others have their real bodies beside their owners.
#pragma once

class CInstance;
class CObjectDef;
class CRoom;

// Removes the instance from the instance tree and its pending-update and
// collision lists.
void InstanceTree_Remove(CInstance* instance);
// Remove from / append to the object's own list and the with-children lists
// of the object and every parent.
void Object_RemoveInstance(CObjectDef* object, CInstance* instance);
void Object_AddInstance(CObjectDef* object, CInstance* instance);
// Builds the instance's fixture in the room's physics world.
void Instance_CreatePhysicsFixture(CInstance* instance, CRoom* room);
