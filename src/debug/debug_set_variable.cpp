/*
 * Carries out one cell edit sent by the debugger and replies with one word for success or failure.
 * Debug_SetVariable decodes the position and builds the new value, then picks a setter by
 * structure kind. The setter checks that the structure and position exist, turns the item number
 * into a stored cell and lets StoreCell replace its contents. The setters copy the value, so the
 * caller keeps its own and releases it.
 */
#include "debug/debug_set_variable.h"

#include <cstring>
#include <vector>

#include "core/gc_generations.h"
#include "core/memory_manager.h"
#include "core/value.h"
#include "data/buffer.h"
#include "data/ds_collect.h"
#include "data/ds_grid.h"
#include "data/ds_list.h"
#include "data/ds_map.h"
#include "data/ds_pools.h"
#include "data/ds_stack_queue.h"
#include "debug/debug_packets.h"
#include "vm/interpreter.h"
#include "vm/string_values.h"

namespace {

// The cell write every structure shares: the structure's proxy owns the
// store, the old value goes, the new one is copied in with its references.
// The containers hand out their stored values read-only; the cell belongs to
// the structure, which is not itself const.
void StoreCell(DS_GCProxy* proxy, const RValue* cell, const RValue* value, bool releaseOnly)
{
    RValue* slot = const_cast<RValue*>(cell);
    // The push and the pop below bracket both the release and the copy, so the two run with the
    // structure's proxy on the context stack. An early return between them would leave that stack
    // unbalanced.
    ContextStackPush(proxy);
    // Grid cells take the plain release; the other structures go through DsReleaseEntry.
    if (releaseOnly) {
        ReleaseValue(slot);
    } else {
        DsReleaseEntry(slot);
    }
    VM_CopyValueReferences(slot, value);  // the payload and its references
    // Flags and kind are set apart from the payload; without these lines the new payload would be
    // read under the old value's kind.
    slot->flags = value->flags;
    slot->kind = value->kind;
    ContextStackPop(1);
}

}  // namespace

bool DebugDS_SetListValue(int32_t index, int32_t item, const RValue* value)
{
    CDS_List* list = DsListPool.At(index);
    // There is no range test here: a null entry stands for a bad position.
    const RValue* cell = list != nullptr ? list->GetEntry(item) : nullptr;
    if (cell == nullptr) return false;
    StoreCell(list->proxy, cell, value, false);
    return true;
}

bool DebugDS_SetMapValue(int32_t index, int32_t item, const RValue* value)
{
    // The lock is held until the function returns, so it covers both the search for the cell and
    // the write to it.
    DsMutexScope lock;
    CDS_Map* map = DsMap_Get(index);
    if (map == nullptr || item < 0 || item >= map->Size()) return false;
    const RValue* cell = nullptr;
    int32_t seen = 0;
    map->ForEachEntry([&](const DsMapEntry& entry) {
        // The item is a position in the map's walking order, not a key: item 2 is the third entry
        // visited. The walk goes on after the match, but the counter matches only once.
        if (seen++ == item) cell = &entry.value;
    });
    if (cell == nullptr) return false;
    StoreCell(map->proxy, cell, value, false);
    return true;
}

bool DebugDS_SetStackValue(int32_t index, int32_t item, const RValue* value)
{
    CDS_Stack* stack = DsStackPool.At(index);
    if (stack == nullptr || item < 0 || item >= stack->Size()) return false;
    std::vector<const RValue*> items;  // bottom first
    stack->ForEachStored([&](const RValue& v) { items.push_back(&v); });
    if (static_cast<size_t>(item) >= items.size()) return false;
    // Item 0 is the top of the stack while the collected cells run from the bottom: with 5 stored,
    // item 1 is cell 5 - 1 - 1 = 3.
    StoreCell(stack->proxy, items[items.size() - 1 - static_cast<size_t>(item)], value, false);
    return true;
}

