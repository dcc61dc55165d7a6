// QvObjectBase: the base of every object the collector manages.
//
// Members are RValues in 16-byte blocks of the member block pool, kept in a
// PropertyMap under their member id (made on first use, in the object's own
// storage). Objects with a slot
// array (instances, the global object, accessor and property objects) keep
// member id n in slot n instead. A member read that finds nothing creates an
// own member of the object's default member kind (usually unset), so lookups
// never fail; callers test for unset.
//
// Lifetime: objects are made by Alloc or a subclass constructor, which register
// them in the object table with the current allocation generation. They leave
// through FreeNow (main thread) or FreeDeferred (collector thread). Freed
// objects of tags 0, 2, 3 and 4 wait in a per-tag free pool and are reused by
// Alloc, keeping their hooks; other tags are destroyed by their class.
//
// Virtual operations, in this order: destructor, GetVariable,
// GetVariableForWrite, Mark, MarkSelf, MarkChildren, Free, FreeDeferred,
// ClearWeakRefs, GetDisposeMember.
#pragma once

#include <cstdint>
#include <new>

#include "core/hash_map.h"
#include "core/prefetch.h"
#include "core/value.h"

class QvObjectBase;
class CWeakRef;
struct GCFreeContext;

enum ObjectKindTag : int32_t {
    OBJECT_KIND_STRUCT = 0,
    OBJECT_KIND_INSTANCE = 1,
    OBJECT_KIND_ACCESSOR = 2,
    OBJECT_KIND_SCRIPTREF = 3,
    OBJECT_KIND_PROPERTY = 4,
    OBJECT_KIND_ARRAY = 5,
    OBJECT_KIND_WEAKREF = 6,
    OBJECT_KIND_CONTAINER = 7,
};
constexpr int kObjectKindTagCount = 23;

constexpr uint32_t kObjectFlagExtensible = 1u << 0;
constexpr uint32_t kObjectFlagDisposed = 1u << 1;
constexpr uint32_t kObjectFlagGrayQueued = 1u << 4;
// Set when the object enters a remembered set and kept for the life of its
// memory (reuse from a free pool keeps it): an object without it is in no
// remembered set, so forgetting it costs no probe.
constexpr uint32_t kObjectFlagRemembered = 1u << 5;
// A call's Locals made by AllocLocals: FreeLocals may keep it for the next call.
constexpr uint32_t kObjectFlagCallLocals = 1u << 6;
// The object waits in a free pool with an emptied member map that counts
// towards the bound on kept maps (MemberMaps_KeptCount).
constexpr uint32_t kObjectFlagKeptMap = 1u << 8;
// Named by a debugger handle. Every allocation and free clears it, so an
// object made later at the same address is never taken for the named one.
constexpr uint32_t kObjectFlagDebugHandle = 1u << 7;

// Property hooks of the object model (own-property read, delete, define).
using GetOwnPropertyHook = void (*)(QvObjectBase* object, RValue* out, const char* name);
using DeletePropertyHook = void (*)(QvObjectBase* object, RValue* out, const char* name, bool strict);
using DefineOwnPropertyHook = int (*)(QvObjectBase* object, const char* name, RValue* descriptor, bool throwFlag);

// The object model's native function shape: (self, other, result, argument
// count, argument value pointers).
using ObjectNativeFunction = void (*)(QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc,
                                      RValue** args);

struct NativeClassMethod {
    const char* name;
    ObjectNativeFunction function;
    int32_t argumentCount;
};

// Root of the class tree: the two variable getters.
class CInstanceBase {
public:
    virtual ~CInstanceBase() = default;
    virtual RValue* GetVariable(int32_t id) = 0;
    virtual RValue* GetVariableForWrite(int32_t id) = 0;
};

class QvObjectBase : public CInstanceBase {
public:
    QvObjectBase(int32_t slotCount, int32_t defaultMemberKind);
    ~QvObjectBase() override;
    QvObjectBase(const QvObjectBase&) = delete;
    QvObjectBase& operator=(const QvObjectBase&) = delete;

    // ---- virtual operations, in slot order ----
    RValue* GetVariable(int32_t id) override;
    RValue* GetVariableForWrite(int32_t id) override;
    virtual bool Mark(uint32_t* bitmap, int32_t bitCount);
    virtual bool MarkSelf(uint32_t* bitmap, int32_t bitCount);
    virtual bool MarkChildren(uint32_t* bitmap, int32_t bitCount);
    virtual void Free(bool keep);
    virtual void FreeDeferred(bool keep, GCFreeContext* context);
    virtual void ClearWeakRefs();
    virtual void GetDisposeMember(RValue* out);

    // ---- members by id ----
    RValue* FindOwnSlot(int32_t id);
    RValue* GetOrAddSlot(int32_t id);

    // ---- members by name ----
    RValue* FindMember(const char* name);
    RValue* GetOrAddMember(const char* name);
    bool HasMember(const char* name);

