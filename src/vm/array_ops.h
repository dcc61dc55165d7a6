// The array work behind the array built-ins: reference arguments, the owner
// override, in-place resizing, deep comparison and sorting.
//
// Every operation keeps the array invariant of core/array_ref.h: `items`
// holds exactly `length` owned values and is null when the length is 0.
//
// Sorting is our own quicksort with three-way partitioning. Whatever the
// comparison answers (inconsistent, not antisymmetric, different on every
// call) or throws, it only ever touches indices inside its range, always
// ends, and leaves the items a permutation of what they were: each step is a
// whole swap of two 16-byte values made between comparisons. The partition
// keeps its pivot in the middle band, so every recursion shrinks.
#pragma once

#include <cstdint>
#include <utility>

#include "core/array_ref.h"
#include "core/value.h"

// An "array or reference" argument: the value itself when it is an array, the
// element an element reference names (a variable passed by reference), else
// null; a ptr value that is not a live reference is never followed. The
// element pointer is good only until script code runs or its array changes
// size: resolve again after either.
RValue* ArrayOps_ResolveReference(RValue* argument);

// The array of a value holding one, else null.
inline RefDynamicArrayOfRValue* ArrayOps_ArrayOf(const RValue* value) {
    return value != nullptr && value->Kind() == VALUE_ARRAY ? value->arr : nullptr;
}

// Works on an array on behalf of the array itself: CurrentArrayOwner becomes
// the array's own stamp, so no copy-on-write copy is made, until the scope
// ends (also by an exception).
class ArrayOwnerOverride {
public:
    explicit ArrayOwnerOverride(const RefDynamicArrayOfRValue* array);
    ~ArrayOwnerOverride();
    ArrayOwnerOverride(const ArrayOwnerOverride&) = delete;
    ArrayOwnerOverride& operator=(const ArrayOwnerOverride&) = delete;

private:
    int64_t saved_;
};

// New length; items from it on are released, new items are the real 0.
// newLength must not be negative.
void ArrayOps_Resize(RefDynamicArrayOfRValue* array, int32_t newLength);

// The length grows by count; items from index on move up by count and the
// gap is the real 0. An index beyond the length moves nothing.
void ArrayOps_OpenGap(RefDynamicArrayOfRValue* array, int32_t index, int32_t count);

// Releases min(count, length - index) items from index and closes the gap.
// Requires 0 <= index <= length and count >= 0.
void ArrayOps_DeleteRange(RefDynamicArrayOfRValue* array, int32_t index, int32_t count);

// Releases and removes the last item; the array must not be empty.
void ArrayOps_RemoveLast(RefDynamicArrayOfRValue* array);

// Equal lengths and equal items: two array items compare by this same rule,
// any other pair by RValue_DeepEquals with the tolerance giving 0. A pair of
// arrays met again while it is still being compared (a cycle) counts as
// equal. Walks with an explicit stack: nesting depth costs no native stack.
bool Array_Compare(RefDynamicArrayOfRValue* a, RefDynamicArrayOfRValue* b, double tolerance);

// ---- sorting --------------------------------------------------------------
namespace array_sort_detail {

template <class Compare>
int32_t MedianOfThree(RValue* items, int32_t a, int32_t b, int32_t c, Compare& compare) {
    if (compare(items[a], items[b]) < 0) {
        if (compare(items[b], items[c]) < 0) return b;
        return compare(items[a], items[c]) < 0 ? c : a;
    }
    if (compare(items[a], items[c]) < 0) return a;
    return compare(items[b], items[c]) < 0 ? c : b;
}

inline void Swap(RValue* items, int32_t i, int32_t j) {
    if (i != j) std::swap(items[i], items[j]);
}

}  // namespace array_sort_detail

// Sorts items[0..n) by compare(a, b) < 0 meaning a goes first. Not stable.
template <class Compare>
void ArrayOps_QuickSort(RValue* items, int32_t n, Compare&& compare) {
    using namespace array_sort_detail;
    int32_t lo = 0;
    int32_t hi = n;  // exclusive
    while (hi - lo > 1) {
        if (hi - lo <= 8) {
            // Insertion by adjacent swaps: stays in range whatever compare says.
            for (int32_t i = lo + 1; i < hi; ++i)
                for (int32_t j = i; j > lo && compare(items[j], items[j - 1]) < 0; --j) Swap(items, j, j - 1);
            return;
        }
        const int32_t mid = lo + (hi - lo) / 2;
        Swap(items, lo, hi - lo >= 40 ? MedianOfThree(items, lo, mid, hi - 1, compare) : mid);
        // A bitwise view of the pivot: the value itself stays in the range
        // (only ever swapped), so its references stay owned there.
        const RValue pivot = items[lo];
        int32_t lt = lo;      // [lo, lt) below the pivot
        int32_t i = lo + 1;   // [lt, i) with the pivot, itself included
        int32_t gt = hi - 1;  // (gt, hi) above the pivot
        while (i <= gt) {
            const int32_t c = compare(items[i], pivot);
            if (c < 0)
                Swap(items, lt++, i++);
            else if (c > 0)
                Swap(items, i, gt--);
            else
                ++i;
        }
        // The pivot's band [lt, gt] is never empty. Recurse into the smaller
        // side, loop on the larger: the native depth stays logarithmic.
        if (lt - lo < hi - gt - 1) {
            ArrayOps_QuickSort(items + lo, lt - lo, compare);
            lo = gt + 1;
        } else {
            ArrayOps_QuickSort(items + gt + 1, hi - gt - 1, compare);
            hi = lt;
        }
    }
}
