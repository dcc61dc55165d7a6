/*
 * Builds, copies, re-types and tears down live instances, and keeps the hash that finds them by
 * id. Setting or changing an object copies the definition's mask, solidity, visibility,
 * persistence and sprite into the instance, then marks its box dirty and queues a tree update.
 * Teardown goes through Detach, which takes the instance out of queues, physics, tree and object
 * lists before its memory goes. The hash holds plain pointers and is filled by
 * InstanceIdHash_Insert, not by the constructor.
 */
#include "game/instance.h"

#include <cstddef>

#include "core/gc_collect.h"
#include "core/gc_generations.h"
#include "core/object_container.h"
#include "game/code_tables.h"
#include "game/frame_step.h"
#include "game/header_flags.h"
#include "game/instance_access.h"
#include "game/instance_motion.h"
#include "game/instance_pass_notes.h"
#include "game/instance_tree.h"
#include "game/object_definitions.h"
#include "game/run_state.h"
#include "objmodel/char_tables.h"
#include "physics/physics_world.h"
#include "objmodel/standard_setup.h"
#include "vm/builtin_variables.h"
#include "vm/variable_names.h"

// The constructor copies the current value into creationStamp, so an instance records the pass it
// was made in.
uint64_t EventPassCounter = 0;
InstanceSpriteServices g_InstanceSpriteServices;

bool Sprite_Exists(int32_t sprite)
{
    return sprite >= 0 && g_InstanceSpriteServices.exists && g_InstanceSpriteServices.exists(sprite);
}

int32_t Sprite_FrameCount(int32_t sprite)
{
    // Zero stands for a missing sprite and for an absent service alike, so callers cannot tell the
    // two apart.
    if (!Sprite_Exists(sprite) || !g_InstanceSpriteServices.frameCount) return 0;
    return g_InstanceSpriteServices.frameCount(sprite);
}

namespace {

QvObjectBase* s_prototype = nullptr;

// Both neighbours are the link itself, the circular-list form of being on no list.
void SelfLink(InstanceLink& link) { link = InstanceLink{&link, &link, nullptr}; }

// Script code that treats the instance as a struct reaches the built-in
// variables as accessor properties.
void AddBuiltinAccessors(CInstance* instance)
{
    for (int32_t row = 0; row < BuiltinVariableCount; ++row) {
        const BuiltinVariable& v = BuiltinVariables[row];
        // Global built-ins belong to no single instance, so they get no accessor here; unnamed
        // rows are skipped too.
        if (!v.name || IsGlobalBuiltinVariableName(v.name)) continue;
        QvObjectBase* accessor = CreateAccessorObject(v.getter, v.setter);
        if (!instance->IsExtensible()) continue;
        const int32_t id = FindOrAddInstanceVariable(instance, v.name);
        if (id < 0) continue;
        RValue* slot = instance->GetOrAddSlot(id);
        // The slot may already hold a value, which must be released before the kind and pointer
        // are overwritten.
        ReleaseValue(slot);
        slot->kind = VALUE_ACCESSOR;
        slot->obj = accessor;
        // The slot is written directly, so the collector has to be told of the new reference from
        // instance to accessor.
        GC_RecordReference(instance, accessor);
    }
}

}  // namespace

QvObjectBase* Instance_Prototype()
{
    // Made only while the object model's root container exists to keep it.
    if (!s_prototype && RootObjectContainer) {
        QvObjectBase* probe = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
        QvObjectBase::SetupNativeClass(probe, &s_prototype, nullptr, "[[Instance]]", nullptr, 0);
        probe->prototype = nullptr;
    }
    return s_prototype;
}

// Only the pointer is dropped, nothing is freed; a later request then builds a new prototype
// instead of returning the old one.
void Instance_ForgetPrototype() { s_prototype = nullptr; }

