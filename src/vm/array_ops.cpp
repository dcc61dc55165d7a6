/*
 * Resizes, shifts and compares script arrays directly in their item block, without copy-on-write
 * copies. Growing checks the limit, reserves room, fills the new slots and only then raises the
 * length, so the length never covers an unfilled slot. Shrinking lowers the length before any
 * value is released. Reserving and trimming can move the block, so array->items is read afresh
 * after either.
 */
#include "vm/array_ops.h"

#include <cstring>
#include <vector>

#include "core/element_ref.h"
#include "core/memory_manager.h"
#include "vm/array_access.h"
#include "vm/value_compare.h"

namespace {

// Overwrites without releasing, so it is only for slots that own nothing: newly reserved ones, or
// ones whose value was moved away bitwise.
void SetRealZero(RValue* v) {
    v->real = 0.0;
    v->flags = 0;
    v->kind = VALUE_REAL;
}

}  // namespace

RValue* ArrayOps_ResolveReference(RValue* argument) {
    if (argument->Kind() == VALUE_ARRAY) return argument;
    // Only a reference the runtime made is followed, never a bare address.
    return ElementRef_Resolve(*argument);
}

ArrayOwnerOverride::ArrayOwnerOverride(const RefDynamicArrayOfRValue* array) : saved_(CurrentArrayOwner) {
    CurrentArrayOwner = array->owner;
}

ArrayOwnerOverride::~ArrayOwnerOverride() { CurrentArrayOwner = saved_; }

void ArrayOps_Resize(RefDynamicArrayOfRValue* array, int32_t newLength) {
    const int32_t oldLength = array->length;
    if (newLength == oldLength) return;
    if (newLength < oldLength) {
        // The length drops first: an item being released is never seen as live.
        array->length = newLength;
        for (int32_t i = newLength; i < oldLength; ++i) ReleaseValue(&array->items[i]);
        Array_Trim(array);
        return;
    }
    Array_CheckGrowth(newLength);
    Array_Reserve(array, newLength);
    for (int32_t i = oldLength; i < newLength; ++i) SetRealZero(&array->items[i]);
    array->length = newLength;
}

void ArrayOps_OpenGap(RefDynamicArrayOfRValue* array, int32_t index, int32_t count) {
    if (count <= 0) return;
    const int32_t oldLength = array->length;
    // The sum is taken in 64 bits so that it cannot wrap before the check; the int32 addition
    // below then stays within the limit.
    Array_CheckGrowth(int64_t{oldLength} + count);
    const int32_t newLength = oldLength + count;
    Array_Reserve(array, newLength);
    int32_t gapStart = oldLength;
    if (index < oldLength) {
        // Ownership moves with the bits, so no counts change. With length 5, index 1 and count 2,
        // items 1..4 land in 3..6, and the stale bits in slots 1 and 2 are overwritten below, not
        // released.
        std::memmove(static_cast<void*>(array->items + index + count), array->items + index,
                     sizeof(RValue) * size_t(oldLength - index));
        gapStart = index;
    }
    for (int32_t i = gapStart; i < gapStart + count; ++i) SetRealZero(&array->items[i]);
    array->length = newLength;
}

void ArrayOps_DeleteRange(RefDynamicArrayOfRValue* array, int32_t index, int32_t count) {
    const int32_t length = array->length;
    // Comparing with length - index avoids overflow in index + count: length 5, index 3 and count
    // 10 give 2.
    if (count > length - index) count = length - index;
    if (count <= 0) return;
    // Move the doomed values out first, so that the array is whole while they
    // are released.
    std::vector<RValue> doomed(array->items + index, array->items + index + count);
    std::memmove(static_cast<void*>(array->items + index), array->items + index + count,
                 sizeof(RValue) * size_t(length - index - count));
    array->length = length - count;
    Array_Trim(array);
    for (RValue& v : doomed) ReleaseValue(&v);
}

void ArrayOps_RemoveLast(RefDynamicArrayOfRValue* array) {
    RValue last = array->items[array->length - 1];
    array->length -= 1;
    Array_Trim(array);
    ReleaseValue(&last);
}

bool Array_Compare(RefDynamicArrayOfRValue* a, RefDynamicArrayOfRValue* b, double tolerance) {
    struct Frame {
        RefDynamicArrayOfRValue* a;
        RefDynamicArrayOfRValue* b;
        int32_t next;
    };
    if (a->length != b->length) return false;
    std::vector<Frame> stack{{a, b, 0}};
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next >= top.a->length) {
            stack.pop_back();
            continue;
        }
        const RValue& x = top.a->items[top.next];
        const RValue& y = top.b->items[top.next];
        // Advanced before the push below, which may reallocate the stack and leave top dangling.
        ++top.next;
        RefDynamicArrayOfRValue* xa = ArrayOps_ArrayOf(&x);
        RefDynamicArrayOfRValue* ya = ArrayOps_ArrayOf(&y);
        if (xa != nullptr && ya != nullptr) {
            // Equal lengths are checked before a pair is pushed, so an index valid in a is also
            // valid in b.
            if (xa->length != ya->length) return false;
            bool inProgress = false;
            // If a[0] is a itself and b[0] is b itself, the pair is already on the stack and is
            // skipped, so the walk ends.
            for (const Frame& f : stack) inProgress = inProgress || (f.a == xa && f.b == ya);
            if (!inProgress) stack.push_back({xa, ya, 0});  // `top` is not used after this
            continue;
        }
        if (RValue_DeepEquals(x, y, tolerance) != 0) return false;
    }
    return true;
}
