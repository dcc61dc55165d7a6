#include "core/object_base.h"

#include <atomic>
#include <cstring>
#include <new>
#include <typeinfo>

#include "core/block_pools.h"
#include "core/call_locals.h"
#include "core/gc_generations.h"
#include "core/gc_settings.h"
#include "core/gc_thread.h"
#include "core/instance_services.h"
#include "core/memory_manager.h"
#include "core/object_container.h"
#include "core/object_table.h"
#include "core/script_ref.h"
#include "core/script_services.h"
#include "core/text_buffer.h"
#include "core/weak_ref.h"
#include "platform/sanitizer.h"

ObjectFreePool ObjectFreePools[kObjectKindTagCount];
ObjectModelServices g_ObjectModelServices;
const char kLocalsClassName[] = "Locals";

bool IsLocalsClassName(const char* className) {
    return className == kLocalsClassName ||
           (className != nullptr && className[0] == 'L' && std::strcmp(className, kLocalsClassName) == 0);
}

namespace {

void FreePattern(QvObjectBase* o)
{
    if (o->pattern != nullptr && g_ObjectModelServices.freePattern != nullptr)
        g_ObjectModelServices.freePattern(o->pattern, o->patternData);
    o->pattern = nullptr;
    o->patternData = nullptr;
}

}  // namespace

namespace {

// A member just made by a lookup: the default kind, payload 0, all attributes.
RValue* NewMemberBlock(int32_t kind) {
    RValue* block = RValueBlock_Alloc();
    block->i64 = 0;
    block->flags = kAllPropertyFlags;
    block->kind = uint32_t(kind);
    return block;
}

void SetUndefined(RValue* v) {
    v->i64 = 0;
    v->kind = VALUE_UNDEFINED;
}

// Fills n slots with the given kind and payload 0.
void InitSlots(RValue* slots, int32_t n, int32_t kind) {
    for (int32_t i = 0; i < n; ++i) {
        slots[i].i64 = 0;
        slots[i].flags = 0;
        slots[i].kind = uint32_t(kind);
    }
}

bool IsDeferredKind(const RValue& v) {
    const uint32_t k = v.Kind();
    return k == VALUE_STRING || k == VALUE_ARRAY;
}

// With a context (the collector thread), string and array slots are left for
// the main thread, and so is the slot array that holds them: the object
// forgets it either way, so a reuse of the object never sees it.
void ReleaseAndFreeSlots(QvObjectBase* o, GCFreeContext* context) {
    // A member-map object (a call's Locals) has no slot array: no free call.
    if (o->slots == nullptr) {
        o->slotCount = 0;
        o->slotCapacity = 0;
        return;
    }
    bool deferred = false;
    for (int32_t i = 0; i < o->slotCount && o->slots != nullptr; ++i) {
        RValue* v = &o->slots[i];
        if (context != nullptr && IsDeferredKind(*v)) {
            context->DeferRelease(v, 0);
            deferred = true;
            continue;
        }
        ReleaseValue(v);
        SetUndefined(v);
    }
    if (deferred) {
        context->DeferBuffer(o->slots);
    } else {
        KV_FREE(o->slots);
    }
    o->slots = nullptr;
    o->slotCount = 0;
    o->slotCapacity = 0;
}

int32_t StructTextStamp = 0;

// Emptied member maps waiting on pooled objects. Written by the main thread
// only (the collector thread counts its own in its free context, added at
// the completion of its pass), read by both; the bound keeps a burst of
// dead structs from holding a map each for ever.
std::atomic<int32_t> KeptMemberMaps{0};

// keptAtPassStart: the count as the collector thread's pass read it once
// (the main thread changes it meanwhile, and a line read for every struct
// would move between the cores with each of its changes); -1 outside a pass.
[[gnu::always_inline]] inline bool ReserveKeptMemberMap(GCFreeContext* context, int32_t keptAtPassStart) {
    const int32_t kept = keptAtPassStart >= 0 ? keptAtPassStart : KeptMemberMaps.load(std::memory_order_relaxed);
    if (context != nullptr) {
        if (kept + context->keptMemberMaps >= kKeptMemberMapLimit) return false;
        context->keptMemberMaps += 1;
        return true;
    }
    if (kept >= kKeptMemberMapLimit) return false;
    KeptMemberMaps.store(kept + 1, std::memory_order_relaxed);
    return true;
}

// A pooled object taken for reuse: its kept map is in use again.
void TakeKeptMemberMap(const QvObjectBase* o) {
    if (o->members == nullptr) return;
    const int32_t kept = KeptMemberMaps.load(std::memory_order_relaxed);
    if (kept > 0) KeptMemberMaps.store(kept - 1, std::memory_order_relaxed);
}

// Releases every member value of the map and returns its block (main thread).
void ReleaseMemberBlocks(PropertyMap* members) {
    int32_t cursor = -1;
    int32_t id;
    RValue* v;
    while (members->Iterate(&cursor, &id, &v)) {
        ReleaseValue(v);
        SetUndefined(v);
        RValueBlock_Free(v, nullptr);
    }
}

}  // namespace

