// Containers and the collector.
//
// Containers are plain engine objects, yet they hold values that refer to
// collected objects. Each container that has ever stored an array, struct or
// accessor owns one DS_GCProxy: a collected object kept in the root container
// whose Mark queues everything the container holds. Every store is bracketed by
// pushing the proxy on the collector's context stack, so the write barrier of
// the copy names the proxy as owner. Clearing or destroying a container
// releases its proxy (kind -1, out of the root container); the collector frees
// it later like any unreachable object.
//
// Nested ownership: bit 31 of a list entry's or map value's kind word says the
// entry's number is the index of a map the container owns, bit 30 a list.
// Clearing or destroying the owner destroys what its entries mark. A container
// is taken out of its pool slot before it is destroyed and is flagged while it
// is being cleared, so self-nesting, cycles and shared marks destroy each
// container exactly once.
#pragma once

#include <cstdint>

#include "core/gc_generations.h"
#include "core/object_base.h"
#include "core/value.h"

enum DsKind : int32_t {
    DS_KIND_MAP = 1,
    DS_KIND_LIST = 2,
    DS_KIND_STACK = 3,
    DS_KIND_QUEUE = 4,
    DS_KIND_GRID = 5,
    DS_KIND_PRIORITY = 6,
};

inline constexpr uint32_t kDsNestedListMark = 1u << 30;
inline constexpr uint32_t kDsNestedMapMark = 1u << 31;
inline constexpr uint32_t kDsNestedMarks = kDsNestedListMark | kDsNestedMapMark;

// Array, object and accessor values need the container's proxy.
inline bool DsValueNeedsProxy(uint32_t kindWord) {
    const uint32_t k = kindWord & kValueKindMask;
    return k == VALUE_ARRAY || k == VALUE_OBJECT || k == VALUE_ACCESSOR;
}

class DS_GCProxy : public QvObjectBase {
public:
    DS_GCProxy(int32_t kindCode, void* container);

    bool Mark(uint32_t* bitmap, int32_t bitCount) override;
    void Free(bool keep) override;
    void FreeDeferred(bool keep, GCFreeContext* context) override;

    // Detaches from the container and leaves the root container.
    void Release();

    int32_t kindCode;  // DsKind; -1 once released
    void* container;
};

// Makes the proxy when missing.
void DsEnsureProxy(DS_GCProxy*& proxy, DsKind kind, void* container);
// Releases and forgets the proxy; nothing when there is none.
void DsReleaseProxy(DS_GCProxy*& proxy);

// dest = copy of src with proxy as the barrier's owner. The caller has made
// the proxy when src needs one.
inline void DsStoreValue(DS_GCProxy* proxy, RValue* dest, const RValue* src) {
    ContextStackPush(proxy);
    CopyValue(dest, src);
    ContextStackPop(1);
}

// Stores with proxy creation on demand.
inline void DsStore(DS_GCProxy*& proxy, DsKind kind, void* container, RValue* dest, const RValue* src) {
    if (proxy == nullptr && DsValueNeedsProxy(src->kind)) DsEnsureProxy(proxy, kind, container);
    DsStoreValue(proxy, dest, src);
}

// Releases what the value holds and leaves it undefined (marks cleared).
inline void DsReleaseEntry(RValue* value) {
    ReleaseValue(value);
    value->i64 = 0;
    value->flags = 0;
    value->kind = VALUE_UNDEFINED;
}

// Runs MarkSelf on the object of an object or accessor value (the root pass).
void DsMarkValueSelf(const RValue& value, uint32_t* bitmap, int32_t bitCount);

// Visit stamps shared by maps, lists and the JSON encoder (main thread or
// "DsMutex" held).
extern uint32_t DsStampCounter;
extern uint32_t DsCurrentMapStamp;   // 1 at start
extern uint32_t DsCurrentListStamp;  // 1 at start

// Destroys the list or map the entry marks, when it still exists and is not
// being cleared already. Called with "DsMutex" held.
void DsDestroyNested(const RValue& entry);

// The collector's root pass over every live container ("DsMutex" taken).
void GC_MarkDataStructures(uint32_t* bitmap, int32_t bitCount);
