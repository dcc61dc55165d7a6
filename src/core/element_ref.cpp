/*
 * Gives array elements numbered cells, so that a handle can name an element through a cell instead
 * of a raw address. One global table holds the cells and a stack of free numbers; each array holds
 * a map from element index to cell number + 1, where 0 means none. MakeSlow finds or creates the
 * cell and stores the handle, and ElementRef_ForgetArray gives all of an array's cells back.
 */
#include "core/element_ref.h"

#include "core/memory_manager.h"

namespace element_ref_detail {

CellTable Table = {nullptr, 0, 0, nullptr, 0, 0};

namespace {

constexpr int32_t kMaxCells = int32_t(kCellMask);

// A free cell number, or -1 when the table is full.
int32_t TakeCell() {
    if (Table.freeCount > 0) return Table.freeCells[--Table.freeCount];
    if (Table.count == kMaxCells) return -1;
    if (Table.count == Table.capacity) {
        const int32_t grown = Table.capacity == 0 ? 64 : Table.capacity * 2;
        Table.cells = static_cast<Cell*>(KV_REALLOC(Table.cells, sizeof(Cell) * size_t(grown)));
        // The free stack is as large as the cell array, so releasing cells never has to grow it,
        // even when all are free.
        Table.freeCells = static_cast<int32_t*>(KV_REALLOC(Table.freeCells, sizeof(int32_t) * size_t(grown)));
        Table.capacity = grown;
    }
    Table.cells[Table.count] = Cell{nullptr, 0, 0};
    return Table.count++;
}

// The array's map from element index to cell number + 1 reaches index
// (which lies inside the array).
void ReachIndex(RefDynamicArrayOfRValue* array, int32_t index) {
    if (index < array->elementRefCapacity) return;
    // Doubled, raised to reach the index, then cut to the array's length: capacity 8, index 9 and
    // length 12 give 16, then 12. The 64-bit type keeps the doubling from overflowing.
    int64_t grown = int64_t(array->elementRefCapacity) * 2;
    if (grown < index + 1) grown = int64_t(index) + 1;
    if (grown > array->length) grown = array->length;
    auto* map = static_cast<int32_t*>(KV_REALLOC(array->elementRefs, sizeof(int32_t) * size_t(grown)));
    for (int64_t i = array->elementRefCapacity; i < grown; ++i) map[i] = 0;
    array->elementRefs = map;
    array->elementRefCapacity = int32_t(grown);
}

}  // namespace

bool MakeSlow(RValue* out, RefDynamicArrayOfRValue* array, int32_t index) {
    if (index < 0 || index >= array->length) return false;
    ReachIndex(array, index);
    // An element that already has a cell gets the same one again.
    int32_t cell = array->elementRefs[index] - 1;
    if (cell < 0) {
        cell = TakeCell();
        // With the table full, out and the map entry stay untouched.
        if (cell < 0) return false;
        Table.cells[cell].array = array;
        Table.cells[cell].index = index;
        array->elementRefs[index] = cell + 1;
        ++Table.live;
    }
    StoreHandle(out, cell);
    return true;
}

}  // namespace element_ref_detail

using namespace element_ref_detail;

// Cells hold a plain pointer to their array, so this must run before the array's memory goes away.
void ElementRef_ForgetArray(RefDynamicArrayOfRValue* array) {
    if (array->elementRefs == nullptr) return;
    for (int32_t i = 0; i < array->elementRefCapacity; ++i) {
        const int32_t cell = array->elementRefs[i] - 1;
        if (cell < 0) continue;
        Table.cells[cell].array = nullptr;
        // The generation outlives the release, because a reused cell is not reset; its next use
        // thus carries a different number from the last.
        Table.cells[cell].generation = (Table.cells[cell].generation + 1) & kGenerationMask;
        Table.freeCells[Table.freeCount++] = cell;
        --Table.live;
    }
    KV_FREE(array->elementRefs);
    array->elementRefs = nullptr;
    array->elementRefCapacity = 0;
}

int32_t ElementRef_LiveCount() { return Table.live; }