LocalsFreeList LocalsFree;

void MemberMaps_AddKept(int32_t n) {
    if (n != 0) KeptMemberMaps.store(KeptMemberMaps.load(std::memory_order_relaxed) + n, std::memory_order_relaxed);
}

int32_t MemberMaps_KeptCount() { return KeptMemberMaps.load(std::memory_order_relaxed); }

// ---- construction and destruction ------------------------------------------

QvObjectBase::QvObjectBase(int32_t slotCount_, int32_t defaultMemberKind_)
    : slotCount(slotCount_), slotCapacity(slotCount_), creationFrame(MarkFrame),
      defaultMemberKind(defaultMemberKind_) {
    // The member pool is constant-initialised and starts empty, so the reset
    // that the first construction would do has nothing to do.
}

QvObjectBase::~QvObjectBase() {
    // A destroyed object must not stay reachable through the table or through
    // the weak references that point at it.
    Unregister();
    if (weakRefs != nullptr) ClearWeakRefs();
    // A pooled object deleted while it waits keeps no map any more.
    if ((flags & kObjectFlagKeptMap) != 0) TakeKeptMemberMap(this);
    // What follows writes no field it finds cleared: the idle deletion's
    // objects were last written by the collector thread, and a line only
    // read is not taken back from that core for writing.
    if (members != nullptr) {
        // A pooled object's map was emptied when it died: nothing to walk.
        if (members->Count() != 0) ReleaseMemberBlocks(members);
        members->~PropertyMap();  // the field itself goes with the object
    }
    if (slots != nullptr || slotCount != 0 || slotCapacity != 0) ReleaseAndFreeSlots(this, nullptr);
    if (prototype != nullptr) prototype = nullptr;
    if (pattern != nullptr || patternData != nullptr) FreePattern(this);
}

void QvObjectBase::Register() { RegisterObject(this); }

void QvObjectBase::Unregister() { UnregisterObject(this); }

// ---- members by id -----------------------------------------------------------

void QvObjectBase::DestroyMemberMap() {
    members->~PropertyMap();
    members = nullptr;
}

RValue* QvObjectBase::PrototypeOwnValue(int32_t id) const {
    return prototype != nullptr ? prototype->FindMember(id) : nullptr;
}

RValue* QvObjectBase::FindOwnSlot(int32_t id) {
    EnsureMemberMap();
    return FindMember(id);
}

[[gnu::noinline]] RValue* QvObjectBase::GetOrAddSlotMaking(int32_t id) {
    EnsureMemberMap();
    const uint32_t h = PropertyMap::HashOf(id);
    if (PropertyMap::Entry* e = members->FindHashed(id, h)) return e->value;
    RValue* block = NewMemberBlock(defaultMemberKind);
    members->InsertHashed(id, block, h);
    return block;
}

