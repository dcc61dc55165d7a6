// Element reads and writes of a local array, as inline cases of the
// pre-decoded loops: push.v local.<a>[] and pop.v.v local.<a>[] with the
// int32 index on the stack and the scope in the word, and conv.v.i of a real
// (the usual way to such an index).
//
// A read takes element i of the array the local holds when 0 <= i < length:
// a number-like element is copied, a string its count taken, a struct,
// instance or method passing the barrier under no owner (as the full read,
// which runs under no owner, copies them); the array is stamped with the
// running code's owner when it has none, and the nested-array reference is
// cleared, as the full read does.
//
// A write stores a number-like value over a number-like (or unset) element
// i < length, or appends it at i = length while the item block has room,
// when the array needs no copy first: its stamp is the running code's, or
// the local holds its only reference (copy-on-write, vm/array_access.h). The
// array is stamped when it has none.
//
// Anything else (no Locals made yet, a local that is no array, an index out
// of range or past the room, an immutable array, an array another owner
// shares, strings, references, property objects on either side) takes the
// handler (null returned), so every result, error and copy stays the same.
#pragma once

#include <cstdint>
#include <cstring>

#include "core/array_ref.h"
#include "vm/array_access.h"
#include "vm/interpreter.h"
#include "vm/local_access.h"
#include "vm/member_access.h"
#include "vm/member_cache.h"
#include "vm/value_conversions.h"

// The variable slot of a push.v or pop.v.v operand that names an element of
// a local (index on the stack, scope in the word), else -1.
int32_t VM_LocalElementSlot(uint32_t word, const uint8_t* operand);

// The array a local holds (its Locals member found with e's hint), else null.
[[gnu::always_inline]] inline RefDynamicArrayOfRValue* VM_LocalArray(int32_t slot, DispatchEntry* e,
                                                                      const VMExecContext* c)
{
    const RValue* m = VM_FindLocal(slot, e, c);
    if (m == nullptr || m->Kind() != VALUE_ARRAY) [[unlikely]]
        return nullptr;
    return m->arr;
}

// Element i of the array a local holds, as the full read gives it, its
// halves in *lo and *hi (the reference taken); false (nothing done) when the
// full read must run.
[[gnu::always_inline]] inline bool VM_ReadLocalElement(int32_t slot, DispatchEntry* e, int32_t i,
                                                       const VMExecContext* c, uint64_t* lo, uint64_t* hi)
{
    RefDynamicArrayOfRValue* array = VM_LocalArray(slot, e, c);
    if (array == nullptr || static_cast<uint32_t>(i) >= static_cast<uint32_t>(array->length)) [[unlikely]]
        return false;
    if (!VM_ReadTargetMember(&array->items[i], lo, hi)) [[unlikely]]
        return false;
    Array_SetOwner(array);
    CurrentArrayReference = nullptr;
    return true;
}

// push.v local.<a>[]: the int32 index item on top becomes the element.
[[gnu::always_inline]] inline uint8_t* VM_PushLocalElement(int32_t slot, DispatchEntry* e, uint8_t* sp,
                                                           VMExecContext* c)
{
    uint64_t lo, hi;
    if (!VM_ReadLocalElement(slot, e, VM_Load<int32_t>(sp), c, &lo, &hi)) [[unlikely]]
        return nullptr;
    sp = VM_EnsureItemRoom(c, sp + 4) - 16;
    std::memcpy(sp, &lo, 8);
    std::memcpy(sp + 8, &hi, 8);
    return sp;
}

// Element i of the array a local holds stored from the 16-byte item at
// value, as the full write stores it; false (nothing done) when the full
// write must run.
[[gnu::always_inline]] inline bool VM_WriteLocalElement(int32_t slot, DispatchEntry* e, int32_t i,
                                                        const uint8_t* value, const VMExecContext* c)
{
    RefDynamicArrayOfRValue* array = VM_LocalArray(slot, e, c);
    if (array == nullptr) [[unlikely]]
        return false;
    uint64_t lo, hi;
    std::memcpy(&lo, value, 8);
    std::memcpy(&hi, value + 8, 8);
    const bool own = array->owner == CurrentArrayOwner || array->refCount == 1;
    if (!own || (array->arrayFlags & kArrayImmutableFlag) || !VM_CopiedAsItIs(hi) || i < 0) [[unlikely]]
        return false;
    if (i < array->length) {
        RValue* item = &array->items[i];
        if ((kSlowPathKindBits >> (item->kind & 31)) & 1) [[unlikely]]
            return false;
        std::memcpy(item, &lo, 8);
        std::memcpy(reinterpret_cast<uint8_t*>(item) + 8, &hi, 8);
    } else if (i == array->length && i < array->capacity) {
        RValue* item = &array->items[i];
        std::memcpy(item, &lo, 8);
        std::memcpy(reinterpret_cast<uint8_t*>(item) + 8, &hi, 8);
        array->length = i + 1;
    } else {
        return false;
    }
    Array_SetOwner(array);
    return true;
}

