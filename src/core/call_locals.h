// A script call's Locals object: taken at the call and given back at the
// return, both inline in the interpreter's call path (every script call does
// them). Objects given back wait on a free list for the next call; the
// registration in between is the same as for any object (table index,
// generation, creation frame, the generation's index range), in the same
// order, so the collector and the table see what they always saw.
#pragma once

#include <cstdint>

#include "core/gc_generations.h"
#include "core/instance_services.h"
#include "core/object_base.h"
#include "core/object_table.h"

// Locals objects of returned calls, waiting for the next call. Bounded: the
// list never holds more than the deepest run of live calls needs, up to the
// limit. Main thread only.
constexpr int32_t kLocalsFreeLimit = 256;
struct LocalsFreeList {
    QvObjectBase* head = nullptr;
    int32_t count = 0;
};
extern LocalsFreeList LocalsFree;

[[gnu::always_inline]] inline void RegisterObject(QvObjectBase* o) {
    o->tableIndex = AllocObjectSlot(o);
    o->generation = GC_CurrentAllocGeneration();
    o->creationFrame = MarkFrame;
    MinMax_Include(GC_Generation(o->generation), o->tableIndex);
}

[[gnu::always_inline]] inline void UnregisterObject(QvObjectBase* o) {
    if (o->tableIndex < 0) return;
    ObjectTable_ReleaseSlot(o->tableIndex);
    o->tableIndex = -1;
    o->generation = 0;
}

// A waiting Locals object is in the state its give-back left: base kind,
// class name kLocalsClassName, no slots, no members or an empty map, no
// enclosing scope, flags extensible (plus remembered when it ever was).
[[gnu::always_inline]] inline QvObjectBase* CallLocals_Take(int32_t n) {
    QvObjectBase* o = LocalsFree.head;
    if (o == nullptr) [[unlikely]]
        return QvObjectBase::AllocLocals(n);
    LocalsFree.head = o->poolNext;
    LocalsFree.count -= 1;
    o->poolNext = nullptr;
    o->slotCapacity = n;
    o->slotCount = n;
    o->defaultMemberKind = VALUE_UNSET;
    RegisterObject(o);
    o->flags |= kObjectFlagCallLocals;
    return o;
}

// The give-back of a Locals object the call still owns, when it is exactly
// as the take left it (nothing added a member, a weak reference, a class,
// a scope link or a remembered-set entry): released from the table and put
// on the free list as it is. False (nothing done) otherwise; the caller then
// takes the general path, which decides as it always did.
[[gnu::always_inline]] inline bool CallLocals_TryGiveBack(QvObjectBase* o) {
    if (o->flags != (kObjectFlagExtensible | kObjectFlagCallLocals) || o->members != nullptr ||
        o->weakRefs != nullptr || o->slots != nullptr || o->pattern != nullptr ||
        o->className != kLocalsClassName || o->kindTag != OBJECT_KIND_STRUCT ||
        LocalsFree.count >= kLocalsFreeLimit) [[unlikely]]
        return false;
    UnregisterObject(o);
    o->weakRefCount = 0;
    o->slotCount = 0;
    o->slotCapacity = 0;
    o->prototype = nullptr;
    o->flags = kObjectFlagExtensible;
    o->poolPrev = nullptr;
    o->poolNext = LocalsFree.head;
    LocalsFree.head = o;
    LocalsFree.count += 1;
    return true;
}