// ---- layout ---------------------------------------------------------------------------------
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
namespace {

constexpr std::size_t kLine = 64;
// The line of a field's first and last byte within an instance.
constexpr std::size_t FirstLine(std::size_t at) { return at / kLine; }
constexpr std::size_t LastLine(std::size_t at, std::size_t size) { return (at + size - 1) / kLine; }

// Expands to two arguments, the field's first and last line, which fill the last two parameters of
// InLine.
#define KV_INSTANCE_FIELD_LINE(field) \
    FirstLine(offsetof(CInstance, field)), LastLine(offsetof(CInstance, field), sizeof(CInstance::field))

// The frame's line: what the room-list walk, the event walk, its dispatch
// and the event's position code read of every instance.
constexpr std::size_t kFrameLine = FirstLine(offsetof(CInstance, roomNext));
// The move pass's line, after it.
constexpr std::size_t kMoveLine = kFrameLine + 1;

// A field that straddles a boundary has different first and last lines and so fails for either
// one.
constexpr bool InLine(std::size_t line, std::size_t first, std::size_t last) { return first == line && last == line; }

}  // namespace

// Offsets tell real cache lines only if each block starts on a line boundary.
static_assert(kInstanceAlignment % kLine == 0);
// 192 = 3 * 64, so the frame's line is number 3 counting from 0. The prefetch helper uses the
// constant, so it must move with roomNext.
static_assert(kInstanceFrameLineAt == kFrameLine * kLine);
// The kind tag, which no per-frame path reads, is in the line before.
static_assert(FirstLine(offsetof(CInstance, kindTag)) + 1 == kFrameLine);
static_assert(InLine(kFrameLine, KV_INSTANCE_FIELD_LINE(roomNext)));
static_assert(InLine(kFrameLine, KV_INSTANCE_FIELD_LINE(object)));
static_assert(InLine(kFrameLine, KV_INSTANCE_FIELD_LINE(skeleton)));
static_assert(InLine(kFrameLine, KV_INSTANCE_FIELD_LINE(creationStamp)));
static_assert(InLine(kFrameLine, KV_INSTANCE_FIELD_LINE(flags)));
static_assert(InLine(kFrameLine, KV_INSTANCE_FIELD_LINE(i_spriteindex)));
static_assert(InLine(kFrameLine, KV_INSTANCE_FIELD_LINE(i_x)));
static_assert(InLine(kFrameLine, KV_INSTANCE_FIELD_LINE(i_y)));
static_assert(InLine(kFrameLine, KV_INSTANCE_FIELD_LINE(i_xprevious)));
static_assert(InLine(kFrameLine, KV_INSTANCE_FIELD_LINE(i_yprevious)));
static_assert(InLine(kFrameLine, KV_INSTANCE_FIELD_LINE(i_imageindex)));
static_assert(InLine(kFrameLine, KV_INSTANCE_FIELD_LINE(i_imagespeed)));
static_assert(InLine(kMoveLine, KV_INSTANCE_FIELD_LINE(pathTimeline)));
static_assert(InLine(kMoveLine, KV_INSTANCE_FIELD_LINE(i_friction)));
static_assert(InLine(kMoveLine, KV_INSTANCE_FIELD_LINE(i_gravity)));
static_assert(InLine(kMoveLine, KV_INSTANCE_FIELD_LINE(i_hspeed)));
static_assert(InLine(kMoveLine, KV_INSTANCE_FIELD_LINE(i_vspeed)));
#undef KV_INSTANCE_FIELD_LINE
#pragma GCC diagnostic pop

// ---- construction and destruction ----------------------------------------------------------

CInstance::CInstance(float x, float y, int32_t id, int32_t objectIndex, bool link)
    : QvObjectBase(VARI_InstanceCount(), VALUE_UNSET)
{
    Register();
    creationStamp = EventPassCounter;
    // The links have no default values, and Instance_SetObject below may queue a tree update, so
    // they are set up before it.
    SelfLink(collisionLink);
    SelfLink(treeUpdateLink);
    SelfLink(withLink);
    // i_timer has no default initialiser either; without this loop the alarms would start with
    // garbage.
    for (int32_t& t : i_timer) t = -1;
    Instance_SetObject(objectIndex, link);
    i_id = id;
    // Written straight to the fields: when a definition was found, Instance_SetObject has already
    // marked the box dirty and queued the tree update.
    i_x = i_xstart = i_xprevious = x;
    i_y = i_ystart = i_yprevious = y;
    if (InfoFlag15) AddBuiltinAccessors(this);
    kindTag = OBJECT_KIND_INSTANCE;
    prototype = Instance_Prototype();
    LiveInstanceListsDirty[0] = LiveInstanceListsDirty[1] = 1;
}

