/*
 * Keeps the object definitions in a hash table by index, fills it from the OBJT chunk and works
 * out from the parent links which events and collisions each object answers to. OBJT_Load reads
 * the entries; Object_LinkParents then links parents, copies inherited events down and widens
 * collisions to the targets' descendants. Object_SetParent strips and redoes that work when the
 * tree changes. Definitions share event records, so the table owns the records.
 * Object_BuildEventLists turns the finished maps into index lists and has to run again once the
 * maps have changed.
 */
#include "game/object_definitions.h"

#include <cstring>
#include <vector>

#include "core/console.h"
#include "core/memory_manager.h"
#include "core/object_table.h"
#include "core/timing.h"
#include "game/data_file.h"
#include "game/event_types.h"
#include "game/instance.h"
#include "game/instance_tree.h"
#include "vm/code.h"

// Raised by LoadEntry when a sprite index carries the top bit as a mark; neither Objects_Free nor
// a new load lowers it again.
bool ObjectSpriteMarkerFlag = false;
PhysicsCollisionPairList PhysicsCollisionPairs;

// Moves on when a definition enters or leaves the table and when event maps are loaded, inherited,
// stripped or resolved. Objects_Free raises it too instead of resetting it, so a value noted
// before a reload does not come round again.
uint64_t ObjectEventsGeneration = 0;

// ---- records -------------------------------------------------------------------

CObjectEvent::~CObjectEvent() { delete code; }

// The index is fixed here and decides the hash bucket; the definition is not in the table until
// ObjectTable_Insert is called.
CObjectDef::CObjectDef(int32_t index_) : index(index_) {}

// A run of nodes of one list, handed out in order; the nodes follow the header.
struct ObjectInstanceNodeBlock {
    // Blocks are chained newest first, so only the block at the head of the chain can still have
    // unused nodes.
    ObjectInstanceNodeBlock* older;
    int32_t capacity;
    int32_t used;
    ObjectInstanceNode* Nodes() { return reinterpret_cast<ObjectInstanceNode*>(this + 1); }
};
// Nodes() places the first node directly behind the header, which is aligned only if the header's
// size is a multiple of the node's alignment.
static_assert(sizeof(ObjectInstanceNodeBlock) % alignof(ObjectInstanceNode) == 0);

namespace {

// Blocks grow geometrically up to a bound, so that a short list stays small
// and a long one costs few allocations.
constexpr int32_t kFirstNodeBlock = 8;
constexpr int32_t kLargestNodeBlock = 4096;

// Takes a freed node first, then the next unused one of the newest block, and allocates only when
// both are exhausted. Nodes are never moved, so pointers to them survive growth. The returned
// memory may hold old or unset fields; Append overwrites the whole node.
ObjectInstanceNode* NewNode(ObjectInstanceList& list)
{
    if (ObjectInstanceNode* n = list.spareNodes) {
        list.spareNodes = n->next;
        return n;
    }
    ObjectInstanceNodeBlock* b = list.blocks;
    if (!b || b->used == b->capacity) {
        // Capacities run 8, 16, 32 and so on to 4096 and then stay there: the 9th node opens a
        // block of 16, the 25th one of 32.
        const int32_t capacity = !b ? kFirstNodeBlock : b->capacity < kLargestNodeBlock ? 2 * b->capacity : b->capacity;
        auto* fresh = static_cast<ObjectInstanceNodeBlock*>(
            KV_ALLOC(sizeof(ObjectInstanceNodeBlock) + sizeof(ObjectInstanceNode) * size_t(capacity), false));
        fresh->older = b;
        fresh->capacity = capacity;
        fresh->used = 0;
        list.blocks = b = fresh;
    }
    return &b->Nodes()[b->used++];
}

// A node taken out of the list: no element, so a walk that still holds it
// ends there, as at the end of the list.
void FreeNode(ObjectInstanceList& list, ObjectInstanceNode* n)
{
    // The cleared element is what stops a walk still standing on this node, since its next pointer
    // now leads into the spare chain instead of the list.
    n->element = nullptr;
    n->previous = nullptr;
    n->next = list.spareNodes;
    list.spareNodes = n;
}

// Releases the nodes by whole blocks, whether linked or spare, so any node pointer kept from this
// list is invalid afterwards. The instances are not touched, and the emptied list can be filled
// again.
void FreeList(ObjectInstanceList& list)
{
    for (ObjectInstanceNodeBlock* b = list.blocks; b;) {
        ObjectInstanceNodeBlock* older = b->older;
        KV_FREE(b);
        b = older;
    }
    delete list.nodes;
    list = ObjectInstanceList{};
}

}  // namespace

// Event records are left alone here: children hold the same pointers in their own maps, and
// Objects_Free deletes each record once through the table's list.
CObjectDef::~CObjectDef()
{
    ++ObjectEventsGeneration;
    KV_FREE(name);
    KV_FREE(physicsVertices);
    FreeList(ownInstances);
    FreeList(descendantInstances);
}

// Stores its own copy. The old name is released before the new text is read, so the argument must
// not point into the current name. Null leaves the object unnamed.
void CObjectDef::SetName(const char* text)
{
    KV_FREE(name);
    name = nullptr;
    if (!text) return;
    const size_t n = std::strlen(text) + 1;
    name = static_cast<char*>(KV_ALLOC(n, false));
    std::memcpy(name, text, n);
}