RValue* QvObjectBase::GetOrAddSlot(int32_t id) {
    // The common case calls nothing: a map with room and a waiting block.
    PropertyMap* map = members;
    if (map == nullptr || map->InsertGrows() || MemberBlockFreeList.head == nullptr) [[unlikely]]
        return GetOrAddSlotMaking(id);
    const uint32_t h = PropertyMap::HashOf(id);
    // An empty map (a new object's) holds no id to find.
    if (map->Count() != 0) {
        if (PropertyMap::Entry* e = map->FindHashed(id, h)) return e->value;
    }
    RValue* block = NewMemberBlock(defaultMemberKind);
    map->InsertHashedInPlace(id, block, h);
    return block;
}

RValue* QvObjectBase::GetVariable(int32_t id) {
    if (RValue* own = FindOwnSlot(id)) return own;
    if (RValue* inherited = PrototypeOwnValue(id)) return inherited;
    return GetOrAddSlot(id);
}

RValue* QvObjectBase::GetVariableForWrite(int32_t id) {
    if (RValue* own = FindOwnSlot(id)) return own;
    RValue* inherited = PrototypeOwnValue(id);
    RValue* block = GetOrAddSlot(id);
    if (inherited != nullptr) {
        ContextStackScope owner(this);
        CopyValue(block, inherited);
    }
    return block;
}

// ---- members by name -----------------------------------------------------------

namespace {

// Member id n: slot n when the object has a slot array that reaches n, else
// the member map (created unset when absent).
RValue* SlotValue(QvObjectBase* o, int32_t id) {
    if (o->slots != nullptr && id >= 0 && id < o->slotCount) return &o->slots[id];
    return o->GetOrAddSlot(id);
}

}  // namespace

RValue* QvObjectBase::FindMember(const char* name) {
    const int32_t id = Script_LookupMemberId(name);
    return id < 0 ? nullptr : SlotValue(this, id);
}

RValue* QvObjectBase::GetOrAddMember(const char* name) {
    const int32_t id = Script_AddMemberId(this, name);
    return id < 0 ? nullptr : SlotValue(this, id);
}

bool QvObjectBase::HasMember(const char* name) {
    if (members == nullptr) return false;
    const int32_t id = Script_LookupMemberId(name);
    if (id < 0) return false;
    PropertyMap::Entry* e = members->Find(id);
    return e != nullptr && e->value->kind != VALUE_UNSET;
}

RValue* QvObjectBase::PrepareAddedMember(const char* name, uint32_t propertyFlags) {
    if (!IsExtensible()) return nullptr;
    RValue* m = GetOrAddMember(name);
    if (m == nullptr) return nullptr;
    ReleaseValue(m);
    SetUndefined(m);
    m->flags = propertyFlags;
    return m;
}

void QvObjectBase::AddStringMember(const char* name, const char* text, uint32_t propertyFlags) {
    if (RValue* m = PrepareAddedMember(name, propertyFlags)) Script_NewString(m, text);
}

void QvObjectBase::AddValueMember(const char* name, const RValue* value, uint32_t propertyFlags) {
    RValue* m = PrepareAddedMember(name, propertyFlags);
    if (m == nullptr) return;
    {
        ContextStackScope owner(this);
        CopyValue(m, value);
    }
    m->flags = propertyFlags;
}

void QvObjectBase::AddIntMember(const char* name, int32_t value, uint32_t propertyFlags) {
    AddRealMember(name, double(value), propertyFlags);
}

void QvObjectBase::AddRealMember(const char* name, double value, uint32_t propertyFlags) {
    if (RValue* m = PrepareAddedMember(name, propertyFlags)) {
        m->kind = VALUE_REAL;
        m->real = value;
    }
}

void QvObjectBase::AddObjectMember(const char* name, QvObjectBase* object, uint32_t propertyFlags) {
    if (RValue* m = PrepareAddedMember(name, propertyFlags)) {
        m->kind = VALUE_OBJECT;
        m->obj = object;
        GC_RecordReference(this, object);
    }
}

void QvObjectBase::AddPointerMember(const char* name, void* pointer, uint32_t propertyFlags) {
    if (RValue* m = PrepareAddedMember(name, propertyFlags)) {
        m->kind = VALUE_PTR;
        m->ptr = pointer;
    }
}

void QvObjectBase::AddInt64Member(const char* name, int64_t value, uint32_t propertyFlags) {
    if (RValue* m = PrepareAddedMember(name, propertyFlags)) {
        m->kind = VALUE_INT64;
        m->i64 = value;
    }
}

