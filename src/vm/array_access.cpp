/*
 * Reads and writes array elements and whole array variables, and runs the getter and setter
 * functions of property objects. A write goes from ArraySetElement, which makes or clones the
 * member's array, to ArrayStoreValue, which grows it, and ends in Property_Set, which stores the
 * value or calls a setter. ArrayGetElement covers reads and also the intermediate steps of nested
 * indexing. An array whose owner differs from CurrentArrayOwner may be cloned before it is
 * changed. A bad index does not raise here: it is left in ArrayIndexErrorState for the caller. New
 * references are reported to the garbage collector together with the object that holds them.
 */
#include "vm/array_access.h"

#include <algorithm>

#include "core/element_ref.h"
#include "core/gc_generations.h"
#include "core/gc_settings.h"
#include "core/memory_manager.h"
#include "vm/runtime_error.h"

// The first field is 1 after a failed index and 0 when there is nothing to report.
ArrayIndexError ArrayIndexErrorState = {0, 0, 0, 0, -1};
// While this is null, LayerOwner falls back to GlobalObject.
QvObjectBase* ArrayLayerOwner = nullptr;
// The array that holds the element last handed out for nested indexing. Plain element reads reset
// it to null. It is stored here without taking a reference.
RefDynamicArrayOfRValue* CurrentArrayReference = nullptr;

namespace {

// out = the real 0, releasing what it held.
void ReleaseToRealZero(RValue* out) {
    // out must already hold a valid value, because it is released before it is overwritten.
    ReleaseValue(out);
    StoreReal(out, 0.0);
}

void FillIndexError(int32_t index, int32_t length) {
    ArrayIndexErrorState = ArrayIndexError{1, index, 0, length, -1};
}

QvObjectBase* LayerOwner() { return ArrayLayerOwner != nullptr ? ArrayLayerOwner : GlobalObject; }

// The member (any value, released here) becomes a new empty array held once.
RefDynamicArrayOfRValue* MakeMemberArray(RValue* member, QvObjectBase* barrierOwner) {
    // Created before the old value is released, so a failed allocation leaves the member as it
    // was.
    RefDynamicArrayOfRValue* array = NewArrayObject();
    ReleaseValue(member);
    member->arr = array;
    member->flags = 0;
    member->kind = VALUE_ARRAY;
    GC_RecordReference(barrierOwner, array);
    return array;
}

// Replaces the member's array by the writer's copy.
RefDynamicArrayOfRValue* CloneMemberArray(RValue* member, QvObjectBase* barrierOwner) {
    // Array_CloneForOwner drops the member's reference to the old array. The pointer is therefore
    // simply overwritten; releasing the member here would drop that reference twice.
    RefDynamicArrayOfRValue* clone = Array_CloneForOwner(member->arr, CurrentArrayOwner);
    member->arr = clone;
    GC_RecordReference(barrierOwner, clone);
    return clone;
}

// Grows to newLength items; new items are the real 0.
void GrowItems(RefDynamicArrayOfRValue* array, int32_t newLength) {
    Array_CheckGrowth(newLength);
    Array_Reserve(array, newLength);
    // The new slots are filled before length covers them, so length never includes an
    // uninitialised item. Callers pass a newLength above the current length; a smaller one would
    // cut items off without releasing them.
    for (int32_t i = array->length; i < newLength; ++i) StoreReal(&array->items[i], 0.0);
    array->length = newLength;
}

// The block may move, so pointers to items taken before this call are no longer valid. Capacity 0
// is kept as a null block.
void ResizeBlock(RefDynamicArrayOfRValue* array, int32_t capacity) {
    if (capacity == 0) {
        KV_FREE(array->items);
        array->items = nullptr;
    } else {
        array->items = static_cast<RValue*>(KV_REALLOC(array->items, sizeof(RValue) * size_t(capacity)));
    }
    array->capacity = capacity;
}

RValue Int64Value(int64_t v) {
    RValue r;
    r.i64 = v;
    r.flags = 0;
    r.kind = VALUE_INT64;
    return r;
}

// Slot 0 holds the object the property was bound to. Without one the property acts on the owner
// given at the call, which may be null, so callers test the result.
QvObjectBase* PropertySelf(QvObjectBase* property, QvObjectBase* owner) {
    QvObjectBase* bound = static_cast<QvObjectBase*>(property->slots[0].ptr);
    return bound != nullptr ? bound : owner;
}

}  // namespace

void ArrayIndexErrorState_Clear() { ArrayIndexErrorState = ArrayIndexError{0, 0, 0, 0, -1}; }

// ---- arrays ------------------------------------------------------------------------

RefDynamicArrayOfRValue* NewArrayObject() {
    // The single reference belongs to the caller.
    auto* array = new RefDynamicArrayOfRValue();
    array->refCount = 1;
    return array;
}

