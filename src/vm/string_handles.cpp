/*
 * Maps integer handles to string records and holds the current string table, whose lengths are
 * measured one entry at a time. New handles come from the free list first, then from the unused
 * end of a growing array. Taking a handle frees its slot and passes the record to the caller,
 * while releasing it gives up the record too.
 */
#include "vm/string_handles.h"

#include <cstdint>
#include <cstring>

#include "core/memory_manager.h"

namespace {

// slots[h] holds the record of handle h; a free slot holds the next free
// handle tagged with bit 0 (records are at least 4-byte aligned). serials[h]
// is the serial handle h was made with.
struct HandleTable {
    uintptr_t* slots = nullptr;
    uint64_t* serials = nullptr;
    uint32_t capacity = 0;
    uint32_t used = 1;  // handle 0 is never given out
    uint32_t freeHead = 0;
};
HandleTable s_handleTable;

bool IsFree(uintptr_t slot) { return (slot & 1u) != 0; }

// Capacity goes 0, 256, 512 and is raised last, so after a failed allocation it still fits both
// arrays and the caller sees no room. The new slots pointer is stored before serials grow, since
// the old block may already be gone.
void Grow()
{
    uint32_t capacity = s_handleTable.capacity ? s_handleTable.capacity * 2 : 256;
    auto* grown = static_cast<uintptr_t*>(KV_REALLOC(s_handleTable.slots, sizeof(uintptr_t) * capacity));
    if (!grown) return;
    s_handleTable.slots = grown;
    auto* serials = static_cast<uint64_t*>(KV_REALLOC(s_handleTable.serials, sizeof(uint64_t) * capacity));
    if (!serials) return;
    s_handleTable.serials = serials;
    s_handleTable.capacity = capacity;
    if (s_handleTable.capacity > 0) s_handleTable.slots[0] = 1;
}

}  // namespace

uint64_t StringHandleNextSerial = 1;
int32_t StringHandleLive = 0;

uint32_t StringHandle_New(StringRecord* record)
{
    if (!record) return 0;
    uint32_t h;
    if (s_handleTable.freeHead != 0) {
        h = s_handleTable.freeHead;
        s_handleTable.freeHead = static_cast<uint32_t>(s_handleTable.slots[h] >> 1);
    } else {
        if (s_handleTable.used >= s_handleTable.capacity) Grow();
        if (s_handleTable.used >= s_handleTable.capacity) {
            // The record is consumed on failure too, so the caller must not release it again.
            ReleaseStringRecord(record);
            return 0;
        }
        h = s_handleTable.used++;
    }
    s_handleTable.slots[h] = reinterpret_cast<uintptr_t>(record);
    // A reused handle gets a new serial, so age is judged by serial and not by handle number.
    s_handleTable.serials[h] = StringHandleNextSerial++;
    ++StringHandleLive;
    return h;
}

StringRecord* StringHandle_Get(uint32_t handle)
{
    // Slots from used upward have not been written yet and must not be read.
    if (handle == 0 || handle >= s_handleTable.used) return nullptr;
    uintptr_t slot = s_handleTable.slots[handle];
    return IsFree(slot) ? nullptr : reinterpret_cast<StringRecord*>(slot);
}

StringRecord* StringHandle_Take(uint32_t handle)
{
    StringRecord* record = StringHandle_Get(handle);
    if (!record) return nullptr;
    // With freeHead 3 the slot stores 7, which StringHandle_New shifts back to 3; a stored 1 ends
    // the list.
    s_handleTable.slots[handle] = (static_cast<uintptr_t>(s_handleTable.freeHead) << 1) | 1u;
    s_handleTable.freeHead = handle;
    --StringHandleLive;
    return record;
}

void StringHandle_Release(uint32_t handle)
{
    if (StringRecord* record = StringHandle_Take(handle)) ReleaseStringRecord(record);
}

int32_t StringHandle_LiveCount()
{
    return StringHandleLive;
}

void StringHandle_ReleaseMadeSince(StringHandleMark mark)
{
    for (uint32_t h = 1; h < s_handleTable.used; ++h)
        if (!IsFree(s_handleTable.slots[h]) && s_handleTable.serials[h] >= mark.serial) StringHandle_Release(h);
}

VMStringTableRows VM_StringTable;

void VM_SetStringTable(const uint8_t* const* entries, int32_t count)
{
    // Only the lengths array is owned here; the entries stay the caller's and must outlive their
    // use.
    KV_FREE(VM_StringTable.lengths);
    VM_StringTable = VMStringTableRows{};
    VM_StringTable.entries = entries;
    VM_StringTable.count = entries ? count : 0;
    if (VM_StringTable.count > 0)
        VM_StringTable.lengths =
            static_cast<int32_t*>(KV_ALLOC(sizeof(int32_t) * static_cast<size_t>(VM_StringTable.count), true));
}

int32_t VM_StringTableCount()
{
    return VM_StringTable.count;
}

const char* VM_StringTableText(int32_t index)
{
    if (index < 0 || index >= VM_StringTable.count || !VM_StringTable.entries[index]) return nullptr;
    return reinterpret_cast<const char*>(VM_StringTable.entries[index] + 4);
}

// The index must already be valid, as nothing is checked here. The result counts the terminator,
// so "abc" gives 4; 0 means too long, with nothing stored.
int32_t VM_StringTableMeasure(int32_t index)
{
    const size_t n = std::strlen(reinterpret_cast<const char*>(VM_StringTable.entries[index] + 4));
    if (n >= static_cast<size_t>(INT32_MAX)) return 0;
    VM_StringTable.lengths[index] = static_cast<int32_t>(n) + 1;
    return static_cast<int32_t>(n) + 1;
}
