#include "game/instance_access.h"

#include "core/memory_manager.h"
#include "game/instance.h"
#include "game/object_definitions.h"

InstanceQueue ObjectChangeQueue;
InstanceQueue ActivationQueue;
InstanceQueue DepthResortQueue;
InstanceAccessServices g_InstanceAccessServices;

// ---- queues ----------------------------------------------------------------------

void InstanceQueue_AppendUnique(InstanceQueue* q, CInstance* instance)
{
    for (int32_t i = 0; i < q->count; ++i)
        if (q->items[i] == instance) return;
    if (q->count >= q->capacity) {
        const int32_t capacity = q->capacity > 0 ? q->capacity * 2 : 16;
        auto* items = static_cast<CInstance**>(KV_ALLOC(sizeof(CInstance*) * size_t(capacity), false));
        for (int32_t i = 0; i < q->count; ++i) items[i] = q->items[i];
        if (q->capacity > 0) KV_FREE(q->items);
        q->items = items;
        q->capacity = capacity;
    }
    q->items[q->count++] = instance;
}

void InstanceQueue_Remove(InstanceQueue* q, CInstance* instance)
{
    int32_t kept = 0;
    for (int32_t i = 0; i < q->count; ++i)
        if (q->items[i] != instance) q->items[kept++] = q->items[i];
    q->count = kept;
}

void InstanceQueue_Free(InstanceQueue* q)
{
    if (q->capacity > 0) KV_FREE(q->items);
    *q = InstanceQueue{};
}

static_assert(kInstanceFlagObjectChangeQueued == kInstObjectChangeQueued);
static_assert(kInstanceFlagInDeactivatedList == kInstInDeactivatedList);

bool ActivationQueue_HoldsUnlisted = false;

void ActivationQueue_Clear()
{
    ActivationQueue.count = 0;
    ActivationQueue_HoldsUnlisted = false;
}

bool Instance_IsUnlistedReactivation(const CInstance* instance)
{
    const uint32_t flags = Instance_Flags(instance);
    return instance && (flags & kInstanceFlagInDeactivatedList) &&
           (flags & (kInstanceFlagDestroyed | kInstanceFlagDeactivated)) == 0;
}

bool Instance_MatchesObjectTarget(const CInstance* instance, int32_t target)
{
    return target == -3 || ObjectDef_IsOrDescendsFrom(Instance_Object(instance), target);
}

void InstanceQueues_Forget(CInstance* instance)
{
    InstanceQueue_Remove(&ObjectChangeQueue, instance);
    InstanceQueue_Remove(&ActivationQueue, instance);
    InstanceQueue_Remove(&DepthResortQueue, instance);
}

// ---- lookups: the installed service, else the game layer's tables ----------------------

CInstance* FindInstanceById(int32_t id)
{
    if (id < 0) return nullptr;
    const auto find = g_InstanceAccessServices.findInstanceById;
    return find ? find(id) : InstanceIdHash_Find(id);
}

uint32_t Instance_Flags(const CInstance* instance)
{
    if (!instance) return 0u;
    const auto flags = g_InstanceAccessServices.instanceFlags;
    return flags ? flags(instance) : instance->flags;
}

CObjectDef* Instance_Object(const CInstance* instance)
{
    if (!instance) return nullptr;
    const auto object = g_InstanceAccessServices.instanceObject;
    return object ? object(instance) : instance->object;
}

CObjectDef* Object_Data(int32_t objectIndex)
{
    if (objectIndex < 0) return nullptr;
    const auto data = g_InstanceAccessServices.objectData;
    return data ? data(objectIndex) : ObjectTable_Lookup(objectIndex);
}

const char* Object_GetName(int32_t objectIndex)
{
    const CObjectDef* object = Object_Data(objectIndex);
    const char* name = object ? ObjectDef_Name(object) : nullptr;
    return name ? name : "<undefined>";
}

const char* ObjectDef_Name(const CObjectDef* object)
{
    if (!object) return nullptr;
    const auto name = g_InstanceAccessServices.objectName;
    return name ? name(object) : object->name;
}

CObjectDef* ObjectDef_Parent(const CObjectDef* object)
{
    if (!object) return nullptr;
    const auto parent = g_InstanceAccessServices.objectParent;
    return parent ? parent(object) : object->parent;
}

int32_t ObjectDef_Index(const CObjectDef* object)
{
    if (!object) return -1;
    const auto index = g_InstanceAccessServices.objectIndex;
    return index ? index(object) : object->index;
}

ObjectInstanceNode* ObjectDef_Instances(const CObjectDef* object)
{
    if (!object) return nullptr;
    const auto list = g_InstanceAccessServices.objectInstances;
    return list ? list(object) : object->descendantInstances.first;
}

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
    if (!room) return nullptr;
    const auto first = g_InstanceAccessServices.roomFirstActive;
    return first ? first(room) : nullptr;
}

CInstance* Instance_NextActive(const CInstance* instance)
{
    if (!instance) return nullptr;
    const auto next = g_InstanceAccessServices.nextActive;
    return next ? next(instance) : instance->roomNext;
}

CInstance* Room_FirstDeactivated(CRoom* room)
{
    if (!room) return nullptr;
    const auto first = g_InstanceAccessServices.roomFirstDeactivated;
    return first ? first(room) : nullptr;
}

namespace {

bool PendingDeactivation(const CInstance* instance)
{
    return (Instance_Flags(instance) & kInstanceFlagDeactivated) != 0;
}

}  // namespace

int32_t Room_InstanceCount(CRoom* room, int32_t activeCount)
{
    if (!room || ActivationQueue.count == 0) return activeCount;
    int32_t count = 0;
    for (CInstance* i = Room_FirstActive(room); i; i = Instance_NextActive(i)) count += PendingDeactivation(i) ? 0 : 1;
    ForEachUnlistedReactivation(-3, [&count](CInstance*) { return ++count, true; });
    return count;
}

CInstance* Room_InstanceAt(CRoom* room, int32_t index)
{
    if (!room || index < 0) return nullptr;
    const bool pending = ActivationQueue.count > 0;
    for (CInstance* i = Room_FirstActive(room); i; i = Instance_NextActive(i)) {
        if (pending && PendingDeactivation(i)) continue;
        if (index-- == 0) return i;
    }
    CInstance* found = nullptr;
    if (pending) ForEachUnlistedReactivation(-3, [&](CInstance* i) { return index-- == 0 ? (found = i, false) : true; });
    return found;
}

bool Room_IsPersistent(const CRoom* room)
{
    const auto persistent = g_InstanceAccessServices.roomPersistent;
    return room && persistent && persistent(room);
}
