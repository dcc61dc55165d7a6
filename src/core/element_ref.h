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

#include "core/value.h"

class RefDynamicArrayOfRValue;

// out (released first) = a reference to element index of array, which must
// lie inside the array. False, with out untouched, when the table is full.
bool ElementRef_Make(RValue* out, RefDynamicArrayOfRValue* array, int32_t index);

// The element a reference names, in its array's current item block, or null
// when the value is not a live reference or the index is past the end. The
// pointer is good only until script code runs or the array changes size.
RValue* ElementRef_Resolve(const RValue& value, RefDynamicArrayOfRValue** arrayOut = nullptr);

// Whether the value carries the tag of a reference handle (live or not).
bool ElementRef_HasTag(const RValue& value);

// Releases every cell of the array (its references resolve to nothing after).
void ElementRef_ForgetArray(RefDynamicArrayOfRValue* array);

// Cells in use; for tests.
int32_t ElementRef_LiveCount();