void QvObjectBase::AddBoolMember(const char* name, bool value, uint32_t propertyFlags) {
    if (RValue* m = PrepareAddedMember(name, propertyFlags)) {
        m->kind = VALUE_BOOL;
        m->real = value ? 1.0 : 0.0;
    }
}

void QvObjectBase::AddNullMember(const char* name, uint32_t propertyFlags) {
    if (RValue* m = PrepareAddedMember(name, propertyFlags)) {
        m->kind = VALUE_NULL;
        m->i64 = 0;
    }
}

// ---- weak references -----------------------------------------------------------

void QvObjectBase::AddWeakRef(CWeakRef* weakRef) {
    weakRefs = static_cast<CWeakRef**>(KV_REALLOC(weakRefs, sizeof(CWeakRef*) * size_t(weakRefCount + 1)));
    weakRefs[weakRefCount++] = weakRef;
}

void QvObjectBase::ClearWeakRefs() {
    if (weakRefs == nullptr) {  // the usual case: no free call
        weakRefCount = 0;
        return;
    }
    for (int32_t i = 0; i < weakRefCount; ++i) weakRefs[i]->target = nullptr;
    KV_FREE(weakRefs);
    weakRefs = nullptr;
    weakRefCount = 0;
}

// ---- marking ---------------------------------------------------------------------

bool QvObjectBase::Mark(uint32_t* bitmap, int32_t bitCount) {
    const bool forced = MarkForce;
    MarkForce = false;
    if (!forced && generation > MarkLimit) return false;
    if (!(markFrame < MarkFrame)) return false;
    markFrame = MarkFrame;
    GCTouchedCount += 1;
    flags &= ~kObjectFlagDisposed;

    if (kindTag == OBJECT_KIND_SCRIPTREF) {
        // Pooled tag-3 objects may be plain bases; only a real CScriptRef has
        // the bound values.
        if (auto* ref = dynamic_cast<CScriptRef*>(this)) {
            GCMarkValue(ref->boundValue);
            GCMarkValue(ref->boundSelf);
            GCMarkObject(ref->staticObject, false);
        }
    }
    if (tableIndex >= 0 && tableIndex < bitCount) bitmap[tableIndex >> 5] |= 1u << (tableIndex & 31);

    GCMarkObject(prototype, false);
    if (members != nullptr) {
        int32_t cursor = -1;
        int32_t id;
        RValue* v;
        while (members->Iterate(&cursor, &id, &v)) GCMarkValue(*v);
    }
    for (int32_t i = 0; i < slotCount && slots != nullptr; ++i) GCMarkValue(slots[i]);
    for (int32_t i = 0; i < weakRefCount; ++i) GCMarkObject(weakRefs[i], false);
    return true;
}

bool QvObjectBase::MarkSelf(uint32_t* bitmap, int32_t bitCount) {
    if (!(markFrame < MarkFrame)) return false;
    markFrame = MarkFrame;
    if (tableIndex >= 0 && tableIndex < bitCount) bitmap[tableIndex >> 5] |= 1u << (tableIndex & 31);
    return true;
}

bool QvObjectBase::MarkChildren(uint32_t* bitmap, int32_t bitCount) {
    auto visit = [&](const RValue& v) {
        const uint32_t k = v.Kind();
        if ((k == VALUE_OBJECT || k == VALUE_ACCESSOR) && v.obj != nullptr) v.obj->MarkSelf(bitmap, bitCount);
    };
    if (prototype != nullptr) prototype->MarkSelf(bitmap, bitCount);
    if (members != nullptr) {
        int32_t cursor = -1;
        int32_t id;
        RValue* v;
        while (members->Iterate(&cursor, &id, &v)) visit(*v);
    }
    for (int32_t i = 0; i < slotCount && slots != nullptr; ++i) visit(slots[i]);
    return true;
}

// ---- freeing ---------------------------------------------------------------------

void QvObjectBase::Free(bool keep) {
    ClearWeakRefs();
    FreeMembers(keep, nullptr);
}