CObjectEvent* CObjectDef::GetEvent(int32_t type, int32_t subtype) const
{
    CObjectEvent* e = FindEvent(type, subtype);
    // Filters out records inherited from an ancestor. If object 3 has an event only through parent
    // 1, FindEvent returns the record and GetEvent returns null, because ownerIndex is 1. Copies
    // of an own collision record filed under a target's descendants still pass.
    return e && e->ownerIndex == index ? e : nullptr;
}

CObjectEvent* CObjectDef::FindEvent(int32_t type, int32_t subtype) const
{
    ObjectEventMap::Entry* e = events.Find(MakeObjectEventKey(type, subtype));
    return e ? e->value : nullptr;
}

// True for inherited and expanded entries as well, and for an event whose record has no code,
// since only the key is tested.
bool CObjectDef::HasEvent(int32_t type, int32_t subtype) const
{
    return events.Contains(MakeObjectEventKey(type, subtype));
}

// ---- the table -------------------------------------------------------------------
// A chained hash of 512 buckets (bucket = index AND 511), nodes appended at the
// bucket's tail, so that a walk is in ascending index order while there are at
// most 512 objects.
namespace {

constexpr int32_t kBuckets = 512;

struct TableNode {
    TableNode* prev;
    TableNode* next;
    int32_t index;
    CObjectDef* definition;
};

// Owns the definitions in the buckets, the retired ones and all event records. The entries field
// counts nodes in the buckets and bounds the walks up parent chains; objectCount counts indexes,
// including those without a definition, so the two can differ.
struct ObjectDefTable {
    TableNode* head[kBuckets] = {};
    TableNode* tail[kBuckets] = {};
    int32_t entries = 0;
    int32_t objectCount = 0;
    int32_t hiddenIndex = 0;
    std::vector<CObjectDef*> retired;
    std::vector<CObjectEvent*> records;
};
ObjectDefTable s_objectDefs;

TableNode* FindNode(int32_t index)
{
    // The mask also copes with negative indexes: -1 gives bucket 511, where no node matches. Index
    // 600 gives bucket 88, shared with index 88, hence the comparison of the full index.
    for (TableNode* n = s_objectDefs.head[index & (kBuckets - 1)]; n; n = n->next)
        if (n->index == index) return n;
    return nullptr;
}

}  // namespace

int32_t Object_Count() { return s_objectDefs.objectCount; }
int32_t Object_HiddenIndex() { return s_objectDefs.hiddenIndex; }
void ObjectTable_SetCount(int32_t count) { s_objectDefs.objectCount = count; }
void ObjectTable_SetHiddenIndex(int32_t index) { s_objectDefs.hiddenIndex = index; }

CObjectDef* ObjectTable_Lookup(int32_t index)
{
    TableNode* n = FindNode(index);
    return n ? n->definition : nullptr;
}

bool Object_Exists(int32_t index) { return ObjectTable_Lookup(index) != nullptr; }

// The text belongs to the definition and is gone once that is renamed or deleted. A missing object
// and an unnamed one give the same placeholder.
const char* ObjectTable_Name(int32_t index)
{
    const CObjectDef* d = ObjectTable_Lookup(index);
    return d && d->name ? d->name : "<undefined>";
}

void ObjectTable_ForEachRaw(void (*fn)(CObjectDef*, void*), void* context)
{
    for (int32_t b = 0; b < kBuckets; ++b) {
        for (TableNode* n = s_objectDefs.head[b]; n;) {
            TableNode* next = n->next;  // fn may not remove, but stay safe on the current node
            fn(n->definition, context);
            n = next;
        }
    }
}

// Compares case-sensitively and returns the first match in bucket order. With more than 512
// objects that need not be the lowest index: 515 sits in bucket 3 and is met before 4.
int32_t Object_Find(const char* name)
{
    if (!name) return -1;
    for (int32_t b = 0; b < kBuckets; ++b)
        for (TableNode* n = s_objectDefs.head[b]; n; n = n->next)
            if (n->definition->name && std::strcmp(n->definition->name, name) == 0) return n->index;
    return -1;
}

// The table takes ownership. The index must not be in the table yet: there is no check, and
// FindNode would keep returning the older node of the two. The object count is left to the caller.
void ObjectTable_Insert(CObjectDef* definition)
{
    ++ObjectEventsGeneration;
    const int32_t b = definition->index & (kBuckets - 1);
    auto* n = new TableNode{s_objectDefs.tail[b], nullptr, definition->index, definition};
    if (s_objectDefs.tail[b]) s_objectDefs.tail[b]->next = n;
    else s_objectDefs.head[b] = n;
    s_objectDefs.tail[b] = n;
    ++s_objectDefs.entries;
}

// Hands ownership back to the caller, or returns null when the index is absent. The object count
// stays as it is, so the index becomes a gap and is not given out again by Object_Add.
CObjectDef* ObjectTable_Detach(int32_t index)
{
    ++ObjectEventsGeneration;
    TableNode* n = FindNode(index);
    if (!n) return nullptr;
    const int32_t b = index & (kBuckets - 1);
    if (n->prev) n->prev->next = n->next;
    else s_objectDefs.head[b] = n->next;
    if (n->next) n->next->prev = n->prev;
    else s_objectDefs.tail[b] = n->prev;
    CObjectDef* d = n->definition;
    delete n;
    --s_objectDefs.entries;
    return d;
}

void ObjectTable_Retire(CObjectDef* definition) { s_objectDefs.retired.push_back(definition); }

