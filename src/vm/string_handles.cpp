#include "vm/string_handles.h"

#include <atomic>

#include "core/memory_manager.h"
#include "vm/string_values.h"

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
            ReleaseStringRecord(record);
            return 0;
        }
        h = s_handleTable.used++;
    }
    s_handleTable.slots[h] = reinterpret_cast<uintptr_t>(record);
    s_handleTable.serials[h] = StringHandleNextSerial++;
    ++StringHandleLive;
    return h;
}

StringRecord* StringHandle_Get(uint32_t handle)
{
    if (handle == 0 || handle >= s_handleTable.used) return nullptr;
    uintptr_t slot = s_handleTable.slots[handle];
    return IsFree(slot) ? nullptr : reinterpret_cast<StringRecord*>(slot);
}

StringRecord* StringHandle_Take(uint32_t handle)
{
    StringRecord* record = StringHandle_Get(handle);
    if (!record) return nullptr;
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

namespace {
const uint8_t* const* s_stringEntries = nullptr;
int32_t s_stringCount = 0;

// One record per table entry pushed so far, made at its first push: a push
// shares it, so the same constant pushed again and again costs no
// allocation and its text keeps one address. The table's hold on a record is
// kStringTableHold references, so that a record is known for one of the
// table's by its count alone, while anyone holds it (and a shared record is
// never grown in place: that needs a count of 1).
StringRecord** s_constantRecords = nullptr;
int32_t s_constantCapacity = 0;

void ReleaseConstantRecords()
{
    for (int32_t i = 0; i < s_constantCapacity; ++i) {
        StringRecord* record = s_constantRecords[i];
        if (record != nullptr &&
            std::atomic_ref<int32_t>(record->refCount).fetch_sub(kStringTableHold, std::memory_order_acq_rel) ==
                kStringTableHold)
            StringRecord_Free(record);
    }
    KV_FREE(s_constantRecords);
    s_constantRecords = nullptr;
    s_constantCapacity = 0;
    ++VMStringTableEpoch;
}

[[gnu::noinline]] StringRecord* MakeConstantRecord(int32_t index, const char* text)
{
    if (index >= s_constantCapacity) {
        int32_t capacity = s_constantCapacity ? s_constantCapacity : 64;
        while (capacity <= index) capacity *= 2;
        if (capacity > s_stringCount) capacity = s_stringCount;
        auto* grown = static_cast<StringRecord**>(KV_REALLOC(s_constantRecords, sizeof(StringRecord*) * capacity));
        if (!grown) return NewStringRecordFromText(text);
        for (int32_t i = s_constantCapacity; i < capacity; ++i) grown[i] = nullptr;
        s_constantRecords = grown;
        s_constantCapacity = capacity;
    }
    StringRecord* record = NewStringRecordFromText(text);
    s_constantRecords[index] = record;
    std::atomic_ref<int32_t>(record->refCount).fetch_add(kStringTableHold, std::memory_order_relaxed);
    return record;
}
}  // namespace

void VM_SetStringTable(const uint8_t* const* entries, int32_t count)
{
    ReleaseConstantRecords();
    s_stringEntries = entries;
    s_stringCount = entries ? count : 0;
}

int32_t VM_StringTableCount()
{
    return s_stringCount;
}

const char* VM_StringTableText(int32_t index)
{
    if (index < 0 || index >= s_stringCount || !s_stringEntries[index]) return nullptr;
    return reinterpret_cast<const char*>(s_stringEntries[index] + 4);
}

StringRecord* VM_StringTableRecord(int32_t index)
{
    if (index >= 0 && index < s_constantCapacity) [[likely]] {
        if (StringRecord* record = s_constantRecords[index]) {
            StringRecord_AddRef(record);
            return record;
        }
    }
    const char* text = VM_StringTableText(index);
    return text ? MakeConstantRecord(index, text) : nullptr;
}

int32_t VM_StringTableReferences(const StringRecord* record)
{
    for (int32_t i = 0; i < s_constantCapacity; ++i)
        if (record != nullptr && s_constantRecords[i] == record) return kStringTableHold;
    return 0;
}


uint32_t VMStringTableEpoch = 1;
