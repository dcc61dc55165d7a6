#include "vm/instance_access.h"

#include <cstring>

#include "core/memory_manager.h"

InstanceQueue ObjectChangeQueue;
InstanceQueue ActivationQueue;
InstanceAccessServices g_InstanceAccessServices;

namespace {

InstanceAccessServices g_accessDefaults;

}  // namespace

InstanceAccessServices InstanceAccess_InstallDefaults(const InstanceAccessServices& services)
{
    const InstanceAccessServices previous = g_accessDefaults;
    g_accessDefaults = services;
    return previous;
}

// ---- queues ----------------------------------------------------------------------
//
// The index of a long queue maps each instance to its position in the array.
// It never answers on its own: a hit counts only when the array holds that
// instance at that position below the count, so a stale entry can only make
// it miss, never claim an instance that is not there. It remembers the array,
// the count and the last entry it was last brought up to date with and is
// rebuilt from the array when any differs (the frame step empties queues by
// setting the count to 0); a removal or an append that goes round it marks
// it out of date.

struct InstanceQueueIndex {
    InstancePositionMap positions{64};
    CInstance* const* items = nullptr;  // what the index was last brought up to date with
    int32_t count = -1;
    const CInstance* last = nullptr;

    bool Current(const InstanceQueue& q) const
    {
        return items == q.items && count == q.count && count > 0 && q.items[count - 1] == last;
    }
    void Saw(const InstanceQueue& q)
    {
        items = q.items;
        count = q.count;
        last = q.count > 0 ? q.items[q.count - 1] : nullptr;
    }
    bool Holds(const InstanceQueue& q, const CInstance* instance) const
    {
        const InstancePositionMap::Entry* e = positions.Find(instance);
        return e && e->value < q.count && q.items[e->value] == instance;
    }
    // Re-made from the queue; the first entry of an instance listed twice is
    // the one kept. A table far larger than the queue (a step that queued the
    // whole room) is given back.
    void Rebuild(const InstanceQueue& q)
    {
        positions.Clear();
        if (positions.Capacity() > 16 * (q.count + 64)) positions.Rebuild(64);
        for (int32_t k = q.count - 1; k >= 0; --k) positions.Insert(q.items[k], k);
        Saw(q);
    }
};

void InstanceQueueIndexDeleter::operator()(InstanceQueueIndex* index) const { delete index; }

namespace {

// Shorter queues are scanned: the index would cost more than it saves.
constexpr int32_t kIndexedLength = 32;

bool ScanHolds(const InstanceQueue& q, const CInstance* instance)
{
    for (int32_t i = 0; i < q.count; ++i)
        if (q.items[i] == instance) return true;
    return false;
}

// The index of a long queue, up to date; null for a short one, whose
// changes the index then no longer follows.
InstanceQueueIndex* CurrentIndex(InstanceQueue* q)
{
    if (q->count < kIndexedLength) {
        if (q->index) q->index->count = -1;
        return nullptr;
    }
    if (!q->index) q->index.reset(new InstanceQueueIndex);
    if (!q->index->Current(*q)) q->index->Rebuild(*q);
    return q->index.get();
}

void Push(InstanceQueue* q, CInstance* instance)
{
    if (q->count >= q->capacity) {
        // A queue over an array of the caller's own has no capacity but may hold many.
        int32_t capacity = q->capacity > 0 ? q->capacity * 2 : 16;
        while (capacity <= q->count) capacity *= 2;
        auto* items = static_cast<CInstance**>(KV_ALLOC(sizeof(CInstance*) * size_t(capacity), false));
        if (q->count > 0) std::memcpy(items, q->items, sizeof(CInstance*) * size_t(q->count));
        if (q->capacity > 0) KV_FREE(q->items);
        q->items = items;
        q->capacity = capacity;
    }
    q->items[q->count++] = instance;
}

}  // namespace

void InstanceQueue_AppendUnique(InstanceQueue* q, CInstance* instance)
{
    InstanceQueueIndex* index = CurrentIndex(q);
    if (index ? index->Holds(*q, instance) : ScanHolds(*q, instance)) return;
    Push(q, instance);
    if (!index) return;
    index->positions.Insert(instance, q->count - 1);
    index->Saw(*q);
}

void InstanceQueue_Remove(InstanceQueue* q, CInstance* instance)
{
    InstanceQueueIndex* index = CurrentIndex(q);
    if (index && !index->Holds(*q, instance)) return;
    int32_t kept = 0;
    for (int32_t i = 0; i < q->count; ++i)
        if (q->items[i] != instance) q->items[kept++] = q->items[i];
    q->count = kept;
    if (index) index->count = -1;  // positions moved
}

void InstanceQueue_Free(InstanceQueue* q)
{
    if (q->capacity > 0) KV_FREE(q->items);
    *q = InstanceQueue{};
}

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

// ---- lookups: the installed service, else the default table ---------------------------

namespace {

// The service of the installed table, else of the default one (null when neither has it).
template <class Service>
Service AccessService(Service InstanceAccessServices::* field)
{
    const Service installed = g_InstanceAccessServices.*field;
    return installed ? installed : g_accessDefaults.*field;
}

}  // namespace

CInstance* FindInstanceById(int32_t id)
{
    if (id < 0) return nullptr;
    const auto find = AccessService(&InstanceAccessServices::findInstanceById);
    return find ? find(id) : nullptr;
}

uint32_t Instance_Flags(const CInstance* instance)
{
    if (!instance) return 0u;
    const auto flags = AccessService(&InstanceAccessServices::instanceFlags);
    return flags ? flags(instance) : 0u;
}

CObjectDef* Instance_Object(const CInstance* instance)
{
    if (!instance) return nullptr;
    const auto object = AccessService(&InstanceAccessServices::instanceObject);
    return object ? object(instance) : nullptr;
}

CObjectDef* Object_Data(int32_t objectIndex)
{
    if (objectIndex < 0) return nullptr;
    const auto data = AccessService(&InstanceAccessServices::objectData);
    return data ? data(objectIndex) : nullptr;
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
    const auto name = AccessService(&InstanceAccessServices::objectName);
    return name ? name(object) : nullptr;
}

CObjectDef* ObjectDef_Parent(const CObjectDef* object)
{
    if (!object) return nullptr;
    const auto parent = AccessService(&InstanceAccessServices::objectParent);
    return parent ? parent(object) : nullptr;
}

int32_t ObjectDef_Index(const CObjectDef* object)
{
    if (!object) return -1;
    const auto index = AccessService(&InstanceAccessServices::objectIndex);
    return index ? index(object) : -1;
}

ObjectInstanceNode* ObjectDef_Instances(const CObjectDef* object)
{
    if (!object) return nullptr;
    const auto list = AccessService(&InstanceAccessServices::objectInstances);
    return list ? list(object) : nullptr;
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
    const auto first = AccessService(&InstanceAccessServices::roomFirstActive);
    return first ? first(room) : nullptr;
}

CInstance* Instance_NextActive(const CInstance* instance)
{
    if (!instance) return nullptr;
    const auto next = AccessService(&InstanceAccessServices::nextActive);
    return next ? next(instance) : nullptr;
}

CInstance* Room_FirstDeactivated(CRoom* room)
{
    if (!room) return nullptr;
    const auto first = AccessService(&InstanceAccessServices::roomFirstDeactivated);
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
    const auto persistent = AccessService(&InstanceAccessServices::roomPersistent);
    return room && persistent && persistent(room);
}

CRoom* Room_Current()
{
    const auto current = AccessService(&InstanceAccessServices::currentRoom);
    return current ? current() : nullptr;
}