// The table keeps the record until Objects_Free; event maps only borrow it. That lets a child, or
// several collision keys, point at one record without anyone counting references.
CObjectEvent* ObjectTable_NewEvent(CCode* code, int32_t owner)
{
    auto* e = new CObjectEvent(code, owner);
    s_objectDefs.records.push_back(e);
    return e;
}

// Ends with an empty table, so it serves both before a load and after a failed one. Pointers to
// definitions or records held elsewhere are invalid from here on.
void Objects_Free()
{
    // Instances the collector still holds (those made without joining their
    // object's lists among them) must not reach a freed definition when
    // they are swept later.
    for (int32_t i = 0; i < g_ObjectTable.capacity; ++i) {
        QvObjectBase* o = g_ObjectTable.slots[i];
        if (!o || o->kindTag != OBJECT_KIND_INSTANCE) continue;
        auto* instance = static_cast<CInstance*>(o);
        instance->object = nullptr;
        instance->previousObject = nullptr;
    }
    for (int32_t b = 0; b < kBuckets; ++b) {
        for (TableNode* n = s_objectDefs.head[b]; n;) {
            TableNode* next = n->next;
            delete n->definition;
            delete n;
            n = next;
        }
    }
    for (CObjectDef* d : s_objectDefs.retired) delete d;
    // Records go after the definitions, whose maps pointed at them; each is in this list once,
    // however many maps shared it.
    for (CObjectEvent* e : s_objectDefs.records) delete e;
    s_objectDefs = ObjectDefTable{};
    // The lists hold object indexes and the collision pairs hold definition pointers, so neither
    // may outlive the table.
    EventObjectLists_Free();
    ++ObjectEventsGeneration;
}

bool Object_Prepare()
{
    StartupConsole->Output("Preparing %d objects:\n", s_objectDefs.objectCount);
    return true;
}

// ---- OBJT ------------------------------------------------------------------------------
namespace {

struct ObjectReader {
    DataImage img;
    std::string* error;
    size_t at = 0;  // where the failing read was, for the message