void QvObjectBase::FreeDeferred(bool keep, GCFreeContext* context) { FreeMembers(keep, context); }

namespace {
// The two dispose names, by kept ids: asked of every object a sweep finds dead.
CachedMemberId DisposeMemberName{"@@Dispose@@"};
CachedMemberId DisposeMethodName{"dispose"};
}  // namespace

bool Object_DisposeNameHasId(bool objectModel) {
    return (objectModel ? DisposeMethodName : DisposeMemberName).Get() >= 0;
}

void QvObjectBase::GetDisposeMember(RValue* out) {
    out->i64 = 0;
    out->flags = 0;
    out->kind = VALUE_UNSET;
    // HasMember and FindMember by a kept id.
    if (!GC_GameRunning() || members == nullptr) return;
    const int32_t id = DisposeMemberName.Get();
    if (id < 0) return;
    const PropertyMap::Entry* e = members->Find(id);
    if (e == nullptr || e->value->kind == VALUE_UNSET) return;
    RValue* m = SlotValue(this, id);
    out->kind = VALUE_UNDEFINED;
    CopyValue(out, m);
}

namespace {

// Slot 7's work for any object and slot 6's member part: FreeMembers' body,
// inline here for the collector pass's loop as well.
[[gnu::always_inline]] inline void FreeMembersOf(QvObjectBase* o, bool keep, GCFreeContext* context,
                                                 int32_t keptAtPassStart = -1) {
    ReleaseAndFreeSlots(o, context);

    if (PropertyMap* members = o->members) {
        // The release callbacks never look at the map: the lean walk.
        members->DrainLive([context](RValue* v) {
            if (context != nullptr && IsDeferredKind(*v)) {
                // The collector thread never touches string or array counts.
                context->DeferRelease(v, 1);
                return;
            }
            ReleaseValue(v);
            SetUndefined(v);
            RValueBlock_Free(v, context);
        });
        // A pooled object keeps its map of the first capacity, emptied, for
        // its next use: no allocation there and no free here (an emptied map
        // lays out what is added as a new one would).
        if (keep && members->Capacity() == PropertyMapPolicy::kInitialCapacity &&
            ReserveKeptMemberMap(context, keptAtPassStart)) {
            o->flags |= kObjectFlagKeptMap;
        } else {
            o->DestroyMemberMap();
        }
    }

    FreePattern(o);
    o->prototype = nullptr;
}

}  // namespace

void QvObjectBase::FreeMembers(bool keep, GCFreeContext* context) { FreeMembersOf(this, keep, context); }

namespace {
// How far ahead the collector pass asks for an object's lines, and for its
// member map's entries (read from the object's lines asked for earlier).
constexpr int32_t kFreeObjectsAhead = 8;
constexpr int32_t kFreeEntriesAhead = 4;
}  // namespace

void QvObjectBase::FreeHandedOver(QvObjectBase* const* items, int32_t n, GCFreeContext* context) {
    const int32_t keptAtPassStart = KeptMemberMaps.load(std::memory_order_relaxed);
    // The dead objects were last written by the main thread: each costs a
    // few misses, which overlap when asked for ahead.
    for (int32_t i = 0; i < n && i < kFreeObjectsAhead; ++i) QvObject_PrefetchBase(items[i]);
    for (int32_t i = 0; i < n; ++i) {
        if (i + kFreeObjectsAhead < n) QvObject_PrefetchBase(items[i + kFreeObjectsAhead]);
        if (i + kFreeEntriesAhead < n) {
            // The two lines of a map of the first capacity.
            if (const PropertyMap* map = items[i + kFreeEntriesAhead]->members) {
                const auto* entries = reinterpret_cast<const char*>(map->EntryData());
                PrefetchForWrite(entries);
                PrefetchForWrite(entries + 64);
            }
        }
        QvObjectBase* o = items[i];
        const int32_t tag = o->kindTag;
        // A plain base object of a pooled tag other than 3 (type_info compared
        // by address; a copy elsewhere only takes the general path).
        if ((tag != OBJECT_KIND_STRUCT && tag != OBJECT_KIND_ACCESSOR && tag != OBJECT_KIND_PROPERTY) ||
            &typeid(*o) != &typeid(QvObjectBase)) [[unlikely]] {
            GC_FreeDeferredObject(o, false, context);
            continue;
        }
        FreeMembersOf(o, true, context, keptAtPassStart);
        GC_PendPooledObject(o, tag);
    }
}