// For an array that has no block yet: the old items pointer is overwritten, not freed. length is
// left for the caller to set once the items hold values.
RValue* Array_AllocItems(RefDynamicArrayOfRValue* array, int32_t count) {
    array->items = count > 0 ? static_cast<RValue*>(KV_ALLOC(sizeof(RValue) * size_t(count), true)) : nullptr;
    array->capacity = count > 0 ? count : 0;
    return array->items;
}

void Array_Reserve(RefDynamicArrayOfRValue* array, int32_t needed) {
    if (needed <= array->capacity) return;
    // Grows by half to keep repeated appends cheap: from capacity 10, needing 11 gives 15 and
    // needing 40 gives 40. The sum is done in 64 bits so that it cannot overflow. The max with
    // needed keeps the upper bound from falling below the lower one, which std::clamp requires.
    const int64_t grown = int64_t{array->capacity} + array->capacity / 2;
    ResizeBlock(array, static_cast<int32_t>(std::clamp<int64_t>(grown, needed, std::max(needed, kMaxArrayLength))));
}

void Array_Trim(RefDynamicArrayOfRValue* array) {
    // Shrinks only at a quarter full or less, so an array that goes up and down a little is not
    // reallocated each time. With capacity 100, length 25 shrinks the block to 25 and length 26
    // leaves it.
    if (array->length > array->capacity / 4) return;
    ResizeBlock(array, array->length);
}

// Consumes the caller's reference to the source and returns a clone with one reference, so the
// caller replaces one pointer by the other.
RefDynamicArrayOfRValue* Array_CloneForOwner(RefDynamicArrayOfRValue* array, int64_t owner) {
    RefDynamicArrayOfRValue* clone = NewArrayObject();
    clone->owner = owner;
    if (array->length > 0) {
        Array_AllocItems(clone, array->length);
        // Puts the clone on the context stack while its items are copied, as the holder of the
        // references they bring.
        ContextStackScope barrierOwner(clone);
        for (int32_t i = 0; i < array->length; ++i) {
            // The slot gets a defined value first, so CopyValue does not meet the raw bytes of a
            // new block as its target.
            StoreUndefined(&clone->items[i]);
            CopyValue(&clone->items[i], &array->items[i]);
            // Each item is counted as soon as it is copied, so a copy that
            // runs out of memory half-way leaves a consistent array.
            clone->length = i + 1;
        }
    }
    // Released last, since this may free the items that were just being read.
    Array_Release(array);
    return clone;
}

// The pointer is good only until the array's block is resized. An unset value raises; any other
// non-array, a null array or an index out of range just gives null.
RValue* ArrayElementPtr(RValue* value, int32_t i) {
    if (value->Kind() == VALUE_UNSET) {
        RaiseRuntimeError("ARRAY argument is unset");
        return nullptr;
    }
    if (value->Kind() != VALUE_ARRAY || value->arr == nullptr) return nullptr;
    if (i < 0 || i >= value->arr->length) return nullptr;
    return &value->arr->items[i];
}

// With make, the element is turned into an array if needed and out receives a reference to it, for
// the next index of a nested access; grow also lets the array be extended up to index. Without
// make, out receives the element's value. False means that out holds the real 0, because the index
// was bad or no element reference was available.
bool ArrayGetElement(RValue* out, RValue* member, QvObjectBase* owner, int32_t index, bool make, bool grow) {
    if (index == kNoArrayIndex) {
        if (IsPropertyObject(*member)) {
            Property_CallGetter(member->obj, owner, kNoArrayIndex, out);
            return true;
        }
        if (member->Kind() == VALUE_ARRAY && member->arr != nullptr) Array_SetOwner(member->arr);
        CopyValue(out, member);
        return true;
    }

    if (member->Kind() != VALUE_ARRAY) {
        // make is tested before the property case, so it replaces any member that is not an array,
        // a property object included.
        if (make) {
            MakeMemberArray(member, LayerOwner());
        } else if (IsPropertyObject(*member)) {
            Property_CallGetter(member->obj, owner, index, out);
            return true;
        } else {
            RaiseRuntimeError("trying to index a variable which is not an array");
            // Errors suppressed: the member itself stands in.
            CopyValue(out, member);
            return true;
        }
    }

    RefDynamicArrayOfRValue* array = member->arr;
    if (array != nullptr) Array_SetOwner(array);
    // Nothing can be grown or made for a negative index, so this comes before the growing step. A
    // null array is reported with length 0.
    if (index < 0 || array == nullptr) {
        FillIndexError(index, array != nullptr ? array->length : 0);
        ReleaseToRealZero(out);
        return false;
    }

    if (make && grow) {
        if (index >= array->length) GrowItems(array, index + 1);
        // The member gets its own copy before one of its elements is handed out. array must be
        // reassigned, because the clone gave up the member's reference to the old array, which may
        // now be freed.
        if (array->owner != CurrentArrayOwner) array = CloneMemberArray(member, LayerOwner());
    }

    // Reached past the end by plain reads, and by making reads that may not grow.
    if (index >= array->length) {
        FillIndexError(index, array->length);
        ReleaseToRealZero(out);
        return false;
    }

    RValue* element = &array->items[index];
    if (make) {
        // The enclosing array is the holder reported for the new inner array.
        if (element->Kind() != VALUE_ARRAY) MakeMemberArray(element, array);
        // A handle (array, index), not the element's address: script code may
        // grow the array before the reference is used.
        if (!ElementRef_Make(out, array, index)) {
            RaiseRuntimeError("too many array element references");
            ReleaseToRealZero(out);
            return false;
        }
        CurrentArrayReference = array;
        return true;
    }
    if (IsPropertyObject(*element)) {
        Property_CallGetter(element->obj, owner, index, out);
        // Reset after the getter, which may run code that indexes arrays and sets this itself.
        CurrentArrayReference = nullptr;
        return true;
    }
    CopyValue(out, element);
    CurrentArrayReference = nullptr;
    return true;
}