    // Returns false in every case, so that a caller can report and leave in one statement. The
    // error string is optional.
    bool Fail(size_t offset, const char* what)
    {
        if (error) *error = DataFile_Error("OBJT", offset, what);
        return false;
    }
    bool U32(size_t offset, uint32_t* out, const char* what)
    {
        return img.U32(offset, out) || Fail(offset, what);
    }
    bool S32(size_t offset, int32_t* out, const char* what)
    {
        uint32_t v;
        if (!U32(offset, &v, what)) return false;
        *out = static_cast<int32_t>(v);
        return true;
    }
    bool F32(size_t offset, float* out, const char* what)
    {
        uint32_t v;
        if (!U32(offset, &v, what)) return false;
        // Copies the bits, not the number: the four bytes in the file are already a float, and a
        // cast would convert the integer value.
        std::memcpy(out, &v, 4);
        return true;
    }
};

// Brings a definition to its defaults before the entry is read. Emptying the event map here frees
// no records, as the table owns them.
void ResetDefinition(CObjectDef* d)
{
    d->SetName(nullptr);
    FreeList(d->ownInstances);
    FreeList(d->descendantInstances);
    d->events.Rebuild(ObjectEventMapPolicy::kInitialCapacity);
    ++ObjectEventsGeneration;
    d->spriteIndex = -1;
    d->flags = kObjectDefaultFlags;
    d->depth = 0;
    d->parentIndex = -1;
    d->maskIndex = -1;
    d->parent = nullptr;
}

// The event table: t types, each a list of events (subtype, actions...).
bool LoadEvents(ObjectReader& r, CObjectDef* d, size_t at, bool hasCode)
{
    ++ObjectEventsGeneration;
    uint32_t typeCount;
    if (!r.U32(at, &typeCount, "event type count missing")) return false;
    // Rejects absurd counts before the loop. The subtraction cannot wrap because the read at this
    // offset has just succeeded, and dividing avoids an overflow in count times 4. With 40 bytes
    // left, at most 10 passes; the count word itself is included, so the read of each offset still
    // has to be checked.
    if (typeCount > (r.img.size - at) / 4) return r.Fail(at, "event type count exceeds the file");
    for (uint32_t k = 0; k < typeCount; ++k) {
        uint32_t list;
        if (!r.U32(at + 4 + 4 * size_t(k), &list, "event list offset missing")) return false;
        uint32_t m;
        if (!r.U32(list, &m, "event list outside the file")) return false;
        if (m > (r.img.size - list) / 4) return r.Fail(list, "event count exceeds the file");
        for (uint32_t j = 0; j < m; ++j) {
            uint32_t entry;
            if (!r.U32(list + 4 + 4 * size_t(j), &entry, "event offset missing")) return false;
            int32_t subtype;
            uint32_t actions;
            if (!r.S32(entry, &subtype, "event entry outside the file")) return false;
            if (!r.U32(entry + 4, &actions, "event action count missing")) return false;
            CCode* code = nullptr;
            // Only the first action is looked at, for the code index 32 bytes into it. Without
            // actions, or without a code chunk, the record is still made with null code, so the
            // object counts as having the event.
            if (actions > 0) {
                uint32_t action;
                int32_t codeIndex;
                if (!r.U32(entry + 8, &action, "event action offset missing")) return false;
                if (!r.S32(size_t(action) + 32, &codeIndex, "event action outside the file")) return false;
                if (hasCode) code = new CCode(codeIndex, 0);
            }
            // The type is not stored in the file: it is the list's position k in the table. The
            // record belongs to the table at once, so if a later read fails, deleting the
            // half-loaded definition does not leak it.
            d->events.Insert(MakeObjectEventKey(static_cast<int32_t>(k), subtype),
                             ObjectTable_NewEvent(code, d->index));
        }
    }
    return true;
}

// Fills one definition from the entry at offset e. On failure the definition is left partly filled
// and still belongs to the caller, which deletes it.
bool LoadEntry(ObjectReader& r, CObjectDef* d, size_t e, uint32_t version, bool hasCode)
{
    ResetDefinition(d);
    uint32_t nameOffset, visible, solid, persistent;
    int32_t sprite;
    if (!r.U32(e, &nameOffset, "object entry outside the file")) return false;
    const char* name = r.img.TextAt(nameOffset);
    if (!name) return r.Fail(e, "object name outside the file");
    d->SetName(name);
    if (!r.S32(e + 4, &sprite, "sprite index missing") || !r.U32(e + 8, &visible, "visible missing") ||
        !r.U32(e + 12, &solid, "solid missing") || !r.S32(e + 16, &d->depth, "depth missing") ||
        !r.U32(e + 20, &persistent, "persistent missing") || !r.S32(e + 24, &d->parentIndex, "parent missing") ||
        !r.S32(e + 28, &d->maskIndex, "mask missing"))
        return false;
    // An index of -1 has all bits set, so it fails this test and stays -1. A marked index such as
    // 0x80000005 passes, raises the flag and becomes 5; a plain 5 is unchanged.
    if ((static_cast<uint32_t>(sprite) & 0x70000000u) == 0) {
        if (static_cast<uint32_t>(sprite) & 0x80000000u) ObjectSpriteMarkerFlag = true;
        sprite = static_cast<int32_t>(static_cast<uint32_t>(sprite) & 0x7FFFFFFFu);
    }
    d->spriteIndex = sprite;
    auto setFlag = [d](uint32_t bit, bool on) { d->flags = on ? (d->flags | bit) : (d->flags & ~bit); };
    setFlag(kObjectFlagVisible, visible != 0);
    setFlag(kObjectFlagSolid, solid != 0);
    setFlag(kObjectFlagPersistent, persistent != 0);

    size_t events = e + 32;
    // The event table follows the fields, so its place depends on the version: e + 32 below 6, e +
    // 68 plus the vertices for 6 to 8, e + 80 plus the vertices from 9 on. With 4 vertices of 8
    // bytes, version 9 puts it at e + 112.
    if (version >= 6) {
        uint32_t enabled, sensor;
        if (!r.U32(e + 32, &enabled, "physics fields missing") || !r.U32(e + 36, &sensor, "physics fields missing") ||
            !r.S32(e + 40, &d->shape, "physics fields missing") || !r.F32(e + 44, &d->density, "physics fields missing") ||
            !r.F32(e + 48, &d->restitution, "physics fields missing") ||
            !r.S32(e + 52, &d->collisionGroup, "physics fields missing") ||
            !r.F32(e + 56, &d->linearDamping, "physics fields missing") ||
            !r.F32(e + 60, &d->angularDamping, "physics fields missing") ||
            !r.S32(e + 64, &d->vertexCount, "physics fields missing"))
            return false;
        d->usesPhysics = enabled != 0;
        d->sensor = sensor != 0;
        size_t vertices = e + 68;
        // Versions 6 to 8 do not store these three fields; from version 9 the values read below
        // replace them.
        d->friction = 0.2f;
        d->awake = 1;
        d->kinematic = 0;
        if (version >= 9) {
            uint32_t awake, kinematic;
            if (!r.F32(e + 68, &d->friction, "physics fields missing") ||
                !r.U32(e + 72, &awake, "physics fields missing") || !r.U32(e + 76, &kinematic, "physics fields missing"))
                return false;
            d->awake = awake != 0;
            d->kinematic = kinematic != 0;
            vertices = e + 80;
        }
        // The sign is tested first, because a negative count converted to size_t would become a
        // huge one. The count is zeroed on failure so that it does not describe an array that was
        // not loaded.
        if (d->vertexCount < 0 || !r.img.Has(vertices, size_t(d->vertexCount) * 8)) {
            d->vertexCount = 0;
            return r.Fail(e + 64, "vertex count exceeds the file");
        }
        KV_FREE(d->physicsVertices);
        d->physicsVertices = nullptr;
        if (d->vertexCount > 0) {
            d->physicsVertices = static_cast<float*>(KV_ALLOC(size_t(d->vertexCount) * 8, false));
            std::memcpy(d->physicsVertices, r.img.base + vertices, size_t(d->vertexCount) * 8);
        }
        events = vertices + size_t(d->vertexCount) * 8;
    }
    return LoadEvents(r, d, events, hasCode);
}

// Takes the index after the last one in the file. With 10 file entries the hidden object is 10 and
// the count becomes 11, so the next Object_Add returns 11.
void AddHiddenObject(int32_t n)
{
    auto* hidden = new CObjectDef(n);
    const std::string name = "__QvInternalObject__" + std::to_string(n);
    hidden->SetName(name.c_str());
    ObjectTable_Insert(hidden);
    s_objectDefs.hiddenIndex = n;
    s_objectDefs.objectCount = n + 1;
}

}  // namespace

