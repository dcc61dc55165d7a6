#include "core/element_ref.h"

#include "core/array_ref.h"
#include "core/memory_manager.h"

namespace {

constexpr uint64_t kTag = 0x7EFEull << 48;  // a non-canonical address: no pointer has it
constexpr uint64_t kTagMask = 0xFFFFull << 48;
constexpr int32_t kCellBits = 24;
constexpr uint32_t kCellMask = (1u << kCellBits) - 1;
constexpr uint32_t kGenerationMask = (1u << 24) - 1;
constexpr int32_t kMaxCells = int32_t(kCellMask);

struct Cell {
    RefDynamicArrayOfRValue* array;  // null: free
    int32_t index;
    uint32_t generation;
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
CellTable Table = {nullptr, 0, 0, nullptr, 0, 0};

uint64_t Handle(int32_t cell) {
    return kTag | (uint64_t(Table.cells[cell].generation & kGenerationMask) << kCellBits) | uint64_t(cell);
}

// A free cell number, or -1 when the table is full.
int32_t TakeCell() {
    if (Table.freeCount > 0) return Table.freeCells[--Table.freeCount];
    if (Table.count == kMaxCells) return -1;
    if (Table.count == Table.capacity) {
        const int32_t grown = Table.capacity == 0 ? 64 : Table.capacity * 2;
        Table.cells = static_cast<Cell*>(KV_REALLOC(Table.cells, sizeof(Cell) * size_t(grown)));
        Table.freeCells = static_cast<int32_t*>(KV_REALLOC(Table.freeCells, sizeof(int32_t) * size_t(grown)));
        Table.capacity = grown;
    }
    Table.cells[Table.count] = Cell{nullptr, 0, 0};
    return Table.count++;
}

// The array's map from element index to cell number + 1 reaches index.
void ReachIndex(RefDynamicArrayOfRValue* array, int32_t index) {
    if (index < array->elementRefCapacity) return;
    int64_t grown = int64_t(array->elementRefCapacity) * 2;
    if (grown < index + 1) grown = int64_t(index) + 1;
    if (grown > array->length) grown = array->length;
    auto* map = static_cast<int32_t*>(KV_REALLOC(array->elementRefs, sizeof(int32_t) * size_t(grown)));
    for (int64_t i = array->elementRefCapacity; i < grown; ++i) map[i] = 0;
    array->elementRefs = map;
    array->elementRefCapacity = int32_t(grown);
}

}  // namespace

bool ElementRef_HasTag(const RValue& value) {
    return value.Kind() == VALUE_PTR && (uint64_t(value.i64) & kTagMask) == kTag;
}

bool ElementRef_Make(RValue* out, RefDynamicArrayOfRValue* array, int32_t index) {
    if (index < 0 || index >= array->length) return false;
    ReachIndex(array, index);
    int32_t cell = array->elementRefs[index] - 1;
    if (cell < 0) {
        cell = TakeCell();
        if (cell < 0) return false;
        Table.cells[cell].array = array;
        Table.cells[cell].index = index;
        array->elementRefs[index] = cell + 1;
        ++Table.live;
    }
    ReleaseValue(out);
    out->i64 = int64_t(Handle(cell));
    out->flags = 0;
    out->kind = VALUE_PTR;
    return true;
}

RValue* ElementRef_Resolve(const RValue& value, RefDynamicArrayOfRValue** arrayOut) {
    if (!ElementRef_HasTag(value)) return nullptr;
    const uint64_t handle = uint64_t(value.i64);
    const int64_t cell = int64_t(handle & kCellMask);
    if (cell >= Table.count) return nullptr;
    const Cell& c = Table.cells[cell];
    if (c.array == nullptr || (c.generation & kGenerationMask) != ((handle >> kCellBits) & kGenerationMask))
        return nullptr;
    if (c.index >= c.array->length) return nullptr;
    if (arrayOut != nullptr) *arrayOut = c.array;
    return &c.array->items[c.index];
}

void ElementRef_ForgetArray(RefDynamicArrayOfRValue* array) {
    if (array->elementRefs == nullptr) return;
    for (int32_t i = 0; i < array->elementRefCapacity; ++i) {
        const int32_t cell = array->elementRefs[i] - 1;
        if (cell < 0) continue;
        Table.cells[cell].array = nullptr;
        Table.cells[cell].generation += 1;
        Table.freeCells[Table.freeCount++] = cell;
        --Table.live;
    }
    KV_FREE(array->elementRefs);
    array->elementRefs = nullptr;
    array->elementRefCapacity = 0;
}

int32_t ElementRef_LiveCount() { return Table.live; }