CInstance::~CInstance()
{
    Detach();
    delete pathTimeline;
    pathTimeline = nullptr;
    // Not deleted here: the sequence instance is a collected object that Mark reports, so its
    // lifetime is the collector's affair.
    sequenceInstance = nullptr;
    // The base destructor returns the table slot.
}

void CInstance::Detach()
{
    ForgetPendingInstance(this);
    Physics_ReleaseInstance(this);
    InstanceTree_Remove(this);
    // A queued change leaves the instance listed under the previous object while object already
    // names the new one, so both are tried. Nulling the pointers afterwards makes a second Detach
    // skip these calls.
    if (object) Object_RemoveInstance(object, this);
    if (previousObject) Object_RemoveInstance(previousObject, this);
    object = nullptr;
    previousObject = nullptr;
    Instance_DeleteSkeleton();
    InstanceTree_Remove(this);
}

bool CInstance::Mark(uint32_t* bitmap, int32_t bitCount)
{
    if (!QvObjectBase::Mark(bitmap, bitCount)) return false;
    // Without this, a sequence instance reachable only through this field could be collected while
    // still in use.
    if (sequenceInstance) GCMarkObject(sequenceInstance, false);
    return true;
}

void CInstance::Free(bool keep)
{
    FreeMembers(keep, nullptr);
    // The object is gone after this line, so neither this method nor its caller may touch it
    // again.
    delete this;
}

void CInstance::FreeDeferred(bool keep, GCFreeContext* context)
{
    FreeMembers(keep, context);
    delete this;
}

void CInstance::ClearWeakRefs()
{
    Detach();
    QvObjectBase::ClearWeakRefs();
}

// ---- object -----------------------------------------------------------------------------

void CInstance::Instance_SetObject(int32_t objectIndex, bool link)
{
    if (object) {
        Object_RemoveInstance(object, this);
        object = nullptr;
    }
    // Index -1 is stored as 0, but the lookup still receives -1; object, not i_objindex, tells
    // whether a definition was found.
    i_objindex = objectIndex == -1 ? 0 : objectIndex;
    CObjectDef* d = ObjectTable_Lookup(objectIndex);
    if (!d) return;
    object = d;
    // With link false the instance knows its object but is not in that object's instance list.
    if (link) Object_AddInstance(d, this);
    i_maskindex = d->maskIndex;
    depth = static_cast<float>(d->depth);
    if (d->flags & kObjectFlagSolid) {
        flags |= kInstSolid | kInstBoxDirty;
        InstanceTree_QueueUpdate(this);
    } else {
        flags &= ~kInstSolid;
        if (!InstanceTreeAllObjects && (d->flags & (kObjectFlagCollides | kObjectFlagKeptInTree)) == 0)
            InstanceTree_Remove(this);
    }
    flags = (d->flags & kObjectFlagVisible) ? (flags | kInstVisible) : (flags & ~kInstVisible);
    flags = (d->flags & kObjectFlagPersistent) ? (flags | kInstPersistent) : (flags & ~kInstPersistent);
    Instance_SetSpriteIndex(d->spriteIndex);
    // The mask was assigned directly, not through its setter, so the box is marked here whatever
    // the sprite setter did.
    flags |= kInstBoxDirty;
    InstanceTree_QueueUpdate(this);
}