// Replaces the whole table. The format version and the state of the code chunk must be set before
// the call, since they decide the entry layout and whether events get code. On failure the table
// is empty and the former objects are gone as well.
bool OBJT_Load(uint8_t* image, size_t imageSize, size_t data, uint32_t size, std::string* error)
{
    Objects_Free();
    ObjectReader r{DataImage{image, imageSize}, error};
    uint32_t n;
    if (size < 4 || !r.U32(data, &n, "count missing")) return r.Fail(data, "count missing");
    if (n > (size - 4) / 4) return r.Fail(data, "count exceeds the chunk");
    const bool hasCode = Code_GetChunk().present;
    const uint32_t version = g_GameData.formatVersion;
    s_objectDefs.objectCount = static_cast<int32_t>(n);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t entry = ReadLE32(image + data + 4 + 4 * size_t(i));
        // A zero offset marks an index without an object. It leaves a gap, and the following
        // objects keep their numbers.
        if (entry == 0) continue;
        auto* d = new CObjectDef(static_cast<int32_t>(i));
        if (!LoadEntry(r, d, entry, version, hasCode)) {
            // This definition is not in the table yet, so Objects_Free would miss it; the ones
            // inserted earlier are freed there.
            delete d;
            Objects_Free();
            return false;
        }
        ObjectTable_Insert(d);
    }
    // Runs after the loop because a parent may have a higher index than its child and could not be
    // looked up while loading.
    Object_LinkParents();
    AddHiddenObject(static_cast<int32_t>(n));
    return true;
}

// ---- parents and inheritance ---------------------------------------------------------

namespace {

// Whether linking d under p would close a loop: p's chain as linked so far
// reaches d. Linking checks every link, so the chains stay acyclic.
bool ClosesParentLoop(const CObjectDef* d, const CObjectDef* p)
{
    for (const CObjectDef* a = p; a; a = a->parent)
        if (a == d) return true;
    return false;
}

}  // namespace

void Object_LinkParents()
{
    // A damaged file may give parents that run in a loop; the object whose
    // link would close it is left without a parent (its index too, which the
    // inheritance walks follow), and the debug console says so.
    Objects_ForEach([](CObjectDef* d) {
        // An index outside 0 to 99999, or one without a definition, makes the object a root with a
        // null parent pointer; unlike in the loop case, parentIndex keeps its value.
        if (d->parentIndex < 0 || d->parentIndex > 99999) return;
        CObjectDef* p = ObjectTable_Lookup(d->parentIndex);
        if (!p) return;
        if (ClosesParentLoop(d, p)) {
            DebugConsole->Output("Creating a cycle in the parent relation: %s is left without a parent.\n",
                                 d->name ? d->name : "<undefined>");
            d->parentIndex = -1;
            return;
        }
        d->parent = p;
        p->children.Insert(d->index, d);
    });
    const int64_t start = Timing_Microseconds();
    Objects_ForEach([](CObjectDef* d) { Object_InheritEvents(d); });
    // Needs inheritance finished for all objects, because an expansion does not replace a key that
    // is present. Say an object collides with 5, its parent handles 7, and 7 is a child of 5: the
    // inherited record for 7 must be in place first, or the one for 5 would take that key.
    Objects_ForEach([](CObjectDef* d) { Object_ResolveInheritance(d); });
    const int64_t elapsed = Timing_Microseconds() - start;
    OutputConsole->Output("Collision Event time(microsecs)=%ld\n", static_cast<long>(static_cast<int32_t>(elapsed)));
}

// Follows parent indexes through the table, so a missing or deleted parent ends the chain. An
// object is not its own ancestor, as the walk starts at its parent.
bool Object_HasAncestor(const CObjectDef* definition, int32_t index)
{
    if (!definition) return false;
    // The step bound keeps a damaged (cyclic) parent chain from looping.
    int32_t at = definition->parentIndex;
    for (int32_t steps = 0; steps <= s_objectDefs.entries; ++steps) {
        const CObjectDef* d = ObjectTable_Lookup(at);
        if (!d) return false;
        if (at == index) return true;
        at = d->parentIndex;
    }
    return false;
}

// Walks from the nearest ancestor outwards and adds only missing keys, so an object's own event
// wins over its parent's, and the parent's over a grandparent's. Because the whole chain is
// walked, the order in which objects are handled does not matter.
void Object_InheritEvents(CObjectDef* d)
{
    ++ObjectEventsGeneration;
    int32_t at = d->parentIndex;
    for (int32_t steps = 0; steps <= s_objectDefs.entries; ++steps) {
        CObjectDef* a = ObjectTable_Lookup(at);
        if (!a || a == d) return;
        int32_t cursor = -1;
        ObjectEventKey key;
        CObjectEvent* record;
        while (a->events.Iterate(&cursor, &key, &record))
            if (!d->events.Contains(key)) d->events.Insert(key, record);
        at = a->parentIndex;
    }
}

namespace {

// A collision entry the expansion added: the object's own record for a
// collision with an ancestor of the entry's target, filed again under the
// target. Own records are one per key, so a shared record marks a copy.
bool IsCollisionExpansion(const CObjectDef* d, ObjectEventKey key, const CObjectEvent* record)
{
    // The high half of a key is the event type and the low half the subtype; for type 4,
    // collision, the subtype is the other object's index.
    if ((key >> 32) != 4) return false;
    const CObjectDef* target = ObjectTable_Lookup(static_cast<int32_t>(key));
    if (!target) return false;
    int32_t steps = 0;
    // Suppose the object has record R for a collision with 5, also filed under 7, a child of 5.
    // Key 7 finds R again at ancestor 5 and is a copy; key 5 finds no such ancestor and is the
    // original.
    for (const CObjectDef* a = target->parent; a && steps <= s_objectDefs.entries; a = a->parent, ++steps) {
        const ObjectEventMap::Entry* e = d->events.Find(MakeObjectEventKey(4, a->index));
        if (e && e->value == record) return true;
    }
    return false;
}

}  // namespace

