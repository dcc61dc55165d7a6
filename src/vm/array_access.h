// Array elements with copy-on-write, and "Property" objects.
//
// Every variable read or write with an element index goes through here.
// Copy-on-write: an array is owned by the code whose CurrentArrayOwner was
// current at its first stamp. Before an element write, an array whose stamp
// differs from CurrentArrayOwner and whose count is not 1 is replaced in the
// writing member by a copy stamped with the writer (Array_CloneForOwner); an
// array with count 1 is written in place whatever its stamp. The make-and-grow
// read (nested writes, a[i][j] = v) copies whenever the stamps differ.
//
// A member value holding an array owns one count of it. Out values passed in
// must be valid values (they are released before being overwritten).
//
// A "Property" object (tag 4, three slots: bound object, getter, setter) stands
// in a member or element: reads call the getter, writes the setter.
#pragma once

#include <cstdint>

#include "core/array_ref.h"
#include "core/object_base.h"
#include "core/value.h"

inline constexpr int32_t kNoArrayIndex = INT32_MIN;  // 0x80000000: no index

// A whole-member read of a value that holds no reference and is no pointer
// (so no property object either) is a plain 16-byte copy: the argument reads
// take this short way past ArrayGetElement.
inline bool IsPlainReadValue(const RValue& v) { return !HoldsReference(v) && v.Kind() != VALUE_PTR; }

// Filled when an index is negative, or beyond the end of a read; the
// interpreter turns it into "Variable Index [%d] out of range [%d]".
struct ArrayIndexError {
    int32_t flag;   // 1 when set
    int32_t index;
    int32_t zero;   // always 0
    int32_t length;
    int32_t minusOne;  // always -1
};
extern ArrayIndexError ArrayIndexErrorState;
void ArrayIndexErrorState_Clear();

// The object whose member the variable layer is working on: the write-barrier
// owner of arrays made inside that member. Null means the global object.
extern QvObjectBase* ArrayLayerOwner;
// Publishes the owner for one member access; back to null at scope exit.
class LayerOwnerScope {
public:
    explicit LayerOwnerScope(QvObjectBase* owner) { ArrayLayerOwner = owner; }
    ~LayerOwnerScope() { ArrayLayerOwner = nullptr; }
    LayerOwnerScope(const LayerOwnerScope&) = delete;
    LayerOwnerScope& operator=(const LayerOwnerScope&) = delete;
};
// The array whose element ArrayGetElement last handed out as a pointer value.
extern RefDynamicArrayOfRValue* CurrentArrayReference;

// Count 1, owner stamp 0, length 0, no items.
// The most items a script array holds (1 GiB of values). An index or length
// from a script can be any int32; growing past this raises instead of asking
// for up to 32 GiB.
inline constexpr int32_t kMaxArrayLength = int32_t{1} << 26;

// Raises when an array may not grow to newLength items.
void Array_CheckGrowth(int64_t newLength);

// The item block of a new array (no block yet): exactly count slots, zeroed;
// the caller fills them and sets the length.
RValue* Array_AllocItems(RefDynamicArrayOfRValue* array, int32_t count);
// Room for at least `needed` items (needed <= kMaxArrayLength, checked by the
// caller): the capacity grows by half at least, so a run of appends copies
// each item a bounded number of times. The block may move; the length and
// the items stay as they are.
void Array_Reserve(RefDynamicArrayOfRValue* array, int32_t needed);
// After the length dropped: a block at most a quarter used shrinks to the
// length (freed at length 0), so shrinking and growing again stays linear.
void Array_Trim(RefDynamicArrayOfRValue* array);

RefDynamicArrayOfRValue* NewArrayObject();
// A copy with count 1 and the given stamp; items copied with references taken
// (the copy is the barrier owner). The source's count drops by 1.
RefDynamicArrayOfRValue* Array_CloneForOwner(RefDynamicArrayOfRValue* array, int64_t owner);

// Element i, or null when the value is not an array, has no array object or i
// is outside 0..length-1. An unset value raises "ARRAY argument is unset".
RValue* ArrayElementPtr(RValue* value, int32_t i);

// The element read (kNoArrayIndex: the whole member). make: an element write
// is being prepared: a non-array member becomes an array, and the element is
// made an array and handed out as a reference to it (a ptr value holding an
// element handle, core/element_ref.h); with grow the array grows to reach
// index. False (out = the real 0) when the index is out of
// range, with ArrayIndexErrorState filled.
bool ArrayGetElement(RValue* out, RValue* member, QvObjectBase* owner, int32_t index, bool make, bool grow);

// The element write (kNoArrayIndex: the whole member). A negative index fills
// ArrayIndexErrorState and stores nothing.
void ArraySetElement(RValue* member, const RValue* value, QvObjectBase* owner, int32_t index);
// The element write into the array held in arraySlot (no copy-on-write).
void ArrayStoreValue(RValue* arraySlot, const RValue* value, QvObjectBase* owner, int32_t index);

// Stores value into slot (references taken), or calls the setter of a
// property object held in slot.
void Property_Set(RValue* slot, const RValue* value, QvObjectBase* owner, int32_t index);

// ---- property objects ----------------------------------------------------------
QvObjectBase* NewPropertyObject(QvObjectBase* bound, ObjectNativeFunction getter, ObjectNativeFunction setter);
bool IsPropertyObject(const RValue& value);
// getter(self, self, out, 1, [index as int64]); self = the bound object, else
// owner. Raises "Unable to get property" without a getter and "Dynamically
// bound property called with NULL self" without either object.
void Property_CallGetter(QvObjectBase* property, QvObjectBase* owner, int32_t index, RValue* out);
// setter(self, self, scratch, 2, [value, index as int64]); "Unable to set
// property" without a setter.
void Property_CallSetter(QvObjectBase* property, QvObjectBase* owner, int32_t index, const RValue* value);
