#include "core/value.h"

#include "core/array_ref.h"
#include "core/string_record.h"

ValueWriteBarrier ValueWriteBarrierHook = nullptr;

void CopyValueReferences(RValue* dest, const RValue* src) {
    switch (src->Kind()) {
    case VALUE_STRING:
        dest->str = src->str;
        if (dest->str != nullptr) StringRecord_AddRef(dest->str);
        break;
    case VALUE_ARRAY:
        dest->arr = src->arr;
        if (dest->arr != nullptr) {
            Array_AddRef(dest->arr);
            Array_SetOwner(dest->arr);
            if (ValueWriteBarrierHook != nullptr) ValueWriteBarrierHook(*dest);
        }
        break;
    case VALUE_OBJECT:
        dest->obj = src->obj;
        if (dest->obj != nullptr && ValueWriteBarrierHook != nullptr) ValueWriteBarrierHook(*dest);
        break;
    case VALUE_PTR:
        // Ownership never travels with a copy: two owners would destroy the
        // target twice.
        dest->ptr = src->ptr;
        dest->flags &= ~kOwnedPointerFlag;
        break;
    default:
        dest->i64 = src->i64;
        break;
    }
}

void CopyValue_Slow(RValue* dest, const RValue* src) {
    if (dest == src) return;
    // The new reference is taken before the old one is dropped, so a copy
    // between two values sharing the last count keeps the target alive.
    const RValue old = *dest;
    dest->kind = src->kind;
    dest->flags = src->flags;
    CopyValueReferences(dest, src);
    if (HoldsReference(old)) {
        RValue dropped = old;
        ReleaseValue_Slow(&dropped);
    }
}

void ReleaseValue_Slow(RValue* value) {
    switch (value->Kind()) {
    case VALUE_STRING:
        if (value->str != nullptr) ReleaseStringRecord(value->str);
        value->i64 = 0;
        break;
    case VALUE_ARRAY:
        if (value->arr != nullptr) {
            Array_Release(value->arr);
            Array_SetOwner(value->arr);
        }
        break;
    case VALUE_PTR:
        if ((value->flags & kOwnedPointerFlag) != 0 && value->ptr != nullptr) {
            delete static_cast<OwnedPointerObject*>(value->ptr);
            value->ptr = nullptr;  // a second release finds nothing to destroy
        }
        break;
    default:
        break;
    }
}