// Takes the map back to the object's own events. It must run while the parent pointers still
// describe the tree the entries were made for, since IsCollisionExpansion climbs them.
void Object_RemoveInheritedEvents(CObjectDef* d)
{
    std::vector<ObjectEventKey> drop;
    int32_t cursor = -1;
    ObjectEventKey key;
    CObjectEvent* record;
    while (d->events.Iterate(&cursor, &key, &record))
        if (!record || record->ownerIndex != d->index || IsCollisionExpansion(d, key, record)) drop.push_back(key);
    // Removal waits until the walk is over, so the map does not change under the cursor, nor lose
    // entries that the expansion test looks up.
    for (ObjectEventKey k : drop) d->events.Remove(k);
    ++ObjectEventsGeneration;
    // Without this, Resolve would return at once and the expansions just dropped would not be
    // rebuilt.
    d->flags &= ~kObjectFlagInheritanceResolved;
}

namespace {

struct NotedCollision {
    CObjectEvent* record;
    CObjectDef* target;
};
// Shared by the Resolve calls to keep its memory; each call cuts it back to the size it found.
std::vector<NotedCollision> s_objectScratch;

void AddCollisionWithChildren(CObjectDef* d, CObjectEvent* record, CObjectDef* t, int32_t depth)
{
    if (depth > 100000) return;
    int32_t cursor = -1;
    int32_t childIndex;
    CObjectDef* child;
    while (t->children.Iterate(&cursor, &childIndex, &child)) {
        const ObjectEventKey key = MakeObjectEventKey(4, childIndex);
        // A present key also ends the descent into that child's branch. Nothing is lost: a
        // collision noted for a child with children of its own is expanded by itself in Resolve.
        if (d->events.Contains(key)) continue;
        d->events.Insert(key, record);
        AddCollisionWithChildren(d, record, child, depth + 1);
    }
}

void Resolve(CObjectDef* d, int32_t depth)
{
    if (d->flags & kObjectFlagInheritanceResolved) return;
    // Set first: a cyclic parent chain must not recurse forever.
    d->flags |= kObjectFlagInheritanceResolved;
    // The parent goes first, so that its expanded collisions are complete when they are copied at
    // the end.
    if (d->parent && depth < 100000) Resolve(d->parent, depth + 1);

    const size_t base = s_objectScratch.size();
    if (s_objectScratch.capacity() < 256) s_objectScratch.reserve(256);
    int32_t cursor = -1;
    ObjectEventKey key;
    CObjectEvent* record;
    while (d->events.Iterate(&cursor, &key, &record)) {
        if ((key >> 32) != 4) continue;
        CObjectDef* t = ObjectTable_Lookup(static_cast<int32_t>(key));
        if (t && t->children.Count() > 0) s_objectScratch.push_back({record, t});
    }
    // Expands from the noted list because AddCollisionWithChildren inserts into the very map the
    // loop above was walking.
    for (size_t i = base; i < s_objectScratch.size(); ++i)
        AddCollisionWithChildren(d, s_objectScratch[i].record, s_objectScratch[i].target, 0);
    s_objectScratch.resize(base);

    // Takes over the parent's collisions, expansions included, for targets that exist; keys the
    // object already has keep their record.
    if (CObjectDef* p = d->parent) {
        cursor = -1;
        while (p->events.Iterate(&cursor, &key, &record)) {
            if ((key >> 32) != 4 || !Object_Exists(static_cast<int32_t>(key))) continue;
            if (!d->events.Contains(key)) d->events.Insert(key, record);
        }
    }
}

}  // namespace

void Object_ResolveInheritance(CObjectDef* d)
{
    Resolve(d, 0);
    ++ObjectEventsGeneration;
}

// Marks the object and its branch. An object with either flag ends the walk, so its children are
// not visited.
void Object_MarkKeptInTree(CObjectDef* d)
{
    if (!d || (d->flags & (kObjectFlagCollides | kObjectFlagKeptInTree))) return;
    d->flags |= kObjectFlagKeptInTree;
    int32_t cursor = -1;
    CObjectDef* child;
    while (d->children.Iterate(&cursor, nullptr, &child)) Object_MarkKeptInTree(child);
}

