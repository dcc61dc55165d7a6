// The shared text behind string values.
//
// A record is made with count 1 by the string makers (vm/string_values.h).
// The count is changed atomically (std::atomic_ref over the plain field), so
// that no thread needs a lock for it: the main thread copies and releases
// strings all the time; HTTP workers and extension threads make records of
// their own under the data-structure lock and may clear maps whose values a
// script has copied; the debugger's service thread reads and copies values
// while the main thread waits in a modal dialog; the collector thread never
// touches a count (it hands string releases to the main thread). An
// increment needs no ordering (the caller already holds a reference); the
// decrement that reaches 0 orders every earlier use of the text before the
// free.
//
// The record is a plain block with no back pointer to its holders, so the
// interpreter can refer to it by a 32-bit handle as well as by pointer.
#pragma once

#include <atomic>
#include <cstdint>

struct StringRecord {
    char* text;        // NUL-terminated UTF-8, owned by the record; may be null
    int32_t refCount;  // 1 when made; changed only through the functions below
    int32_t length;    // bytes, terminator not counted
};
static_assert(alignof(StringRecord) >= std::atomic_ref<int32_t>::required_alignment);

inline void StringRecord_AddRef(StringRecord* record) {
    std::atomic_ref<int32_t>(record->refCount).fetch_add(1, std::memory_order_relaxed);
}

// The count; exact while no other thread holds a reference (a count of 1
// read by the holder of that reference is always exact).
inline int32_t StringRecord_Count(StringRecord* record) {
    return std::atomic_ref<int32_t>(record->refCount).load(std::memory_order_relaxed);
}

// Where a record made with its text in its own block keeps that text.
inline char* StringRecord_InlineText(StringRecord* record) { return reinterpret_cast<char*>(record + 1); }

// Frees the text and the record (their last reference has gone).
void StringRecord_Free(StringRecord* record);

// Count - 1; the last release frees the text and the record.
inline void ReleaseStringRecord(StringRecord* record) {
    if (record == nullptr) return;
    if (std::atomic_ref<int32_t>(record->refCount).fetch_sub(1, std::memory_order_acq_rel) == 1) [[unlikely]]
        StringRecord_Free(record);
}