bool DebugDS_SetQueueValue(int32_t index, int32_t item, const RValue* value)
{
    CDS_Queue* queue = DsQueuePool.At(index);
    if (queue == nullptr || item < 0 || item >= queue->Size()) return false;
    std::vector<const RValue*> slots;  // every slot; the live ones from the head
    queue->ForEachStored([&](const RValue& v) { slots.push_back(&v); });
    // Items count from the head, and the walk also yields the slots before it: with the head at 3,
    // item 2 is slot 5. The sum is made in 64 bits so that it cannot overflow.
    const int64_t at = int64_t(queue->HeadIndex()) + item;
    if (queue->HeadIndex() < 0 || at >= static_cast<int64_t>(slots.size())) return false;
    StoreCell(queue->proxy, slots[static_cast<size_t>(at)], value, false);
    return true;
}

bool DebugDS_SetPriorityValue(int32_t index, int32_t item, const RValue* value)
{
    CDS_Priority* priority = DsPriorityPool.At(index);
    if (priority == nullptr || item < 0 || item >= priority->Size()) return false;
    std::vector<const RValue*> stored;  // value, priority, value, priority...
    priority->ForEachStored([&](const RValue& v) { stored.push_back(&v); });
    // Values and priorities alternate, so item 2 is at index 4 and its priority at 5. Only the
    // value is replaced; the priority stays.
    const size_t at = 2 * static_cast<size_t>(item);
    if (at >= stored.size()) return false;
    StoreCell(priority->proxy, stored[at], value, false);
    return true;
}

bool DebugDS_SetGridValue(int32_t index, int32_t column, int32_t row, const RValue* value)
{
    CDS_Grid* grid = DsGridPool.At(index);
    if (grid == nullptr || !grid->Inside(column, row)) return false;
    // A grid may have no proxy yet. It is made here, before StoreCell pushes it, when the new
    // value is of a kind that needs one.
    if (grid->proxy == nullptr && DsValueNeedsProxy(value->kind)) DsEnsureProxy(grid->proxy, DS_KIND_GRID, grid);
    StoreCell(grid->proxy, grid->Cell(column, row), value, true);
    return true;
}

void Debug_SetVariable(IBuffer* reply, IBuffer* request)
{
    const int32_t kind = DebugRead_S32(request);
    const int32_t index = DebugRead_S32(request);
    const int32_t item = DebugRead_S32(request);
    // The row is read for every kind, though only a grid uses it, because the value kind comes
    // after it in the request.
    const int32_t row = DebugRead_S32(request);
    const int32_t valueKind = DebugRead_S32(request);

    RValue value{};
    value.kind = VALUE_UNDEFINED;
    bool read = true;
    if (valueKind == 1) {
        int32_t n = 0;
        uint8_t* bytes = Debug_ReadBytes(request, &n);
        read = bytes != nullptr;
        if (read) {
            std::string text(reinterpret_cast<const char*>(bytes), static_cast<size_t>(n));
            const size_t end = text.find('\0');
            // The text ends at its first zero byte: the five bytes a, b, 0, c, d store "ab".
            if (end != std::string::npos) text.resize(end);
            NewStringRecord(&value, text.c_str());
            KV_FREE(bytes);
        }
    } else {
        double number = 0.0;
        // With fewer than 8 bytes left nothing is read or stored, and the reply is 0.
        read = DebugRead_Left(request) >= 8;
        if (read) {
            // The number is copied bytewise because it may lie unaligned in the request.
            std::memcpy(&number, request->data + request->position, 8);
            request->position += 8;
        }
        value.real = number;
        value.kind = VALUE_REAL;
    }

    bool stored = false;
    if (read) {
        switch (kind) {
        case 0: stored = DebugDS_SetListValue(index, item, &value); break;
        case 1: stored = DebugDS_SetMapValue(index, item, &value); break;
        case 2: stored = DebugDS_SetStackValue(index, item, &value); break;
        case 3: stored = DebugDS_SetQueueValue(index, item, &value); break;
        case 4: stored = DebugDS_SetPriorityValue(index, item, &value); break;
        case 5: stored = DebugDS_SetGridValue(index, item, row, &value); break;
        default: break;
        }
    }
    // The cell holds its own references by now, so the local value is released whether or not it
    // was stored.
    ReleaseValue(&value);
    DebugWrite_U32(reply, stored ? 1u : 0u);
}