void ArraySetElement(RValue* member, const RValue* value, QvObjectBase* owner, int32_t index) {
    const bool memberIsArray = member->Kind() == VALUE_ARRAY;
    // Writing a whole variable that is no array needs no array handling. A property object takes
    // the write through its setter, whatever the index.
    if ((index == kNoArrayIndex && !memberIsArray) || IsPropertyObject(*member)) {
        Property_Set(member, value, owner, index);
        return;
    }
    if (index == kNoArrayIndex) {
        if (member == value) return;
        if (value->Kind() == VALUE_ARRAY && value->arr != nullptr) Array_SetOwner(value->arr);
        // The new reference is taken before the old one goes: the value may be
        // the member's own array.
        RValue copy;
        StoreUndefined(&copy);
        CopyValue(&copy, value);
        ReleaseValue(member);
        *member = copy;
        return;
    }
    if (!memberIsArray || member->arr == nullptr) {
        MakeMemberArray(member, ContextStackTop());
    } else {
        RefDynamicArrayOfRValue* array = member->arr;
        // An array with a single reference is written in place even if its owner differs, as
        // nobody else can see the change. Only a shared one is cloned.
        if (array->owner != CurrentArrayOwner && array->refCount != 1) CloneMemberArray(member, ContextStackTop());
    }
    ArrayStoreValue(member, value, owner, index);
}

// A length of exactly kMaxArrayLength is allowed. The 64-bit parameter lets a caller pass a sum
// that would not fit in 32 bits.
void Array_CheckGrowth(int64_t newLength) {
    if (newLength > kMaxArrayLength)
        RaiseRuntimeError("Array length %lld is past the largest an array can have (%d)",
                          static_cast<long long>(newLength), kMaxArrayLength);
}

void ArrayStoreValue(RValue* arraySlot, const RValue* value, QvObjectBase* owner, int32_t index) {
    RefDynamicArrayOfRValue* array = arraySlot->Kind() == VALUE_ARRAY ? arraySlot->arr : nullptr;
    if (array == nullptr) {
        RaiseRuntimeError("trying to index a variable which is not an array");
        return;
    }
    Array_SetOwner(array);
    // Tested before the growing step, so a refused write leaves the length unchanged too.
    if ((array->arrayFlags & kArrayImmutableFlag) != 0) {
        RaiseRuntimeError("Unable to write to immutable array");
        return;
    }
    // No error is raised and nothing is stored; the caller learns of it from ArrayIndexErrorState.
    if (index < 0) {
        FillIndexError(index, array->length);
        return;
    }
    if (index >= array->length) {
        // A value inside the old item block moves with it.
        const RValue* oldBase = array->items;
        // For a[10] = a[2] on 3 items, value points into the block that growing may move. The
        // offset 2 is kept and applied to the new block; items 3 to 9 become the real 0.
        const bool inside = oldBase != nullptr && value >= oldBase && value < oldBase + array->length;
        const ptrdiff_t at = inside ? value - oldBase : 0;
        GrowItems(array, index + 1);
        if (inside) value = array->items + at;
    }
    ContextStackScope barrierOwner(array);
    // Going through Property_Set means that an element holding a property object has its setter
    // called instead of being replaced. The array is on the context stack meanwhile, as the holder
    // of the new reference.
    Property_Set(&array->items[index], value, owner, index);
}