// Takes on the new definition's properties at once but leaves the object lists alone; the queue
// entry and flag let the frame step move the instance between them later.
void CInstance::Instance_ChangeObject(int32_t objectIndex)
{
    InstanceQueue_AppendUnique(&ObjectChangeQueue, this);
    flags |= kInstObjectChangeQueued;
    // Only the first change records the old object: going from A to B to C before the queue is
    // applied keeps A, whose list still holds the instance.
    if (!previousObject) previousObject = object;
    i_objindex = objectIndex;
    object = ObjectTable_Lookup(objectIndex);
    // With no definition the change stays queued and object is null, while mask, sprite and depth
    // keep their old values.
    if (!object) return;
    i_maskindex = object->maskIndex;
    if (!GameVersion2Flag) depth = static_cast<float>(object->depth);
    if (object->flags & kObjectFlagSolid) {
        flags |= kInstSolid | kInstBoxDirty;
        InstanceTree_QueueUpdate(this);
    } else {
        flags &= ~kInstSolid;
        if (!InstanceTreeAllObjects && (object->flags & (kObjectFlagCollides | kObjectFlagKeptInTree)) == 0)
            InstanceTree_Remove(this);
    }
    flags = (object->flags & kObjectFlagVisible) ? (flags | kInstVisible) : (flags & ~kInstVisible);
    flags = (object->flags & kObjectFlagPersistent) ? (flags | kInstPersistent) : (flags & ~kInstPersistent);
    Instance_SetSpriteIndex(object->spriteIndex);
    if (!GameVersion2Flag) InstanceQueue_AppendUnique(&DepthResortQueue, this);
    // The old fixture goes first, so a new object without physics ends with none and one with
    // physics does not get a second.
    Physics_ReleaseInstance(this);
    if (object->usesPhysics) Instance_CreatePhysicsFixture(g_RunState.currentRoom);
    flags |= kInstBoxDirty;
    InstanceTree_QueueUpdate(this);
}

void CInstance::Instance_CopyFrom(const CInstance* s, bool link)
{
    InstancePassNotes_All();
    // Must come before object is overwritten below, or the old object's list would keep this
    // instance.
    if (object) Object_RemoveInstance(object, this);
    seenFrameCount = -1.0f;
    // The copy takes the source's id as well, and the hash is not touched here; entering the copy
    // is left to the caller.
    i_id = s->i_id;
    i_spriteindex = s->i_spriteindex;
    sequenceHead = s->sequenceHead;
    sequenceHeadPrevious = s->sequenceHeadPrevious;
    headSpeedFactor = s->headSpeedFactor;
    i_imageindex = s->i_imageindex;
    i_imagespeed = s->i_imagespeed;
    i_imagescalex = s->i_imagescalex;
    i_imagescaley = s->i_imagescaley;
    i_imageangle = s->i_imageangle;
    i_imagealpha = s->i_imagealpha;
    i_imageblend = s->i_imageblend;
    i_maskindex = s->i_maskindex;
    depth = s->depth;
    i_x = s->i_x, i_y = s->i_y, i_xstart = s->i_xstart, i_ystart = s->i_ystart;
    i_xprevious = s->i_xprevious, i_yprevious = s->i_yprevious;
    i_direction = s->i_direction, i_speed = s->i_speed, i_friction = s->i_friction;
    i_gravitydir = s->i_gravitydir, i_gravity = s->i_gravity;
    i_hspeed = s->i_hspeed, i_vspeed = s->i_vspeed;
    // A dirty source box means the copied numbers are stale, so an update is queued; otherwise
    // they fit the copied geometry as they stand.
    if (s->flags & kInstBoxDirty) {
        flags |= kInstBoxDirty;
        InstanceTree_QueueUpdate(this);
    } else {
        flags &= ~kInstBoxDirty;
    }
    for (int k = 0; k < 4; ++k) i_bbox[k] = s->i_bbox[k];
    i_objindex = s->i_objindex;
    object = s->object;
    if (link && object) Object_AddInstance(object, this);
    for (int k = 0; k < 12; ++k) i_timer[k] = s->i_timer[k];
    if (s->members) {
        int32_t cursor = -1;
        int32_t id;
        RValue* v;
        while (s->members->Iterate(&cursor, &id, &v)) {
            RValue* mine = GetOrAddSlot(id);
            ContextStackScope owner(this);
            // The old value is released and the slot made undefined first, so that CopyValue never
            // meets a value already released.
            ReleaseValue(mine);
            mine->kind = VALUE_UNDEFINED;
            CopyValue(mine, v);
            mine->flags = v->flags;
        }
    }
    flags = s->flags;
    if (const PathTimelineState* p = s->pathTimeline) {
        // The whole block is copied by value, so the two instances never share path state.
        PathTimelineState* mine = PathTimeline();
        *mine = *p;
        Instance_SetPathPosition(this, mine->pathPosition);
        Instance_SetPathPositionPrevious(this, mine->pathPositionPrevious);
    }
    creationCode = s->creationCode;
    preCreateCode = s->preCreateCode;
    // The skeleton is owned, so copying the bare pointer would give it two owners.
    Instance_CopySkeletonFrom(s);
    layerId = s->layerId;
}

