// The instance tables as the interpreter and the variable layer reach them:
// instance lookup by id, flags and object of an instance, object definitions
// and their instance lists, the room's instance lists, the pending queues,
// and the instance iterator over every target kind.
//
// The script engine knows instances and objects by name only; their owner
// answers through two tables of the same services. Each free function calls
// the service of g_InstanceAccessServices when it has one (tests install
// tables over their own instance types, the room code its lists), else the
// one of the default table, which the game layer fills at start-up with its
// real tables (InstanceAccess_InstallDefaults); with neither there is no
// instance: lookups find nothing, flags are 0, walks are empty and room
// persistence answers false. Clearing g_InstanceAccessServices therefore goes
// back to the game's tables. The iterator walks only through these
// functions, so it serves both.
#pragma once

#include <cstdint>
#include <memory>

#include "core/hash_map.h"
#include "core/instance_flags.h"

class CInstance;
class CObjectDef;
class CRoom;
class QvObjectBase;

inline constexpr uint32_t kInstanceFlagDestroyed = 1u << 0;

// One node of an object's instance list; the list ends at a null node or at a
// node without an element.
struct ObjectInstanceNode {
    ObjectInstanceNode* next;
    CInstance* element;
    ObjectInstanceNode* previous = nullptr;
};

// Instance pointer keys of hash maps (the queues' index, the game layer's maps).
struct InstancePointerPolicy {
    static constexpr int32_t kInitialCapacity = 8;
    static uint32_t Hash(const CInstance* instance) { return Hash_PointerKey(instance); }
    static bool Equals(const CInstance* a, const CInstance* b) { return a == b; }
};
using InstancePositionMap = CHashMap<const CInstance*, int32_t, InstancePointerPolicy>;

// The position index of a long queue (instance_access.cpp).
struct InstanceQueueIndex;
struct InstanceQueueIndexDeleter {
    void operator()(InstanceQueueIndex* index) const;
};

// Instance pointers queued during an event pass (index order). A queue with a
// capacity owns its array; tests may point one at an array of their own.
//
// A queue longer than a few dozen entries keeps an index of where each
// instance sits, so that InstanceQueue_AppendUnique and InstanceQueue_Remove
// need not scan it. The index checks every answer against the array and is
// rebuilt whenever the array or the count is not the one it last saw, so
// code may still empty a queue by setting its count to 0 or append to it
// directly; only an entry overwritten in place must go through the functions
// below.
struct InstanceQueue {
    CInstance** items = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
    std::unique_ptr<InstanceQueueIndex, InstanceQueueIndexDeleter> index = nullptr;
};
extern InstanceQueue ObjectChangeQueue;
extern InstanceQueue ActivationQueue;
// Appends unless present (the array doubles when full); constant time on average.
void InstanceQueue_AppendUnique(InstanceQueue* queue, CInstance* instance);
// Drops every entry of the instance, keeping the others' order.
void InstanceQueue_Remove(InstanceQueue* queue, CInstance* instance);
void InstanceQueue_Free(InstanceQueue* queue);

inline constexpr uint32_t kInstanceFlagObjectChangeQueued = 1u << 18;
inline constexpr uint32_t kInstanceFlagInDeactivatedList = 1u << 19;

// Reactivated instances that no list holds yet. An instance reactivated in a
// pass while the room's deactivated list still holds it is in no object list
// and not on the active list until the frame step applies the activation
// queue; one deactivated and reactivated in the same pass never left them.
// Walks over those lists therefore add, from the activation queue, exactly
// the live entries still held in the deactivated list, so that every query
// sees each live instance once while activations are pending.
//
// Set when such an instance is reactivated and cleared with the queue, so
// walks skip the queue while it holds none.
extern bool ActivationQueue_HoldsUnlisted;
// Empties the activation queue (after the room applied it, or at room end).
void ActivationQueue_Clear();
// Reactivated, not destroyed, and still held in the room's deactivated list.
bool Instance_IsUnlistedReactivation(const CInstance* instance);
// The instance's object is the object index or descends from it; -3 matches every instance.
bool Instance_MatchesObjectTarget(const CInstance* instance, int32_t target);
// Calls each(instance) for every unlisted reactivation of the activation
// queue that matches the target, in queue order; false from each stops the
// walk (and is returned).
template <class Each>
bool ForEachUnlistedReactivation(int32_t target, Each each)
{
    if (!ActivationQueue_HoldsUnlisted) return true;
    for (int32_t k = 0; k < ActivationQueue.count; ++k) {
        CInstance* instance = ActivationQueue.items[k];
        if (Instance_IsUnlistedReactivation(instance) && Instance_MatchesObjectTarget(instance, target) &&
            !each(instance))
            return false;
    }
    return true;
}

