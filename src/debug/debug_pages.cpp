/*
 * Writes bounded pages of game data structures and buffers into a debugger reply. Debug_SendDSPage
 * and Debug_SendBufferPage walk a request's list, echo each entry's identity and append its page
 * or a marker. The structure readers look up an index, write a header giving the extent and the
 * number of items sent, then write the items through Debug_WriteValue. They write nothing before
 * the lookup succeeds, which lets the caller put the marker where the header would have stood.
 */
#include "debug/debug_pages.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/console.h"
#include "core/value.h"
#include "data/buffer.h"
#include "data/buffer_table.h"
#include "data/ds_grid.h"
#include "data/ds_list.h"
#include "data/ds_map.h"
#include "data/ds_pools.h"
#include "data/ds_stack_queue.h"
#include "debug/debug_packets.h"

namespace {

// These numbers come from the request, so they are part of the protocol. Their order is not that
// of Debug_WriteDSCounts, which puts stacks before maps.
enum DebugDSKind : int32_t {
    kPageList = 0,
    kPageMap = 1,
    kPageStack = 2,
    kPageQueue = 3,
    kPagePriority = 4,
    kPageGrid = 5,
};

// A list count cut to the entries of the given size the request still holds.
int32_t ReadListCount(IBuffer* request, int32_t entrySize)
{
    const int32_t n = DebugRead_S32(request);
    // Zero, negative and unreadable counts all become 0, so the reply states an empty list, where
    // ReadCount in debug_packets.cpp would echo the negative number.
    if (n < 1) return 0;
    return std::min(n, DebugRead_Left(request) / entrySize);
}

void WriteValue(IBuffer* reply, const RValue& value) { Debug_WriteValue(&value, reply); }

}  // namespace

// Updates the caller's start, which must be used for indexing afterwards. With 120 items, start
// 100 gives 20 and start 0 gives 50; with 60 items, start -1 gives 0, and the total tells the
// client to ask by page. With 30 items, start 40 gives -10, sent as 0xFFFFFFF6, and the item loops
// do not run.
int32_t Debug_WriteDSPageHeader(IBuffer* reply, int32_t total, int32_t* start)
{
    int32_t count = 0;
    if (*start < 0) {
        *start = 0;
        count = total <= kDebugDSPageItems ? total : 0;
    } else {
        count = static_cast<int32_t>(std::min<int64_t>(int64_t(total) - *start, kDebugDSPageItems));
    }
    DebugWrite_U32(reply, static_cast<uint32_t>(total));
    DebugWrite_U32(reply, static_cast<uint32_t>(count));
    return count;
}

bool GetDSList(IBuffer* reply, int32_t index, int32_t start)
{
    const CDS_List* list = DsListPool.At(index);
    if (list == nullptr) return false;
    const int32_t count = Debug_WriteDSPageHeader(reply, list->Size(), &start);
    for (int32_t i = 0; i < count; ++i)
        if (const RValue* item = list->GetEntry(start + i)) WriteValue(reply, *item);
    return true;
}

bool GetDSMap(IBuffer* reply, int32_t index, int32_t start)
{
    // Held for the lookup and the whole walk, so the map stays the same between counting its
    // entries and sending them.
    DsMutexScope lock;
    const CDS_Map* map = DsMap_Get(index);
    if (map == nullptr) return false;
    const int32_t size = map->Size();
    const int32_t count = Debug_WriteDSPageHeader(reply, size, &start);
    // The map is read by walking it, not by position, so each page starts from the first entry
    // again. For start 2 and count 2, entries 0 and 1 are passed over, 2 and 3 are sent, and the
    // rest are visited without being written.
    int32_t seen = 0, sent = 0;
    map->ForEachEntry([&](const DsMapEntry& entry) {
        if (seen++ < start || sent >= count) return;
        WriteValue(reply, entry.key);
        WriteValue(reply, entry.value);
        ++sent;
    });
    // Logs one line for each entry the header promised but the walk did not yield.
    for (; sent < count; ++sent)
        DebugConsole->Output("GetDSMap ERROR: mapSize=%d startIndex=%d count=%d\n", size, start, count);
    return true;
}

