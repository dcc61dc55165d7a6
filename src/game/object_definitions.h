// Object definitions: the OBJT chunk, the object table, parents and children,
// the per-object event maps with inheritance resolved once after loading, the
// instance lists every object keeps, and the per-event object lists that the
// event passes walk.
//
// Design: an object's event map holds its own events and, after
// Object_InheritEvents, the nearest ancestor's record for every key it lacks;
// an inherited entry is the ancestor's very record, so its owner index names
// the defining object. Collision events are further expanded so that a
// collision with an object also answers collisions with its descendants. A
// lookup is therefore one hashed probe and never walks the parent chain.
//
// Event records are shared between maps through inheritance: a map never
// owns them. The table keeps every record it made (own events of loaded and
// added objects) and frees them with the table.
//
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/hash_map.h"
#include "game/instance_access.h"

class CCode;
class CInstance;

// One event of an object (also one timeline moment).
class CObjectEvent {
public:
    CObjectEvent(CCode* code, int32_t owner) : code(code), ownerIndex(owner) {}
    ~CObjectEvent();
    CObjectEvent(const CObjectEvent&) = delete;
    CObjectEvent& operator=(const CObjectEvent&) = delete;

    // Runs the code with self and other (event_dispatch.cpp).
    void Execute(CInstance* self, CInstance* other);

    CCode* code = nullptr;   // owned; null when the game has no bytecode
    int32_t ownerIndex = 0;  // the object that defines the event
};

// Type in the high 32 bits, the subtype sign-extended below.
using ObjectEventKey = int64_t;
inline ObjectEventKey MakeObjectEventKey(int32_t type, int32_t subtype)
{
    return static_cast<int64_t>(static_cast<uint64_t>(static_cast<uint32_t>(type)) << 32) |
           static_cast<int64_t>(static_cast<uint64_t>(static_cast<int64_t>(subtype)));
}

struct ObjectEventMapPolicy {
    static constexpr int32_t kInitialCapacity = 8;
    static uint32_t Hash(ObjectEventKey key)
    {
        const uint64_t product = static_cast<uint64_t>(key) * 0x9E3779B97F4A7C55ull;
        return (static_cast<uint32_t>(product >> 32) + 1u) & 0x7FFFFFFFu;
    }
    static bool Equals(ObjectEventKey a, ObjectEventKey b) { return a == b; }
};
using ObjectEventMap = CHashMap<ObjectEventKey, CObjectEvent*, ObjectEventMapPolicy>;

class CObjectDef;
struct ObjectChildPolicy {
    static constexpr int32_t kInitialCapacity = 4;
    static uint32_t Hash(int32_t key) { return Hash_IntKey(key); }
    static bool Equals(int32_t a, int32_t b) { return a == b; }
};
using ObjectChildMap = CHashMap<int32_t, CObjectDef*, ObjectChildPolicy>;

// A list of a few dozen instances or more keeps a map from each instance to
// its first node, so that taking one out needs no walk (the activation
// changes of the culling pattern take thousands out every step); `repeats`
// counts the nodes of an instance listed before, which a sound game never has.
//
// The nodes come from blocks the list owns, handed out in address order, so
// that a walk over a list built in one go reads its nodes one after another
// instead of a cache line each; a node taken out is handed out again first.
// The blocks stay until the list is freed.
using ObjectInstanceNodeMap = CHashMap<const CInstance*, ObjectInstanceNode*, InstancePointerPolicy>;
struct ObjectInstanceNodeBlock;
struct ObjectInstanceList {
    ObjectInstanceNode* first = nullptr;
    ObjectInstanceNode* last = nullptr;
    int32_t count = 0;
    ObjectInstanceNodeMap* nodes = nullptr;  // owned; made once the list is long
    int32_t repeats = 0;
    ObjectInstanceNodeBlock* blocks = nullptr;  // owned; the newest first
    ObjectInstanceNode* spareNodes = nullptr;   // taken out, through next
};

inline constexpr uint32_t kObjectFlagSolid = 1;
inline constexpr uint32_t kObjectFlagVisible = 2;
inline constexpr uint32_t kObjectFlagPersistent = 4;
inline constexpr uint32_t kObjectFlagCollides = 8;
inline constexpr uint32_t kObjectFlagTreeAllowed = 16;
inline constexpr uint32_t kObjectFlagKeptInTree = 32;
inline constexpr uint32_t kObjectFlagInheritanceResolved = 64;
inline constexpr uint32_t kObjectDefaultFlags = kObjectFlagVisible | kObjectFlagTreeAllowed;

class CObjectDef {
public:
    explicit CObjectDef(int32_t index);
    ~CObjectDef();
    CObjectDef(const CObjectDef&) = delete;
    CObjectDef& operator=(const CObjectDef&) = delete;

    // The own record of (type, subtype): null when absent or inherited.
    CObjectEvent* GetEvent(int32_t type, int32_t subtype) const;
    // Own or inherited record, or null.
    CObjectEvent* FindEvent(int32_t type, int32_t subtype) const;
    // FindEvent for the event dispatch, trying first where it found the last
    // record: a pass asks one object for one event once per instance. The
    // key test at the hint decides, so a changed map only costs the search.
    CObjectEvent* FindEventHinted(int32_t type, int32_t subtype)
    {
        const ObjectEventKey key = MakeObjectEventKey(type, subtype);
        if (const ObjectEventMap::Entry* e = events.EntryAt(key, eventHint)) [[likely]]
            return e->value;
        const ObjectEventMap::Entry* found = events.Find(key);
        if (!found) return nullptr;
        eventHint = events.IndexOf(found);
        return found->value;
    }
    bool HasEvent(int32_t type, int32_t subtype) const;
    void SetName(const char* text);