struct InstanceAccessServices {
    CInstance* (*findInstanceById)(int32_t id) = nullptr;
    uint32_t (*instanceFlags)(const CInstance* instance) = nullptr;
    // The instance's object definition (null once unlinked).
    CObjectDef* (*instanceObject)(const CInstance* instance) = nullptr;
    CObjectDef* (*objectData)(int32_t objectIndex) = nullptr;
    const char* (*objectName)(const CObjectDef* object) = nullptr;
    CObjectDef* (*objectParent)(const CObjectDef* object) = nullptr;
    int32_t (*objectIndex)(const CObjectDef* object) = nullptr;
    ObjectInstanceNode* (*objectInstances)(const CObjectDef* object) = nullptr;
    // The room's active list: its first instance, and the one after an instance.
    CInstance* (*roomFirstActive)(CRoom* room) = nullptr;
    CInstance* (*nextActive)(const CInstance* instance) = nullptr;
    // The room's deactivated list (walked with nextActive: the same links).
    CInstance* (*roomFirstDeactivated)(CRoom* room) = nullptr;
    bool (*roomPersistent)(const CRoom* room) = nullptr;
    // The running room, whose lists the walks over all instances take.
    CRoom* (*currentRoom)() = nullptr;
};
extern InstanceAccessServices g_InstanceAccessServices;
// Fills the table that answers where g_InstanceAccessServices has no
// service; gives the one it replaces.
InstanceAccessServices InstanceAccess_InstallDefaults(const InstanceAccessServices& services);

// The live instance with that id, or null (negative or unknown id). Destroyed
// instances stay findable until the end-of-pass removal.
CInstance* FindInstanceById(int32_t id);
uint32_t Instance_Flags(const CInstance* instance);
CObjectDef* Instance_Object(const CInstance* instance);

// The object definition of an index, or null.
CObjectDef* Object_Data(int32_t objectIndex);
// The object's name; "<undefined>" for an unknown index.
const char* Object_GetName(int32_t objectIndex);
const char* ObjectDef_Name(const CObjectDef* object);
CObjectDef* ObjectDef_Parent(const CObjectDef* object);
int32_t ObjectDef_Index(const CObjectDef* object);
// The object's list of own and descendant instances.
ObjectInstanceNode* ObjectDef_Instances(const CObjectDef* object);
// Whether the object or one of its ancestors has the index.
bool ObjectDef_IsOrDescendsFrom(const CObjectDef* object, int32_t objectIndex);

// The room's instances as instance_count and instance_id[] see them: its
// active list (of `activeCount` entries), and while activations are pending
// without the instances deactivated in this pass and with the unlisted
// reactivations; the index-th of them (from 0), or null.
int32_t Room_InstanceCount(CRoom* room, int32_t activeCount);
CInstance* Room_InstanceAt(CRoom* room, int32_t index);

CInstance* Room_FirstActive(CRoom* room);
CInstance* Instance_NextActive(const CInstance* instance);
CInstance* Room_FirstDeactivated(CRoom* room);
bool Room_IsPersistent(const CRoom* room);
// The running room, or null.
CRoom* Room_Current();

// A walk over what a target designates: -1 self, -2 other, -3 all (the room's
// active list, destroyed and deactivated ones included: callers skip them,
// then the unlisted reactivations), -5 the global object, an instance id
// above 99,999, otherwise an object index: its instances and its
// descendants', then instances in the object-change queue whose object index
// is the target, then the unlisted reactivations of the object or its
// descendants, then (when asked) the other instances of the room's
// deactivated list of the object or its descendants. Each instance comes
// once.
struct InstanceIterator {
    ObjectInstanceNode* node = nullptr;
    CInstance* allCursor = nullptr;
    CInstance* deactivatedCursor = nullptr;
    CObjectDef* object = nullptr;
    QvObjectBase* single = nullptr;
    int32_t target = -4;
    // -3 all: unlisted reactivations, -2 all: active list, -1 single, 0 object list, 1 change queue,
    // 2 activation queue, 3 deactivated
    int32_t state = -1;
    int32_t queueIndex = 0;
    bool includeDeactivated = false;
    bool deactivatedStarted = false;
};
void InstanceIterator_Init(InstanceIterator* iterator, int32_t target, CInstance* self, CInstance* other,
                           int32_t includeDeactivated);
// The instance (or object) at the iterator's position, null at the end.
QvObjectBase* InstanceIterator_Current(InstanceIterator* iterator);
void InstanceIterator_Advance(InstanceIterator* iterator);
