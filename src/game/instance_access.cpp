/*
 * Connects the script engine's instance services and lookups to the game's own tables. The
 * installer fills two service structs with callbacks and makes them the defaults; the callbacks
 * read instances, objects and the room when called, not when installed.
 */
#include "game/instance_access.h"

#include "core/object_base.h"
#include "game/instance.h"
#include "game/object_definitions.h"
#include "game/run_state.h"
#include "vm/instance_lookup.h"

InstanceQueue DepthResortQueue;

// The script engine has its own constants for these bits; the build stops if they drift apart.
static_assert(kInstanceFlagObjectChangeQueued == kInstObjectChangeQueued);
static_assert(kInstanceFlagInDeactivatedList == kInstInDeactivatedList);
static_assert(kInstanceFlagDestroyed == kInstDestroyed);

// Has to run before the instance is freed, or a queue could keep a dangling pointer.
void InstanceQueues_Forget(CInstance* instance)
{
    InstanceQueue_Remove(&ObjectChangeQueue, instance);
    InstanceQueue_Remove(&ActivationQueue, instance);
    InstanceQueue_Remove(&DepthResortQueue, instance);
}

void InstanceAccess_InstallGameTables()
{
    InstanceAccessServices s;
    s.findInstanceById = InstanceIdHash_Find;
    s.instanceFlags = [](const CInstance* instance) { return instance->flags; };
    s.instanceObject = [](const CInstance* instance) { return instance->object; };
    s.objectData = ObjectTable_Lookup;
    s.objectName = [](const CObjectDef* object) -> const char* { return object->name; };
    s.objectParent = [](const CObjectDef* object) { return object->parent; };
    s.objectIndex = [](const CObjectDef* object) { return object->index; };
    s.objectInstances = [](const CObjectDef* object) { return object->descendantInstances.first; };
    s.nextActive = [](const CInstance* instance) { return instance->roomNext; };
    s.currentRoom = [] { return g_RunState.currentRoom; };
    InstanceAccess_InstallDefaults(s);

    InstanceLookupServices lookup;
    // The cast is unchecked, so the object passed must really be a CInstance.
    lookup.instanceId = [](const QvObjectBase* instance) { return static_cast<const CInstance*>(instance)->i_id; };
    InstanceLookup_InstallDefaults(lookup);
}
