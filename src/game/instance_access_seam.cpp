/*
 * Answers instance, object and room lookups by forwarding to the function pointers in
 * g_InstanceAccessServices, with a neutral answer when a pointer is not installed or the argument
 * is null or negative. The larger lookups, such as the parent walk and the instance iterator, are
 * built on these guarded wrappers and so need no checks of their own for a missing table.
 */
#include "game/instance_access_seam.h"

#include "core/gc_settings.h"
#include "game/run_state.h"

InstanceQueue ObjectChangeQueue;
InstanceQueue ActivationQueue;
InstanceAccessServices g_InstanceAccessServices;

// Minimal: each lookup answers "nothing" until the game layer installs its tables.
CInstance* FindInstanceById(int32_t id)
{
    const auto find = g_InstanceAccessServices.findInstanceById;
    return find && id >= 0 ? find(id) : nullptr;
}

uint32_t Instance_Flags(const CInstance* instance)
{
    const auto flags = g_InstanceAccessServices.instanceFlags;
    // A 0 reads as neither destroyed nor deactivated, so without an installed flag function
    // InstanceIterator_Current takes the first instance it meets.
    return flags && instance ? flags(instance) : 0u;
}

CObjectDef* Instance_Object(const CInstance* instance)
{
    const auto object = g_InstanceAccessServices.instanceObject;
    return object && instance ? object(instance) : nullptr;
}

CObjectDef* Object_Data(int32_t objectIndex)
{
    const auto data = g_InstanceAccessServices.objectData;
    return data && objectIndex >= 0 ? data(objectIndex) : nullptr;
}

const char* Object_GetName(int32_t objectIndex)
{
    const CObjectDef* object = Object_Data(objectIndex);
    const char* name = object ? ObjectDef_Name(object) : nullptr;
    // Covers three cases: no definition for the index, no name function installed, and a name
    // function that returned null.
    return name ? name : "<undefined>";
}

const char* ObjectDef_Name(const CObjectDef* object)
{
    const auto name = g_InstanceAccessServices.objectName;
    return name && object ? name(object) : nullptr;
}

CObjectDef* ObjectDef_Parent(const CObjectDef* object)
{
    const auto parent = g_InstanceAccessServices.objectParent;
    return parent && object ? parent(object) : nullptr;
}

int32_t ObjectDef_Index(const CObjectDef* object)
{
    const auto index = g_InstanceAccessServices.objectIndex;
    return index && object ? index(object) : -1;
}

ObjectInstanceNode* ObjectDef_Instances(const CObjectDef* object)
{
    const auto list = g_InstanceAccessServices.objectInstances;
    return list && object ? list(object) : nullptr;
}

// Tests the object itself first, then its parents: with a chain 7, 3, 1, asking for 3 succeeds on
// the second step, while asking for 9 runs off the end and gives false.
bool ObjectDef_IsOrDescendsFrom(const CObjectDef* object, int32_t objectIndex)
{
    // Parent chains are acyclic in a valid game; the bound keeps a damaged
    // table from looping forever.
    for (int32_t depth = 0; object && depth < 100000; ++depth, object = ObjectDef_Parent(object))
        if (ObjectDef_Index(object) == objectIndex) return true;
    return false;
}

CInstance* Room_FirstActive(CRoom* room)
{
    const auto first = g_InstanceAccessServices.roomFirstActive;
    return first && room ? first(room) : nullptr;
}

CInstance* Instance_NextActive(const CInstance* instance)
{
    const auto next = g_InstanceAccessServices.nextActive;
    return next && instance ? next(instance) : nullptr;
}

void InstanceIterator_Init(InstanceIterator* iterator, int32_t target, CInstance* self, CInstance* other, int32_t)
{
    iterator->target = target;
    iterator->self = self;
    iterator->other = other;
}

// Does not advance the iterator, so a repeated call searches again from the start. The casts do
// not adjust the pointer and so rely on QvObjectBase lying at the start of CInstance.
QvObjectBase* InstanceIterator_Current(InstanceIterator* iterator)
{
    switch (iterator->target) {
    case -1: return reinterpret_cast<QvObjectBase*>(iterator->self);
    case -2: return reinterpret_cast<QvObjectBase*>(iterator->other);
    case -5: return GlobalObject;
    default: break;
    }
    const int32_t target = iterator->target;
    CInstance* found = nullptr;
    // Targets from 100000 up are instance ids, lower non-negative ones object indexes. The id
    // lookup has no flag test, so unlike the two walks below it can yield a destroyed or
    // deactivated instance.
    if (target >= 100000) {
        found = FindInstanceById(target);
    } else if (target == -3) {
        for (CInstance* i = Room_FirstActive(g_RunState.currentRoom); i && !found; i = Instance_NextActive(i))
            if ((Instance_Flags(i) & (kInstanceFlagDestroyed | kInstanceFlagDeactivated)) == 0) found = i;
    } else if (target >= 0) {
        for (ObjectInstanceNode* n = ObjectDef_Instances(Object_Data(target)); n && n->element && !found; n = n->next)
            if ((Instance_Flags(n->element) & (kInstanceFlagDestroyed | kInstanceFlagDeactivated)) == 0)
                found = n->element;
    }
    return reinterpret_cast<QvObjectBase*>(found);
}