    char* name = nullptr;
    CObjectDef* parent = nullptr;
    ObjectChildMap children;
    ObjectEventMap events;
    float* physicsVertices = nullptr;  // vertexCount (x, y) pairs
    uint8_t usesPhysics = 0;
    uint8_t sensor = 0;
    uint8_t awake = 0;
    uint8_t kinematic = 0;
    int32_t shape = 0;  // 0 circle, 1 box, 2 polygon
    int32_t collisionGroup = 0;
    float density = 0, restitution = 0, linearDamping = 0, angularDamping = 0, friction = 0;
    int32_t vertexCount = 0;
    ObjectInstanceList ownInstances;
    ObjectInstanceList descendantInstances;
    uint32_t flags = kObjectDefaultFlags;
    // The draw event, own or inherited; kept with the event lists
    // (Object_BuildEventLists) for the room draw, which asks per instance.
    uint8_t hasDrawEvent = 0;
    int32_t spriteIndex = -1;
    int32_t depth = 0;
    int32_t parentIndex = -1;
    int32_t maskIndex = -1;
    int32_t index = 0;
    int32_t eventHint = 0;  // FindEventHinted's
};

// Advanced whenever an object's event map may change or an object is made,
// detached or freed (only this file's functions change them while a game
// runs): a walk that keeps an object's event lookup keeps it while the count
// stays the same.
extern uint64_t ObjectEventsGeneration;

// ---- the table -------------------------------------------------------------
// One past the highest index given (gaps and the hidden object included).
int32_t Object_Count();
int32_t Object_HiddenIndex();
bool Object_Exists(int32_t index);
// Object_Data and Object_GetName are declared in game/instance_access.h.
CObjectDef* ObjectTable_Lookup(int32_t index);
const char* ObjectTable_Name(int32_t index);
// Index of the first definition in table order whose name matches exactly, else -1.
int32_t Object_Find(const char* name);
// Calls fn(definition) in table order (bucket by bucket, head to tail).
template <class Fn>
void Objects_ForEach(Fn&& fn);
void ObjectTable_ForEachRaw(void (*fn)(CObjectDef*, void*), void* context);

// Inserts a definition made by the caller; the table owns it from then on.
void ObjectTable_Insert(CObjectDef* definition);
// Takes the definition out of the table without destroying it.
CObjectDef* ObjectTable_Detach(int32_t index);
void ObjectTable_SetCount(int32_t count);
void ObjectTable_SetHiddenIndex(int32_t index);
// Keeps a definition alive (out of the table) until Objects_Free.
void ObjectTable_Retire(CObjectDef* definition);
// Records an event record made for an object; freed by Objects_Free.
CObjectEvent* ObjectTable_NewEvent(CCode* code, int32_t owner);

// ---- loading and preparation -----------------------------------------------
[[nodiscard]] bool OBJT_Load(uint8_t* image, size_t imageSize, size_t data, uint32_t size, std::string* error);
// "Preparing %d objects:\n" on the start-up console.
bool Object_Prepare();
// Destroys every definition, the retired ones and every event record.
void Objects_Free();
// Parents, inheritance and the collision expansion of every definition.
void Object_LinkParents();

// ---- inheritance -------------------------------------------------------------
bool Object_HasAncestor(const CObjectDef* definition, int32_t index);
void Object_InheritEvents(CObjectDef* definition);
// Leaves only the events the object defines: inherited entries and the
// collision expansions of its own collision events go.
void Object_RemoveInheritedEvents(CObjectDef* definition);
void Object_ResolveInheritance(CObjectDef* definition);
void Object_MarkKeptInTree(CObjectDef* definition);

// ---- instance lists ------------------------------------------------------------
void Object_AddInstance(CObjectDef* definition, CInstance* instance);

// object_set_parent: gives the object a new parent (below 0: none). Refused
// before any change when the parent names no object or has the object among
// its ancestors. A change moves the children maps and the instance lists of
// the object's branch, re-resolves inheritance and collision expansion for
// the whole table (objects elsewhere may collide with the moved branch) and
// rebuilds the event lists.
// SelfParent: the object named as its own parent, refused (nothing changes).
enum class ObjectParentChange { Changed, Unchanged, SelfParent, MissingParent, Cycle };
ObjectParentChange Object_SetParent(int32_t index, int32_t parent);
void Object_RemoveInstance(CObjectDef* definition, CInstance* instance);
void ObjectInstanceLists_Clear();

// ---- event lists and physics pairs -----------------------------------------------
inline constexpr int32_t kEventListTypes = 15;
inline constexpr int32_t kEventListSubtypes = 256;
void Object_BuildEventLists();
// The objects of (type, subtype) in ascending index order; null and 0 when none.
const int32_t* EventObjectList_Items(int32_t type, int32_t subtype, int32_t* count);
void EventObjectLists_Free();

struct PhysicsCollisionPair {
    int32_t objectA;
    int32_t objectB;
    CObjectDef* definitionA;
    CObjectDef* definitionB;
    uint8_t active;
};
struct PhysicsCollisionPairList {
    PhysicsCollisionPair* items = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
};
extern PhysicsCollisionPairList PhysicsCollisionPairs;

// The sprite marker flag the OBJT reader may set (bit 31 of a sprite index).
extern bool ObjectSpriteMarkerFlag;

template <class Fn>
void Objects_ForEach(Fn&& fn)
{
    ObjectTable_ForEachRaw([](CObjectDef* d, void* c) { (*static_cast<Fn*>(c))(d); }, &fn);
}