// pop.v.v local.<a>[]: the int32 index item on top, the value below it.
[[gnu::always_inline]] inline uint8_t* VM_PopLocalElement(int32_t slot, DispatchEntry* e, uint8_t* sp,
                                                          const VMExecContext* c)
{
    if (!VM_WriteLocalElement(slot, e, VM_Load<int32_t>(sp), sp + 4, c)) [[unlikely]]
        return nullptr;
    return sp + 20;
}

// The int32 that conv.v.i makes of a real or bool local (the whole kind
// word, as the conversion reads it); false for any other.
[[gnu::always_inline]] inline bool VM_LocalIndex(DispatchEntry* e, const VMExecContext* c, int32_t* index)
{
    const RValue* m = VM_FindLocal(e->aux, e, c);
    if (m == nullptr || (m->kind != VALUE_REAL && m->kind != VALUE_BOOL)) [[unlikely]]
        return false;
    *index = TruncateToInt32(m->real);
    return true;
}

// push.l.v local.<i> (entry e), conv.v.i, push.v local.<a>[] in one: a[i].
[[gnu::always_inline]] inline uint8_t* VM_PushElementAtLocal(DispatchEntry* e, uint8_t* sp, VMExecContext* c)
{
    int32_t i;
    uint64_t lo, hi;
    if (!VM_LocalIndex(e, c, &i) || !VM_ReadLocalElement(e[2].aux, e + 2, i, c, &lo, &hi)) [[unlikely]]
        return nullptr;
    return VM_PushItemHalves(lo, hi, sp, c);
}

// push.l.v local.<i> (entry e), conv.v.i, pop.v.v local.<a>[] in one: a[i]
// = the value on top.
[[gnu::always_inline]] inline uint8_t* VM_PopElementAtLocal(DispatchEntry* e, uint8_t* sp, const VMExecContext* c)
{
    int32_t i;
    if (!VM_LocalIndex(e, c, &i) || !VM_WriteLocalElement(e[2].aux, e + 2, i, sp, c)) [[unlikely]]
        return nullptr;
    return sp + 16;
}

// push.l.v local.<v> (entry e), then push.l.v local.<i>, conv.v.i and
// pop.v.v local.<a>[] in one: a[i] = v, the local's item stored as the
// write stores a pushed one; false (nothing done) otherwise.
[[gnu::always_inline]] inline bool VM_StoreLocalAtLocalElement(DispatchEntry* e, const VMExecContext* c)
{
    const RValue* v = VM_FindLocal(e->aux, e, c);
    int32_t i;
    return v != nullptr && VM_LocalIndex(e + 1, c, &i) &&
           VM_WriteLocalElement(e[3].aux, e + 3, i, reinterpret_cast<const uint8_t*>(v), c);
}

// push.l.v local.<x> (entry e), a[i] as kFastPushElementAtLocal reads it
// (entries e + 1 to e + 3) and the arithmetic of the two stored into a local
// (e + 4, e + 5) in one: with x and the element reals and the local a
// number-like one, *l and *r are x and the element, *target the local, and
// the read's own steps are done (the array stamped, the nested-array
// reference cleared); false (nothing done) otherwise.
[[gnu::always_inline]] inline bool VM_LocalAndElementReals(DispatchEntry* e, const VMExecContext* c, double* l,
                                                           double* r, RValue** target)
{
    const RValue* x = VM_FindLocal(e->aux, e, c);
    int32_t i;
    if (x == nullptr || x->kind != VALUE_REAL || !VM_LocalIndex(e + 1, c, &i)) [[unlikely]]
        return false;
    RefDynamicArrayOfRValue* array = VM_LocalArray(e[3].aux, e + 3, c);
    if (array == nullptr || static_cast<uint32_t>(i) >= static_cast<uint32_t>(array->length) ||
        array->items[i].kind != VALUE_REAL) [[unlikely]]
        return false;
    RValue* y = VM_FindLocal(e[5].aux, e + 5, c);
    if (y == nullptr || ((kSlowPathKindBits >> (y->kind & 31)) & 1)) [[unlikely]]
        return false;
    *l = x->real;
    *r = array->items[i].real;
    *target = y;
    Array_SetOwner(array);
    CurrentArrayReference = nullptr;
    return true;
}

// conv.v.i of a real or bool value: the value becomes the int32 item that
// ends where it ended; null for any other kind (the whole kind word, as the
// handler reads it).
[[gnu::always_inline]] inline uint8_t* VM_ConvRealToInt(uint8_t* sp)
{
    const uint32_t kind = VM_Load<uint32_t>(sp + 12);
    if (kind != VALUE_REAL && kind != VALUE_BOOL) [[unlikely]]
        return nullptr;
    const int32_t i = TruncateToInt32(VM_Load<double>(sp));
    VM_Store<int32_t>(sp + 12, i);
    return sp + 12;
}