    // The add family: nothing unless extensible; the member's flags word
    // becomes the given property flags.
    void AddStringMember(const char* name, const char* text, uint32_t propertyFlags = kAllPropertyFlags);
    void AddValueMember(const char* name, const RValue* value, uint32_t propertyFlags = kAllPropertyFlags);
    void AddIntMember(const char* name, int32_t value, uint32_t propertyFlags = kAllPropertyFlags);
    void AddRealMember(const char* name, double value, uint32_t propertyFlags = kAllPropertyFlags);
    void AddObjectMember(const char* name, QvObjectBase* object, uint32_t propertyFlags = kAllPropertyFlags);
    void AddPointerMember(const char* name, void* pointer, uint32_t propertyFlags = kAllPropertyFlags);
    void AddInt64Member(const char* name, int64_t value, uint32_t propertyFlags = kAllPropertyFlags);
    void AddBoolMember(const char* name, bool value, uint32_t propertyFlags = kAllPropertyFlags);
    void AddNullMember(const char* name, uint32_t propertyFlags = kAllPropertyFlags);

    bool IsExtensible() const { return (flags & kObjectFlagExtensible) != 0; }
    void AddWeakRef(CWeakRef* weakRef);

    static QvObjectBase* Alloc(int32_t slotCount, int32_t defaultMemberKind, int32_t kindTag, bool withSlots);
    // Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false): a plain struct.
    static QvObjectBase* AllocStruct();
    static void SetupNativeClass(QvObjectBase* object, QvObjectBase** prototypeHolder, const char* className,
                                 const char* prototypeClassName, const NativeClassMethod* methods,
                                 int32_t methodCount);
    void FreeMembers(bool keep, GCFreeContext* context);
    // The collector thread's pass: GC_FreeDeferredObject (object, keep clear,
    // context) for each object in order, a plain struct's in place.
    static void FreeHandedOver(QvObjectBase* const* items, int32_t n, GCFreeContext* context);
    void FreeNow(bool keep);
    static void PurgeFreePools();

    // A call's Locals object (class name kLocalsClassName, member map, no
    // enclosing scope), registered like any object. Taken from a free list of
    // earlier calls' Locals when one waits there.
    static QvObjectBase* AllocLocals(int32_t slotCount);
    // The end of a Locals object the call still owns (nothing captured it):
    // the same releases as FreeNow, but the object and its empty member map
    // wait on the Locals free list for the next call. Anything else, or a
    // full list, takes FreeNow.
    void FreeLocals();
    static int32_t LocalsFreeCount();

    // Registration shared by Alloc and the subclass constructors: table index,
    // generation, creation frame, the generation's index range.
    void Register();
    // Releases the table slot (index -1, generation 0) when registered.
    void Unregister();

    // ---- fields ----
    RValue* slots = nullptr;
    QvObjectBase* poolNext = nullptr;
    QvObjectBase* poolPrev = nullptr;
    QvObjectBase* prototype = nullptr;
    void* pattern = nullptr;      // compiled regular expression (RegExp objects only)
    void* patternData = nullptr;  // its study data
    const char* className = nullptr;
    GetOwnPropertyHook getHook = nullptr;
    DeletePropertyHook deleteHook = nullptr;
    DefineOwnPropertyHook defineHook = nullptr;
    PropertyMap* members = nullptr;
    CWeakRef** weakRefs = nullptr;
    int32_t weakRefCount = 0;
    int32_t slotCount = 0;
    uint32_t flags = kObjectFlagExtensible;
    int32_t slotCapacity = 0;
    int32_t conversionStamp = 0;
    uint32_t markFrame = 0;
    int32_t generation = 0;
    uint32_t creationFrame = 0;
    int32_t tableIndex = -1;
    int32_t defaultMemberKind = VALUE_UNSET;

private:
    // The member map is made in place here, so that a struct costs one
    // allocation for its map (the entries) instead of two.
    alignas(PropertyMap) unsigned char memberMapStorage_[sizeof(PropertyMap)];

public:
    // Last: a derived class's first fields follow it in the same cache line
    // (the instance's per-frame fields, game/instance.h).
    int32_t kindTag = OBJECT_KIND_STRUCT;

    // The member of this id in the member map, or null; no map is made.
    RValue* FindMember(int32_t id) const {
        if (members == nullptr) return nullptr;
        PropertyMap::Entry* e = members->Find(id);
        return e != nullptr ? e->value : nullptr;
    }

    // The member of this id when the map entry at index `at` holds it (no
    // search), else null. A live entry always holds a block, an empty one
    // is all zero: an entry of the id holding a block is the member.
    RValue* MemberAt(int32_t id, int32_t at) const {
        if (members == nullptr) return nullptr;
        const PropertyMap::Entry& e = members->EntryAtIndex(at);
        return e.key == id ? e.value : nullptr;
    }

