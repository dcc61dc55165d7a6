// The shared text behind string values.
//
// A record is made with count 1 by the string makers (vm/string_values.h).
// Copies add a count without a lock; releases go through `StringRefMutex`, so
// that threads building results of their own (HTTP requests, the debugger
// service) and the main thread never free one text twice. Sharing one record
// across threads is safe only while no thread copies it as another releases it.
//
// The record is a plain block with no back pointer to its holders, so the
// interpreter can refer to it by a 32-bit handle as well as by pointer.
#pragma once

#include <cstdint>

struct StringRecord {
    char* text;        // NUL-terminated UTF-8, owned by the record; may be null
    int32_t refCount;  // 1 when made
    int32_t length;    // bytes, terminator not counted
};

inline void StringRecord_AddRef(StringRecord* record) { ++record->refCount; }

// Count - 1 under the mutex; the last release frees the text and the record.
void ReleaseStringRecord(StringRecord* record);

// Re-entrant; created on first use.
void StringRefMutex_Lock();
void StringRefMutex_Unlock();