void Object_FindDisposeMember(QvObjectBase* object, RValue* out) {
    out->i64 = 0;
    out->flags = 0;
    out->kind = VALUE_UNSET;
    const int32_t id = DisposeMethodName.Get();  // looked up at every free
    if (id < 0) return;
    for (QvObjectBase* o = object; o != nullptr; o = o->prototype) {
        if (o->members == nullptr) continue;
        PropertyMap::Entry* e = o->members->Find(id);
        if (e != nullptr && e->value->kind != VALUE_UNSET) {
            *out = *e->value;  // borrowed: the caller does not release it
            return;
        }
    }
}

void QvObjectBase::FreeNow(bool keep) {
    if (kindTag == OBJECT_KIND_SCRIPTREF) {
        Unregister();
        ClearWeakRefs();
        delete this;
        return;
    }
    Unregister();

    // The dispose method runs at most once per death, and never for a Locals
    // object, whose members are a call's local variables rather than methods.
    if (kindTag == OBJECT_KIND_STRUCT && slots == nullptr && (flags & kObjectFlagDisposed) == 0 &&
        !IsLocalsClassName(className)) {
        RValue dispose;
        Object_FindDisposeMember(this, &dispose);
        const ObjectModelServices& s = g_ObjectModelServices;
        if (dispose.Kind() == VALUE_OBJECT && s.isCallable != nullptr && s.callWithSelf != nullptr &&
            s.isCallable(dispose)) {
            flags |= kObjectFlagDisposed;
            s.callWithSelf(dispose, this);
        }
    }

    className = nullptr;
    prototype = nullptr;
    flags = kObjectFlagExtensible | (flags & kObjectFlagRemembered);

    const int32_t tag = kindTag;
    if (tag == OBJECT_KIND_STRUCT || tag == OBJECT_KIND_ACCESSOR || tag == OBJECT_KIND_PROPERTY) {
        Free(true);  // it waits in its pool: the emptied map waits with it
        ObjectFreePool_Push(this);
    } else {
        Free(keep);  // the class's Free destroys the object
    }
}

// ---- pools -----------------------------------------------------------------------

void ObjectFreePool_Push(QvObjectBase* object) {
    ObjectFreePool& pool = ObjectFreePools[object->kindTag];
    object->poolPrev = nullptr;
    object->poolNext = pool.head;
    if (pool.head != nullptr) pool.head->poolPrev = object;
    pool.head = object;
}

namespace {

// A new plain base object. Its block is not zero-filled first: the
// constructor sets every field, and the map storage is only read once the
// map is made in it (a fill would write the block's lines twice, and a line
// the object does not reach once). The sanitizer build keeps operator new,
// whose header blocks it can check the bounds of.
inline QvObjectBase* NewBaseObject(int32_t n, int32_t k) {
#if defined(KV_ASAN)
    return new QvObjectBase(n, k);
#else
    void* block = MemoryManager::Alloc(sizeof(QvObjectBase), __FILE__, __LINE__, false);
    if (block == nullptr) [[unlikely]]
        throw std::bad_alloc();
    return new (block) QvObjectBase(n, k);
#endif
}

[[gnu::always_inline]] inline QvObjectBase* AllocObject(int32_t n, int32_t k, int32_t t, bool withSlots) {
    QvObjectBase* o = nullptr;
    ObjectFreePool* pool = (t >= 0 && t < kObjectKindTagCount) ? &ObjectFreePools[t] : nullptr;
    if (pool != nullptr && pool->head != nullptr) {
        o = pool->head;
        pool->head = o->poolNext;
        if (pool->head != nullptr) pool->head->poolPrev = nullptr;
        TakeKeptMemberMap(o);
        if (o->slotCapacity < n) {
            o->slotCapacity = n;
            if (withSlots) o->slots = static_cast<RValue*>(KV_REALLOC(o->slots, sizeof(RValue) * size_t(n)));
        }
        o->slotCount = n;
        o->defaultMemberKind = k;
        o->kindTag = t;
        o->poolNext = nullptr;
        o->poolPrev = nullptr;
        o->prototype = nullptr;
        if (o->slots != nullptr) InitSlots(o->slots, n, k);
    } else {
        o = NewBaseObject(n, k);
        o->kindTag = t;
    }
    if (withSlots && o->slots == nullptr && n > 0) {
        o->slots = static_cast<RValue*>(KV_ALLOC(sizeof(RValue) * size_t(n), true));
        o->slotCapacity = n;
        InitSlots(o->slots, n, k);
    }
    RegisterObject(o);
    o->flags = kObjectFlagExtensible | (o->flags & kObjectFlagRemembered);
    return o;
}

}  // namespace

