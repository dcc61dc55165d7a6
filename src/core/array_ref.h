// RefDynamicArrayOfRValue: script arrays, a collected object (kind tag 5).
//
// The collector frees an array, never its count. The count says how many
// values refer to it (copy-on-write needs it); an array whose count drops to 0
// stays alive and a later copy revives it.
//
// The owner stamp is the identity of the code that first took a reference to
// the array (`CurrentArrayOwner` at that moment); it is set once and never
// changed by counting. Only the main thread touches counts, stamps and
// `CurrentArrayOwner`.
//
// Invariant: `items` holds `capacity` slots (null when the capacity is 0),
// allocated with the tracked allocator; the first `length` are the items and
// own their references, the slots past the length hold nothing and are never
// read (growth fills them before the length covers them). Growing reserves
// room geometrically (vm/array_access.h), so appending is amortised constant
// time; the length is what scripts see. Marking traces the items. Freeing releases string items (a free
// pass of the collector thread queues them in its free context and hands the
// array over for destruction on the main thread) and drops nested array
// references without touching those arrays, which the same sweep may already
// have destroyed.
#pragma once

#include <cstdint>

#include "core/object_base.h"
#include "core/value.h"

// The running code's identity: the current self's address, sign-widened.
extern int64_t CurrentArrayOwner;

class RefDynamicArrayOfRValue : public QvObjectBase {
public:
    // Empty (length 0, no owner), registered in the object table with the
    // current allocation generation.
    RefDynamicArrayOfRValue();
    ~RefDynamicArrayOfRValue() override;

    bool Mark(uint32_t* bitmap, int32_t bitCount) override;
    void Free(bool keep) override;
    void FreeDeferred(bool keep, GCFreeContext* context) override;
    // Also releases the element references into this array (core/element_ref.h).
    void ClearWeakRefs() override;

    int32_t refCount = 0;
    uint32_t arrayFlags = 0;  // kArrayImmutableFlag
    RValue* items = nullptr;
    int64_t owner = 0;        // 0 = none yet
    int32_t length = 0;
    int32_t capacity = 0;     // slots of `items`, at least `length`
    // Element index -> element reference cell + 1 (0: none); see element_ref.h.
    int32_t elementRefCapacity = 0;
    int32_t* elementRefs = nullptr;
};

inline constexpr uint32_t kArrayImmutableFlag = 1;

inline void Array_AddRef(RefDynamicArrayOfRValue* array) { ++array->refCount; }
inline void Array_Release(RefDynamicArrayOfRValue* array) { --array->refCount; }
inline void Array_SetOwner(RefDynamicArrayOfRValue* array) {
    if (array->owner == 0) array->owner = CurrentArrayOwner;
}

inline int32_t Array_GetRefCount(const RefDynamicArrayOfRValue* array) { return array->refCount; }
inline int64_t Array_GetOwner(const RefDynamicArrayOfRValue* array) { return array->owner; }
inline int32_t Array_GetLength(const RefDynamicArrayOfRValue* array) { return array->length; }
// No bounds check: callers check against the length.
inline RValue* Array_GetItemPtr(RefDynamicArrayOfRValue* array, int32_t i) { return array->items + i; }