bool GetDSStack(IBuffer* reply, int32_t index, int32_t start)
{
    const CDS_Stack* stack = DsStackPool.At(index);
    if (stack == nullptr) return false;
    std::vector<const RValue*> items;
    items.reserve(static_cast<size_t>(stack->Size()));
    stack->ForEachStored([&](const RValue& v) { items.push_back(&v); });
    const int32_t total = static_cast<int32_t>(items.size());
    const int32_t count = Debug_WriteDSPageHeader(reply, total, &start);
    // Runs backwards from the last stored value, so page 0 opens with it. With 5 items and start
    // 1, the indices are 3, 2, 1 and 0.
    for (int32_t i = 0; i < count; ++i) WriteValue(reply, *items[static_cast<size_t>(total - 1 - start - i)]);
    return true;
}

bool GetDSQueue(IBuffer* reply, int32_t index, int32_t start)
{
    const CDS_Queue* queue = DsQueuePool.At(index);
    if (queue == nullptr) return false;
    // Every slot of the array is visited; the live ones run from head to tail.
    std::vector<const RValue*> slots;
    queue->ForEachStored([&](const RValue& v) { slots.push_back(&v); });
    const int32_t slotCount = static_cast<int32_t>(slots.size());
    // Clamping both ends keeps head + total within the collected slots, whatever the queue's
    // indices say. With 8 slots, head 3 and tail 6, the total is 3; start 1 then sends slots 4 and
    // 5.
    const int32_t head = std::clamp(queue->HeadIndex(), 0, slotCount);
    const int32_t total = std::clamp(queue->TailIndex() - head, 0, slotCount - head);
    const int32_t count = Debug_WriteDSPageHeader(reply, total, &start);
    for (int32_t i = 0; i < count; ++i) WriteValue(reply, *slots[static_cast<size_t>(head + start + i)]);
    return true;
}

bool GetDSPriority(IBuffer* reply, int32_t index, int32_t start)
{
    const CDS_Priority* priority = DsPriorityPool.At(index);
    if (priority == nullptr) return false;
    std::vector<const RValue*> stored;  // value, priority, value, priority...
    priority->ForEachStored([&](const RValue& v) { stored.push_back(&v); });
    // Two stored values make one item, so totals and starts count pairs: item 3 is at positions 6
    // and 7.
    const int32_t total = static_cast<int32_t>(stored.size() / 2);
    const int32_t count = Debug_WriteDSPageHeader(reply, total, &start);
    for (int32_t i = 0; i < count; ++i) {
        const size_t at = 2 * static_cast<size_t>(start + i);
        WriteValue(reply, *stored[at]);
        double payload = 0.0;
        // The priority goes out as its eight payload bytes with no kind word, unlike the value
        // before it. Copying the bytes leaves them unchanged even if the value is not a real.
        std::memcpy(&payload, &stored[at + 1]->real, sizeof payload);
        DebugWrite_F64(reply, payload);
    }
    return true;
}

// Has its own header of width, height and columns sent, and start counts columns, not cells. A
// requested column is sent in full, however tall the grid is.
bool GetDSGrid(IBuffer* reply, int32_t index, int32_t start)
{
    const CDS_Grid* grid = DsGridPool.At(index);
    if (grid == nullptr) return false;
    const int32_t width = std::max(grid->Width(), 0);
    const int32_t height = std::max(grid->Height(), 0);
    int32_t columns = 0;
    if (start < 0) {
        start = 0;
        // The product is taken in 64 bits so large sides cannot overflow. A 20 x 20 grid has 400
        // cells and is sent whole; 21 x 20 has 420, so no columns follow and the client asks for
        // them singly.
        columns = int64_t(width) * height <= kDebugGridWholeCells ? width : 0;
    } else {
        // One column, and none past the grid's right edge.
        columns = start < width ? 1 : 0;
    }
    DebugWrite_U32(reply, static_cast<uint32_t>(width));
    DebugWrite_U32(reply, static_cast<uint32_t>(height));
    DebugWrite_U32(reply, static_cast<uint32_t>(columns));
    // Cells go out column by column, top to bottom, so the reader needs the height to split them.
    for (int32_t x = start; x < start + columns; ++x)
        for (int32_t y = 0; y < height; ++y) WriteValue(reply, *grid->Cell(x, y));
    return true;
}

