// Reference counting and owner stamps of script arrays.
//
// A script array is a collected object: the collector frees it, never its
// count. The count says how many values refer to it (copy-on-write needs it);
// an array whose count drops to 0 stays alive and a later copy revives it.
//
// The owner stamp is the identity of the code that first took a reference to
// the array (`CurrentArrayOwner` at that moment); it is set once and never
// changed by counting. Only the main thread touches counts, stamps and
// `CurrentArrayOwner`.
//
// Minimal: only the data fields are declared here; the collected-object side
// (the QvObjectBase base class, construction, marking and freeing) is added by
// the object model.
#pragma once

#include <cstdint>

#include "core/value.h"

// The running code's identity: the current self's address, sign-widened.
extern int64_t CurrentArrayOwner;

class RefDynamicArrayOfRValue {
public:
    int32_t refCount = 0;
    uint32_t flags = 0;  // bit 0: immutable
    RValue* items = nullptr;
    int64_t owner = 0;   // 0 = none yet
    int32_t length = 0;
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