    // The member map, made when absent, when it holds no member: at the given
    // capacity (a power of two of at least the first one), else null.
    PropertyMap* EmptyMemberMap(int32_t capacity) {
        PropertyMap* map = EnsureMemberMap();
        if (map->Count() != 0) return nullptr;
        // An empty map rebuilt at a capacity is the map inserts grew to it.
        if (map->Capacity() != capacity) map->Rebuild(capacity);
        return map;
    }

    // Destroys the map in place (its entries are freed); members = null.
    void DestroyMemberMap();

protected:
    PropertyMap* EnsureMemberMap() {
        if (members == nullptr) members = new (memberMapStorage_) PropertyMap();
        return members;
    }
    // GetOrAddSlot's way when the map is to be made or grown, or a member
    // block comes from the pool's pages.
    RValue* GetOrAddSlotMaking(int32_t id);
    // The value of id in the prototype's own map (one level), or null.
    RValue* PrototypeOwnValue(int32_t id) const;
    // Finds or creates the named member for an add operation; null when the
    // object is not extensible. The old reference is released and the member
    // is left undefined with the given flags.
    RValue* PrepareAddedMember(const char* name, uint32_t propertyFlags);
};

// Asks for the cache lines of the base object's fields, for writing: for a
// loop over many objects whose lines are far away (another core's or the
// shared cache), issued some objects ahead of the one it works on.
inline void QvObject_PrefetchBase(const QvObjectBase* o) {
    const auto* bytes = reinterpret_cast<const char*>(o);
    for (size_t at = 0; at < sizeof(QvObjectBase); at += 64) PrefetchForWrite(bytes + at);
}

// The class name of a call's Locals object. NewLocalsObject uses this array,
// so that the test on every free is an address compare; a name copied from
// elsewhere still matches by text.
extern const char kLocalsClassName[];
bool IsLocalsClassName(const char* className);

// ---- per-tag free pools -----------------------------------------------------
struct ObjectFreePool {
    QvObjectBase* head = nullptr;
};
extern ObjectFreePool ObjectFreePools[kObjectKindTagCount];
// Pushes at the head of the tag's pool (pool prev cleared).
void ObjectFreePool_Push(QvObjectBase* object);

// Pooled objects keep their emptied member map of the first capacity (up to
// a bound). The collector thread's pass counts those it kept in its free
// context; the main thread adds them when it completes the pass.
constexpr int32_t kKeptMemberMapLimit = 65536;
void MemberMaps_AddKept(int32_t n);
int32_t MemberMaps_KeptCount();

// ---- seams to the object model -------------------------------------------
// The object model installs these when it is set up; until then native-class
// set-up installs no hooks and makes no prototype members, and FreeNow calls
// no dispose method.
struct ObjectModelServices {
    GetOwnPropertyHook standardGetHook = nullptr;
    DeletePropertyHook standardDeleteHook = nullptr;
    DefineOwnPropertyHook standardDefineHook = nullptr;
    // A native function object with its declared argument count.
    QvObjectBase* (*newNativeFunction)(ObjectNativeFunction function, int32_t argumentCount) = nullptr;
    // A "Property" object standing in for a member: bound object, getter,
    // setter (either may be null).
    QvObjectBase* (*newPropertyObject)(QvObjectBase* bound, ObjectNativeFunction getter,
                                       ObjectNativeFunction setter) = nullptr;
    // A "Property" object made from a native method and its argument count.
    QvObjectBase* (*newMethodProperty)(ObjectNativeFunction function, int32_t argumentCount) = nullptr;
    // The "[[Object]]" prototype of plain objects, null before it exists.
    QvObjectBase* (*objectPrototype)() = nullptr;
    bool (*isCallable)(const RValue& value) = nullptr;
    // Calls the callable with the object as self and no arguments.
    void (*callWithSelf)(const RValue& callable, QvObjectBase* self) = nullptr;
    // out (holding nothing) = what script code reads from a member holding a
    // "Property" object or an accessor: the getter's result, run for self.
    void (*readGetterMember)(RValue* out, const RValue& member, QvObjectBase* self) = nullptr;
    // Frees a RegExp object's compiled pattern and study data (any thread).
    void (*freePattern)(void* pattern, void* study) = nullptr;
};
extern ObjectModelServices g_ObjectModelServices;

// "dispose" looked up through the prototype chain (own member maps, nearest
// first); unset when absent.
void Object_FindDisposeMember(QvObjectBase* object, RValue* out);
// Whether the name of a dispose lookup has a member id at all ("dispose" for
// the object model's lookup, else "@@Dispose@@"): without one no object
// holds such a member.
bool Object_DisposeNameHasId(bool objectModel);

// The native "toString" of native-class prototypes: "{ name : value, ... }".
void Struct_ToString(QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue** args);