QvObjectBase* QvObjectBase::Alloc(int32_t n, int32_t k, int32_t t, bool withSlots) {
    return AllocObject(n, k, t, withSlots);
}

QvObjectBase* QvObjectBase::AllocStruct() { return AllocObject(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false); }

void QvObjectBase::PurgeFreePools() {
    for (ObjectFreePool& pool : ObjectFreePools) {
        while (pool.head != nullptr) {
            QvObjectBase* o = pool.head;
            pool.head = o->poolNext;
            delete o;
        }
    }
    while (LocalsFree.head != nullptr) {
        QvObjectBase* o = LocalsFree.head;
        LocalsFree.head = o->poolNext;
        delete o;
    }
    LocalsFree.count = 0;
    KeptMemberMaps.store(0, std::memory_order_relaxed);
}

// ---- call Locals -----------------------------------------------------------------

QvObjectBase* QvObjectBase::AllocLocals(int32_t n) {
    QvObjectBase* o = LocalsFree.head;
    if (o == nullptr) {
        // Never from the struct pool: a Locals object that comes back here is
        // always a plain base object.
        o = NewBaseObject(n, VALUE_UNSET);
    } else {
        LocalsFree.head = o->poolNext;
        LocalsFree.count -= 1;
        o->poolNext = nullptr;
        if (o->slotCapacity < n) o->slotCapacity = n;
        o->slotCount = n;
    }
    o->kindTag = OBJECT_KIND_STRUCT;
    o->defaultMemberKind = VALUE_UNSET;
    o->className = kLocalsClassName;
    o->prototype = nullptr;  // the enclosing-scope link
    RegisterObject(o);
    o->flags = kObjectFlagExtensible | kObjectFlagCallLocals | (o->flags & kObjectFlagRemembered);
    return o;
}

void QvObjectBase::FreeLocals() {
    // Only an untouched-looking Locals object of AllocLocals is kept: a class
    // name, a slot array, a pattern or a changed tag means something else
    // used it, and FreeNow decides as it always did.
    if ((flags & kObjectFlagCallLocals) == 0 || kindTag != OBJECT_KIND_STRUCT || className != kLocalsClassName ||
        slots != nullptr || pattern != nullptr || LocalsFree.count >= kLocalsFreeLimit) {
        FreeNow(false);
        return;
    }
    UnregisterObject(this);
    QvObjectBase::ClearWeakRefs();  // AllocLocals makes only base objects
    // Only the members the call made are released; the emptied map of the
    // first capacity is kept for the next call. Such a map that the call left
    // empty needs nothing (a removal leaves no mark behind).
    if (members != nullptr &&
        (members->Count() != 0 || members->Capacity() != PropertyMapPolicy::kInitialCapacity)) {
        ReleaseMemberBlocks(members);
        if (members->Capacity() == PropertyMapPolicy::kInitialCapacity) {
            members->Clear();
        } else {
            DestroyMemberMap();
        }
    }
    slotCount = 0;
    slotCapacity = 0;
    prototype = nullptr;
    flags = kObjectFlagExtensible | (flags & kObjectFlagRemembered);
    poolPrev = nullptr;
    poolNext = LocalsFree.head;
    LocalsFree.head = this;
    LocalsFree.count += 1;
}