void Property_Set(RValue* slot, const RValue* value, QvObjectBase* owner, int32_t index) {
    if (IsPropertyObject(*slot)) {
        Property_CallSetter(slot->obj, owner, index, value);
        return;
    }
    // Storing a slot into itself changes nothing, so the copy and release are skipped.
    if (slot == value) return;
    // Take the new reference first: the value may live inside what the slot
    // releases (an element of the array it holds).
    RValue copy;
    StoreUndefined(&copy);
    CopyValue(&copy, value);
    // After the release, the bits of copy move into the slot together with the reference they
    // carry, so copy itself is not released.
    ReleaseValue(slot);
    *slot = copy;
}

// ---- property objects ------------------------------------------------------------

QvObjectBase* NewPropertyObject(QvObjectBase* bound, ObjectNativeFunction getter, ObjectNativeFunction setter) {
    // The three slots are the bound object, the getter and the setter, stored as raw pointers;
    // PropertySelf, Property_CallGetter and Property_CallSetter rely on this order. A null bound
    // object makes the property act on the owner given at each call.
    QvObjectBase* p = QvObjectBase::Alloc(3, VALUE_UNSET, OBJECT_KIND_PROPERTY, true);
    p->prototype = nullptr;
    p->flags |= kObjectFlagExtensible;
    p->className = "Property";
    p->getHook = g_ObjectModelServices.standardGetHook;
    p->deleteHook = g_ObjectModelServices.standardDeleteHook;
    p->defineHook = g_ObjectModelServices.standardDefineHook;
    void* pointers[3] = {bound, reinterpret_cast<void*>(getter), reinterpret_cast<void*>(setter)};
    for (int i = 0; i < 3; ++i) {
        p->slots[i].ptr = pointers[i];
        p->slots[i].flags = 0;
        p->slots[i].kind = VALUE_PTR;
    }
    // The slots are plain pointers by kind, so the link to the bound object is reported
    // explicitly.
    GC_RecordReference(p, bound);
    return p;
}

// Checks the slots as well as the kind tag, so code that got true here can read slots 0 to 2
// without further tests.
bool IsPropertyObject(const RValue& value) {
    return value.Kind() == VALUE_OBJECT && value.obj != nullptr && value.obj->kindTag == OBJECT_KIND_PROPERTY &&
           value.obj->slots != nullptr && value.obj->slotCount >= 3;
}

// If there is no getter or no object to act on, and the raise returns, out keeps its old value.
void Property_CallGetter(QvObjectBase* property, QvObjectBase* owner, int32_t index, RValue* out) {
    auto getter = reinterpret_cast<ObjectNativeFunction>(property->slots[1].ptr);
    if (getter == nullptr) {
        RaiseRuntimeError("Unable to get property");
        return;
    }
    QvObjectBase* self = PropertySelf(property, owner);
    if (self == nullptr) {
        RaiseRuntimeError("Dynamically bound property called with NULL self");
        return;
    }
    // The getter is given the index as an int64; a read of the whole variable passes
    // kNoArrayIndex.
    RValue indexValue = Int64Value(index);
    RValue* args[1] = {&indexValue};
    // The old value goes before the call, so the getter starts with undefined and a getter that
    // sets nothing yields undefined.
    ReleaseValue(out);
    StoreUndefined(out);
    getter(self, self, out, 1, args);
    // The getter may return an array or object that is new to the current context, so the
    // reference is reported with the top of the context stack as its holder.
    const uint32_t k = out->Kind();
    if (k == VALUE_ARRAY) GC_RecordReference(ContextStackTop(), out->arr);
    if (k == VALUE_OBJECT || k == VALUE_ACCESSOR) GC_RecordReference(ContextStackTop(), out->obj);
}

void Property_CallSetter(QvObjectBase* property, QvObjectBase* owner, int32_t index, const RValue* value) {
    auto setter = reinterpret_cast<ObjectNativeFunction>(property->slots[2].ptr);
    if (setter == nullptr) {
        RaiseRuntimeError("Unable to set property");
        return;
    }
    QvObjectBase* self = PropertySelf(property, owner);
    if (self == nullptr) {
        RaiseRuntimeError("Dynamically bound property called with NULL self");
        return;
    }
    // A counted copy: the value may be an element of an array that the setter
    // shrinks or frees while it still reads its argument.
    RValue valueCopy;
    StoreUndefined(&valueCopy);
    CopyValue(&valueCopy, value);
    RValue indexValue = Int64Value(index);
    RValue* args[2] = {&valueCopy, &indexValue};
    // Receives whatever the setter returns; it is released unread.
    RValue scratch;
    StoreUndefined(&scratch);
    // Releasing in a destructor also covers a setter that leaves by an exception.
    struct Release {
        RValue* a;
        RValue* b;
        ~Release() {
            ReleaseValue(a);
            ReleaseValue(b);
        }
    } release{&valueCopy, &scratch};
    // The native shape counts the value only; the index follows it.
    setter(self, self, &scratch, 1, args);
}