// Calling this allocates the block and notes motion, so code that only reads should test the
// pathTimeline field instead.
PathTimelineState* CInstance::PathTimeline()
{
    // Every write of a path index comes through here.
    InstancePassNotes_Motion();
    if (!pathTimeline) pathTimeline = new PathTimelineState();
    return pathTimeline;
}

void CInstance::Instance_CreatePhysicsFixture(CRoom* room) { Physics_CreateInstanceFixture(this, room); }

// ---- the id hash -------------------------------------------------------------------------
// 512 buckets (id AND 511), each a doubly linked list with new nodes at the tail.
namespace {

// Keeps its own copy of the id, so the bucket can still be found if the instance's i_id changes
// after insertion.
struct IdNode {
    IdNode* prev;
    IdNode* next;
    int32_t id;
    CInstance* instance;
};
IdNode* s_idHead[512];
IdNode* s_idTail[512];
int32_t s_idCount = 0;

// Ids 512 apart share a bucket: 100001 and 100513 both land in 161. The search starts at the
// oldest node, so the oldest of duplicate ids wins.
IdNode* FindIdNode(int32_t id)
{
    for (IdNode* n = s_idHead[id & 511]; n; n = n->next)
        if (n->id == id) return n;
    return nullptr;
}

// A node without a neighbour on one side is the head or tail there, so that end is updated
// instead. The instance itself is not freed.
void UnlinkIdNode(IdNode* n)
{
    const int32_t b = n->id & 511;
    if (n->prev) n->prev->next = n->next;
    else s_idHead[b] = n->next;
    if (n->next) n->next->prev = n->prev;
    else s_idTail[b] = n->prev;
    delete n;
    --s_idCount;
}

}  // namespace

// Does not check for duplicates: a second insert of one id adds a second node, and
// InstanceIdHash_Remove takes off one at a time. The id must be final beforehand, since later
// changes do not move the node.
void InstanceIdHash_Insert(CInstance* instance)
{
    const int32_t b = instance->i_id & 511;
    auto* n = new IdNode{s_idTail[b], nullptr, instance->i_id, instance};
    if (s_idTail[b]) s_idTail[b]->next = n;
    else s_idHead[b] = n;
    s_idTail[b] = n;
    ++s_idCount;
}

void InstanceIdHash_Remove(int32_t id)
{
    if (IdNode* n = FindIdNode(id)) UnlinkIdNode(n);
}

CInstance* InstanceIdHash_Find(int32_t id)
{
    IdNode* n = FindIdNode(id);
    return n ? n->instance : nullptr;
}

int32_t InstanceIdHash_Count() { return s_idCount; }

// Returns a snapshot, so the caller may change the hash while walking it, but pointers to
// instances deleted meanwhile go stale.
std::vector<CInstance*> InstanceIdHash_InBucketOrder()
{
    std::vector<CInstance*> out;
    out.reserve(static_cast<size_t>(s_idCount));
    for (int32_t b = 0; b < 512; ++b)
        for (IdNode* n = s_idHead[b]; n; n = n->next) out.push_back(n->instance);
    return out;
}

void Instances_FreeAll()
{
    for (int32_t b = 0; b < 512; ++b) {
        // Reads the head afresh each round and unlinks before deleting, so the walk never follows
        // a freed node and the destructor runs with the entry already gone.
        while (IdNode* n = s_idHead[b]) {
            CInstance* instance = n->instance;
            UnlinkIdNode(n);
            delete instance;
        }
    }
}