int32_t QvObjectBase::LocalsFreeCount() { return LocalsFree.count; }

// ---- native classes --------------------------------------------------------------

void QvObjectBase::SetupNativeClass(QvObjectBase* o, QvObjectBase** holder, const char* className,
                                    const char* prototypeClassName, const NativeClassMethod* methods,
                                    int32_t methodCount) {
    const ObjectModelServices& s = g_ObjectModelServices;
    o->flags |= kObjectFlagExtensible;
    o->className = className;
    o->getHook = s.standardGetHook;
    o->deleteHook = s.standardDeleteHook;
    o->defineHook = s.standardDefineHook;
    if (holder == nullptr) return;

    if (*holder == nullptr) {
        QvObjectBase* p = Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
        p->flags |= kObjectFlagExtensible;
        p->prototype = nullptr;
        p->className = prototypeClassName;
        if (s.newNativeFunction != nullptr) {
            p->AddObjectMember("toString", s.newNativeFunction(Struct_ToString, 0), 6);
        }
        p->getHook = s.standardGetHook;
        for (int32_t i = 0; i < methodCount && s.newMethodProperty != nullptr; ++i) {
            p->AddObjectMember(methods[i].name, s.newMethodProperty(methods[i].function, methods[i].argumentCount), 0);
        }
        ObjectContainer_Add(p);
        *holder = p;
    }
    o->prototype = *holder;
    GC_RecordReference(o, *holder);
}

// ---- struct text -------------------------------------------------------------------

namespace {

// A member whose value a getter gives: a "Property" object or an accessor.
bool IsGetterMember(const RValue& v) {
    if (v.Kind() != VALUE_OBJECT || v.obj == nullptr) return false;
    return v.obj->kindTag == OBJECT_KIND_PROPERTY || v.obj->kindTag == OBJECT_KIND_ACCESSOR;
}

// A member's text: a getter member shows the value its getter gives for self.
void AppendMemberText(TextBuffer& text, const RValue& member, QvObjectBase* self) {
    auto read = g_ObjectModelServices.readGetterMember;
    if (!IsGetterMember(member) || read == nullptr) {
        Script_AppendValueText(text, member);
        return;
    }
    struct Owned {
        RValue v{{0.0}, 0, VALUE_UNDEFINED};
        ~Owned() { ReleaseValue(&v); }
    } value;
    read(&value.v, member, self);
    Script_AppendValueText(text, value.v);
}

}  // namespace

void Struct_ToString(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t, RValue**) {
    // A getter may raise: the text is freed on every path.
    struct Text {
        TextBuffer buffer;
        ~Text() { TextBuffer_Free(buffer); }
    } owned;
    TextBuffer& text = owned.buffer;
    TextBuffer_Append(text, "{ ");
    if (self != nullptr) {
        self->conversionStamp = ++StructTextStamp;
        const int32_t stamp = self->conversionStamp;
        bool anyBefore = false;
        for (QvObjectBase* o = self; o != nullptr; o = o->prototype) {
            if (o != self) o->conversionStamp = stamp;
            if (o->members == nullptr) continue;
            bool first = true;
            int32_t cursor = -1;
            int32_t id;
            RValue* v;
            while (o->members->Iterate(&cursor, &id, &v)) {
                if (v->kind == VALUE_UNSET) continue;
                if (first && anyBefore) TextBuffer_Append(text, ", ");  // between objects
                if (!first) TextBuffer_Append(text, ", ");
                first = false;
                TextBuffer_Append(text, Script_MemberName(id));
                TextBuffer_Append(text, " : ");
                if (v->Kind() == VALUE_UNDEFINED) {
                    TextBuffer_Append(text, "undefined");
                } else if (v->Kind() == VALUE_OBJECT && v->obj != nullptr && !(v->obj->conversionStamp < stamp)) {
                    TextBuffer_Append(text, "\"Warning: recursive struct found\"");
                } else {
                    AppendMemberText(text, *v, self);
                }
            }
            if (!first) anyBefore = true;
        }
    }
    TextBuffer_Append(text, " }");
    if (result != nullptr) Script_SetString(result, text.base);
}
