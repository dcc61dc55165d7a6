// References to array elements: the ptr values that stand for "a variable
// passed by reference" (the nested-array write a[i][j] = v, array_get by
// reference, the reference arguments of the array built-ins).
//
// Such a value never holds an address. Its payload is a handle into the
// table of element references: a tag no real pointer carries (bits 48-63),
// a generation (bits 24-47) and a cell number (bits 0-23). A cell names an
// array and an index, so a reference survives the growth and shrinking of
// its array: each use finds the element in the array's current item block,
// and an index that has fallen off the end finds nothing. Only a handle whose
// cell is live and of the same generation is followed; any other ptr value
// (ptr(1), pointer_invalid, an address from a built-in) is not a reference.
//
// Cells are weak: a reference does not keep its array alive. When the
// collector frees an array (ClearWeakRefs, on the main thread, before the
// array is handed to the collector thread) or the array is destroyed, its
// cells are released and their generation moves on, so old handles resolve to
// nothing. An array keeps at most one cell per element index (a small map
// beside its items), so repeated nested writes reuse one cell and the table
// grows only with the elements that were ever referenced in live arrays.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "core/array_ref.h"
#include "core/value.h"

namespace element_ref_detail {

inline constexpr uint64_t kTag = 0x7EFEull << 48;  // a non-canonical address: no pointer has it
inline constexpr uint64_t kTagMask = 0xFFFFull << 48;
inline constexpr int32_t kCellBits = 24;
inline constexpr uint64_t kCellMask = (uint64_t(1) << kCellBits) - 1;
inline constexpr uint32_t kGenerationMask = (1u << 24) - 1;

struct Cell {
    RefDynamicArrayOfRValue* array;  // null: free
    int32_t index;
    uint32_t generation;  // kept within kGenerationMask
};

// Plain storage that is never destroyed: arrays destroyed during process
// exit may still ask for their cells to be forgotten.
struct CellTable {
    Cell* cells;
    int32_t count;
    int32_t capacity;
    int32_t* freeCells;  // a stack of free cell numbers
    int32_t freeCount;
    int32_t live;
};
extern CellTable Table;

inline void StoreHandle(RValue* out, int32_t cell) {
    ReleaseValue(out);
    out->i64 = int64_t(kTag | (uint64_t(Table.cells[cell].generation) << kCellBits) | uint64_t(cell));
    out->flags = 0;
    out->kind = VALUE_PTR;
}

// The element has no cell yet (or the index is out of range).
bool MakeSlow(RValue* out, RefDynamicArrayOfRValue* array, int32_t index);

}  // namespace element_ref_detail

// out (released first) = a reference to element index of array, which must
// lie inside the array. False, with out untouched, when the index is outside
// the array or the table is full.
inline bool ElementRef_Make(RValue* out, RefDynamicArrayOfRValue* array, int32_t index) {
    if (index >= 0 && index < array->elementRefCapacity && index < array->length) {
        const int32_t cell = array->elementRefs[index] - 1;
        if (cell >= 0) {
            element_ref_detail::StoreHandle(out, cell);
            return true;
        }
    }
    return element_ref_detail::MakeSlow(out, array, index);
}

// Whether the value carries the tag of a reference handle (live or not).
inline bool ElementRef_HasTag(const RValue& value) {
    using namespace element_ref_detail;
    return value.Kind() == VALUE_PTR && (uint64_t(value.i64) & kTagMask) == kTag;
}

// The element a reference names, in its array's current item block, or null
// when the value is not a live reference or the index is past the end. The
// pointer is good only until script code runs or the array changes size.
inline RValue* ElementRef_Resolve(const RValue& value, RefDynamicArrayOfRValue** arrayOut = nullptr) {
    using namespace element_ref_detail;
    if (!ElementRef_HasTag(value)) return nullptr;
    const uint64_t handle = uint64_t(value.i64);
    const uint64_t cell = handle & kCellMask;
    if (cell >= uint64_t(element_ref_detail::Table.count)) return nullptr;
    const Cell& c = element_ref_detail::Table.cells[cell];
    if (c.array == nullptr || c.generation != ((handle >> kCellBits) & kGenerationMask)) return nullptr;
    if (c.index >= c.array->length) return nullptr;
    if (arrayOut != nullptr) *arrayOut = c.array;
    return &c.array->items[c.index];
}

// Releases every cell of the array (its references resolve to nothing after).
void ElementRef_ForgetArray(RefDynamicArrayOfRValue* array);

// Cells in use; for tests.
int32_t ElementRef_LiveCount();