void Debug_SendDSPage(IBuffer* request, IBuffer* reply)
{
    const int32_t n = ReadListCount(request, 12);
    DebugWrite_U32(reply, static_cast<uint32_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        const int32_t kind = DebugRead_S32(request);
        const int32_t index = DebugRead_S32(request);
        const int32_t start = DebugRead_S32(request);
        DebugWrite_U32(reply, static_cast<uint32_t>(kind));
        DebugWrite_U32(reply, static_cast<uint32_t>(index));
        // Echoes the start the readers will really use, since they turn a negative one into 0.
        DebugWrite_U32(reply, static_cast<uint32_t>(std::max(start, 0)));
        bool found = true;
        switch (kind) {
        case kPageList: found = GetDSList(reply, index, start); break;
        case kPageMap: found = GetDSMap(reply, index, start); break;
        case kPageStack: found = GetDSStack(reply, index, start); break;
        case kPageQueue: found = GetDSQueue(reply, index, start); break;
        case kPagePriority: found = GetDSPriority(reply, index, start); break;
        case kPageGrid: found = GetDSGrid(reply, index, start); break;
        // An unknown kind is answered with the three echoed words alone, with no marker, because
        // `found` stays true.
        default: break;
        }
        if (!found) DebugWrite_U32(reply, 0xFFFFFFFFu);
    }
}

void Debug_SendBufferPage(IBuffer* request, IBuffer* reply)
{
    const int32_t n = ReadListCount(request, 8);
    DebugWrite_U32(reply, static_cast<uint32_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        const int32_t id = DebugRead_S32(request);
        // Taken as unsigned, so -1 becomes a very high page number and ends up at the last page
        // instead of before the data.
        const uint32_t page = static_cast<uint32_t>(DebugRead_S32(request));
        DebugWrite_U32(reply, static_cast<uint32_t>(id));
        IBuffer* buffer = GetBuffer(id);
        // The request's own wrapper is not shown: it is gone when the reply is.
        if (buffer == nullptr || buffer == request) {
            DebugWrite_U32(reply, 0xFFFFFFFFu);
            continue;
        }
        // A buffer without a data block is shown as having size 0, which also keeps the copy below
        // from running.
        const int32_t size = (buffer->data != nullptr) ? std::max(buffer->size, 0) : 0;
        int64_t pageStart = int64_t(page) * kDebugBufferPageBytes;
        // A page past the end is replaced by the last one. For 2500 bytes, page 7 would start at
        // 7168, so 2499 / 1024 = 2 gives 2048, with 452 bytes sent. Using size - 1 matters for
        // exact multiples: 2048 bytes end on the page at 1024, not on an empty one at 2048.
        if (pageStart >= size) pageStart = size > 0 ? int64_t(size - 1) / kDebugBufferPageBytes * kDebugBufferPageBytes : 0;
        const int32_t bytes = static_cast<int32_t>(std::clamp<int64_t>(size - pageStart, 0, kDebugBufferPageBytes));
        DebugWrite_U32(reply, static_cast<uint32_t>(size));
        DebugWrite_U32(reply, static_cast<uint32_t>(buffer->kind));
        DebugWrite_U32(reply, static_cast<uint32_t>(buffer->alignment));
        DebugWrite_U32(reply, static_cast<uint32_t>(buffer->position));
        DebugWrite_U32(reply, static_cast<uint32_t>(pageStart));
        DebugWrite_U32(reply, static_cast<uint32_t>(bytes));
        if (bytes > 0) reply->WriteBufferBytes(buffer->data + pageStart, 1, bytes);
    }
}

void Debug_WriteDSCounts(IBuffer* reply)
{
    int32_t lists = 0, stacks = 0, maps = 0, queues = 0, priorities = 0, grids = 0;
    DsLists_CountUsed(&lists);
    DsStacks_CountUsed(&stacks);
    DsMaps_CountUsed(&maps);
    DsQueues_CountUsed(&queues);
    DsPriorities_CountUsed(&priorities);
    DsGrids_CountUsed(&grids);
    // The numbers are unlabelled, so this order is what tells the client which is which.
    for (int32_t n : {lists, stacks, maps, queues, priorities, grids}) DebugWrite_U32(reply, static_cast<uint32_t>(n));
}