// ---- instance lists -----------------------------------------------------------------------
namespace {

// Shorter lists are walked: the map would cost more than it saves.
constexpr int32_t kMappedLength = 32;

void MapNode(ObjectInstanceList& list, ObjectInstanceNode* n)
{
    // The map holds an instance's first node only; further nodes are just counted in repeats. This
    // relies on nodes being mapped in list order.
    if (list.nodes->Contains(n->element)) ++list.repeats;
    else list.nodes->Insert(n->element, n);
}

void Append(ObjectInstanceList& list, CInstance* instance)
{
    ObjectInstanceNode* n = NewNode(list);
    *n = ObjectInstanceNode{nullptr, instance, list.last};
    if (list.last) list.last->next = n;
    else list.first = n;
    list.last = n;
    ++list.count;
    if (list.nodes) {
        // The map is built when the 32nd node is added and is kept if the list shrinks later,
        // until FreeList drops it.
        MapNode(list, n);
    } else if (list.count >= kMappedLength) {
        list.nodes = new ObjectInstanceNodeMap(2 * kMappedLength);
        for (ObjectInstanceNode* m = list.first; m; m = m->next) MapNode(list, m);
    }
}

// The instance's first node, or null.
ObjectInstanceNode* FirstNode(const ObjectInstanceList& list, const CInstance* instance)
{
    if (list.nodes) {
        const ObjectInstanceNodeMap::Entry* e = list.nodes->Find(instance);
        return e ? e->value : nullptr;
    }
    ObjectInstanceNode* n = list.first;
    while (n && n->element != instance) n = n->next;
    return n;
}

// Removes one occurrence, the first, and does nothing for an instance that is not listed. In a
// mapped list A, B, A, removing A moves the map to the third node and lowers repeats from 1 to 0.
void Unlink(ObjectInstanceList& list, CInstance* instance)
{
    ObjectInstanceNode* n = FirstNode(list, instance);
    if (!n) return;
    if (list.nodes) {
        // The instance's next node, when it is listed again, becomes its first.
        ObjectInstanceNode* again = nullptr;
        if (list.repeats > 0)
            for (again = n->next; again && again->element != instance;) again = again->next;
        if (again) {
            list.nodes->Find(instance)->value = again;
            --list.repeats;
        } else {
            list.nodes->Remove(instance);
        }
    }
    if (n->previous) n->previous->next = n->next;
    else list.first = n->next;
    if (n->next) n->next->previous = n->previous;
    else list.last = n->previous;
    FreeNode(list, n);
    --list.count;
}

}  // namespace

// Files the instance under its own object and under each object up the chain. With 9 a child of 7
// and 7 a child of 5, an instance of 9 joins the descendant lists of 9, 7 and 5, but the own list
// of 9 alone.
void Object_AddInstance(CObjectDef* d, CInstance* instance)
{
    if (!d) return;
    Append(d->ownInstances, instance);
    int32_t steps = 0;
    for (CObjectDef* a = d; a && steps <= s_objectDefs.entries; a = a->parent, ++steps) Append(a->descendantInstances, instance);
}

// Climbs the chain as it is now, so it undoes Object_AddInstance only if the lists follow every
// change of parent; MoveDescendantInstances sees to that.
void Object_RemoveInstance(CObjectDef* d, CInstance* instance)
{
    if (!d) return;
    Unlink(d->ownInstances, instance);
    int32_t steps = 0;
    for (CObjectDef* a = d; a && steps <= s_objectDefs.entries; a = a->parent, ++steps) Unlink(a->descendantInstances, instance);
}

namespace {

// Every instance of the object and its descendants leaves the lists of the
// object's current ancestors and joins those of the new parent's chain.
void MoveDescendantInstances(CObjectDef* d, CObjectDef* newParent)
{
    for (ObjectInstanceNode* n = d->descendantInstances.first; n; n = n->next) {
        int32_t steps = 0;
        for (CObjectDef* a = d->parent; a && steps <= s_objectDefs.entries; a = a->parent, ++steps)
            Unlink(a->descendantInstances, n->element);
        steps = 0;
        for (CObjectDef* a = newParent; a && steps <= s_objectDefs.entries; a = a->parent, ++steps)
            Append(a->descendantInstances, n->element);
    }
}

}  // namespace

// A negative parent makes the object a root. All refusals come before the first change, so they
// leave the tree as it was. If 7 is a child of 5, giving 5 the parent 7 is refused as a cycle.
ObjectParentChange Object_SetParent(int32_t index, int32_t parent)
{
    CObjectDef* d = ObjectTable_Lookup(index);
    if (!d) return ObjectParentChange::Unchanged;
    if (index == parent) return ObjectParentChange::SelfParent;
    CObjectDef* p = nullptr;
    if (parent >= 0) {
        p = ObjectTable_Lookup(parent);
        if (!p) return ObjectParentChange::MissingParent;
        if (Object_HasAncestor(p, index)) return ObjectParentChange::Cycle;
    }
    // Inherited entries and collision expansions are recognised against the
    // old tree, so every map is stripped before the tree changes. Objects
    // outside the moved branch may hold expansions for it (a collision with
    // the old parent covered the branch), hence the whole table.
    Objects_ForEach([](CObjectDef* o) { Object_RemoveInheritedEvents(o); });
    // Must come before the parent pointer changes, because it climbs the old chain through it to
    // unlink the instances.
    MoveDescendantInstances(d, p);
    if (d->parent) d->parent->children.Remove(d->index);
    d->parent = p;
    d->parentIndex = p ? parent : -1;
    if (p) p->children.Insert(index, d);
    // The same order as in Object_LinkParents: all objects inherit first, then collisions are
    // expanded, and the lists are built from the finished maps.
    Objects_ForEach([](CObjectDef* o) { Object_InheritEvents(o); });
    Objects_ForEach([](CObjectDef* o) { Object_ResolveInheritance(o); });
    Object_BuildEventLists();
    // An object that collides only now has instances the instance tree and
    // the collision list left out; queue them (deferred, so a pass walking
    // the lists is not disturbed).
    Objects_ForEach([](CObjectDef* o) {
        for (ObjectInstanceNode* n = o->ownInstances.first; n; n = n->next) InstanceTree_QueueUpdate(n->element);
    });
    return ObjectParentChange::Changed;
}

// Drops only the lists' nodes; the instances themselves still exist and keep their object
// pointers.
void ObjectInstanceLists_Clear()
{
    Objects_ForEach([](CObjectDef* d) {
        FreeList(d->ownInstances);
        FreeList(d->descendantInstances);
    });
}

// ---- event lists -----------------------------------------------------------------------------
namespace {

struct EventList {
    int32_t* items = nullptr;
    int32_t capacity = 0;
};
// The arrays keep their memory between rebuilds; s_counts says how much of each is valid.
EventList s_lists[kEventListTypes][kEventListSubtypes];
int32_t s_counts[kEventListTypes][kEventListSubtypes];

// The highest subtype with a list for each type; -1 for none. The keyboard,
// key-press and key-release lists run to 255, the last key code the input
// passes raise, so the modifier and punctuation keys (160-222) reach objects.
constexpr int32_t kLastSubtype[kEventListTypes] = {0, 0, 12, 16, -1, 255, 128, 128, 77, 255, 255, -1, -1, 128, 0};

void AppendIndex(int32_t type, int32_t subtype, int32_t index)
{
    EventList& l = s_lists[type][subtype];
    int32_t& count = s_counts[type][subtype];
    if (count >= l.capacity) {
        l.capacity += 5;
        l.items = static_cast<int32_t*>(KV_REALLOC(l.items, sizeof(int32_t) * size_t(l.capacity)));
    }
    l.items[count++] = index;
}

// Pairs are stored in the order given but sought lowest index first. That works because the caller
// goes up through i: if 2 and 5 both name each other, (2, 5) is stored first and (5, 2) then finds
// it.
void AddPair(int32_t i, int32_t j, CObjectDef* a, CObjectDef* b)
{
    const int32_t lo = i < j ? i : j, hi = i < j ? j : i;
    PhysicsCollisionPairList& p = PhysicsCollisionPairs;
    for (int32_t k = 0; k < p.count; ++k)
        if (p.items[k].objectA == lo && p.items[k].objectB == hi) return;
    if (p.count >= p.capacity) {
        p.capacity = p.count + 5;
        p.items = static_cast<PhysicsCollisionPair*>(KV_REALLOC(p.items, sizeof(PhysicsCollisionPair) * size_t(p.capacity)));
    }
    p.items[p.count++] = PhysicsCollisionPair{i, j, a, b, 1};
}

}  // namespace

// Rebuilds from the maps as they stand, so it belongs after inheritance has been resolved. Lists
// come out in ascending object index. Type 4 has no list here; collisions go into the flags and
// the pair list instead.
void Object_BuildEventLists()
{
    const int32_t count = s_objectDefs.objectCount;
    for (int32_t type = 0; type < kEventListTypes; ++type) {
        for (int32_t sub = 0; sub < kEventListSubtypes; ++sub) s_counts[type][sub] = 0;
        for (int32_t sub = 0; sub <= kLastSubtype[type]; ++sub)
            for (int32_t i = 0; i < count; ++i)
                if (const CObjectDef* d = ObjectTable_Lookup(i); d && d->HasEvent(type, sub)) AppendIndex(type, sub, i);
    }
    for (int32_t i = 0; i < count; ++i)
        if (CObjectDef* d = ObjectTable_Lookup(i)) d->hasDrawEvent = d->HasEvent(kEventDraw, 0);

    PhysicsCollisionPairs.count = 0;
    // Pairs are wanted if the game option is set or a single object uses physics; otherwise the
    // pair list stays empty.
    bool physics = (g_GameData.optionFlags >> 57) & 1;
    Objects_ForEach([&physics](CObjectDef* d) { physics = physics || d->usesPhysics; });
    for (int32_t i = 0; i < count; ++i) {
        CObjectDef* a = ObjectTable_Lookup(i);
        if (!a) continue;
        for (int32_t j = 0; j < count; ++j) {
            CObjectDef* b = ObjectTable_Lookup(j);
            // One side having the event is enough: if only 2 handles a collision with 5, both
            // objects are flagged as colliding and one pair is added.
            if (!b || !a->HasEvent(4, j)) continue;
            a->flags |= kObjectFlagCollides;
            b->flags |= kObjectFlagCollides;
            if (physics) AddPair(i, j, a, b);
        }
    }
}

// The array stays owned by the list: a rebuild may move it and EventObjectLists_Free releases it,
// so callers should not keep the pointer. It can be null for a valid event that has had no
// objects; the count is then 0.
const int32_t* EventObjectList_Items(int32_t type, int32_t subtype, int32_t* count)
{
    if (type < 0 || type >= kEventListTypes || subtype < 0 || subtype >= kEventListSubtypes) {
        *count = 0;
        return nullptr;
    }
    *count = s_counts[type][subtype];
    return s_lists[type][subtype].items;
}

// Leaves empty lists that grow again on the next rebuild. The counts are cleared along with the
// arrays, or EventObjectList_Items would report entries behind a null pointer.
void EventObjectLists_Free()
{
    for (auto& row : s_lists)
        for (EventList& l : row) {
            KV_FREE(l.items);
            l = EventList{};
        }
    for (auto& row : s_counts)
        for (int32_t& c : row) c = 0;
    KV_FREE(PhysicsCollisionPairs.items);
    PhysicsCollisionPairs = PhysicsCollisionPairList{};
}
