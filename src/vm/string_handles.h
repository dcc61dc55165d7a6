// 32-bit handles to string records for the interpreter stack.
//
// Bytecode byte counts (dup and pop-exchange forms) assume that a string stack
// item is 4 bytes, so on 64-bit the item holds a handle into this table rather
// than a record pointer. A handle owns the item's one reference of its record;
// taking the record out (StringHandle_Take) frees the handle and hands the
// reference over. Handle 0 stands for a null record. Freed handles are reused
// first, so steady-state pushes allocate nothing here. Main thread only.
//
// Every handle carries the serial of its making. The stack does not say
// where its typed items lie, so items a run leaves behind (a run that ends
// mid-way: an error, an end request, a deadline; or the part of the stack an
// exception leaves for its handler) are found here instead: every handle made
// since the run (or the try block) began and still in use then is one of
// them, since items never outlive their stack and leave a run as values.
#pragma once

#include <cstdint>

#include "core/string_record.h"

// A handle for the record (null gives 0); the reference moves into the handle.
uint32_t StringHandle_New(StringRecord* record);
// The record behind a handle (null for 0 or a handle not in use).
StringRecord* StringHandle_Get(uint32_t handle);
// Frees the handle and returns its record with the reference it held.
StringRecord* StringHandle_Take(uint32_t handle);
// Frees the handle and releases the record's reference.
void StringHandle_Release(uint32_t handle);
// Handles in use (for tests and leak checks).
int32_t StringHandle_LiveCount();

// A point in the making of handles.
struct StringHandleMark {
    uint64_t serial;  // of the next handle made
    int32_t live;     // handles in use then
};
// The serial of the next handle made and the handles in use: every run of
// code marks them, so the mark and its common release are inline.
extern uint64_t StringHandleNextSerial;
extern int32_t StringHandleLive;
inline StringHandleMark StringHandle_Mark()
{
    return {StringHandleNextSerial, StringHandleLive};
}
void StringHandle_ReleaseMadeSince(StringHandleMark mark);
// Releases every handle made since the mark. Costs one compare unless more
// handles are in use than at the mark (then one pass over the table).
inline void StringHandle_ReleaseSince(StringHandleMark mark)
{
    if (StringHandleLive > mark.live) [[unlikely]]
        StringHandle_ReleaseMadeSince(mark);
}

// ---- the data file's string table, as push.s reads it ----------------------
// Entry i points at a 32-bit length followed by the text and a NUL. Installed
// by the data-file loader (tests install their own); the entries must stay
// valid while code runs.
void VM_SetStringTable(const uint8_t* const* entries, int32_t count);
int32_t VM_StringTableCount();
// The text of entry i; null for an index outside the table or an entry
// without text.
const char* VM_StringTableText(int32_t index);

// The table's rows, for the inline read below: lengths[i] is entry i's text
// length + 1 once measured (to its first NUL, as strlen counts it: the
// entry's own length word is not what a push copies), 0 before.
struct VMStringTableRows {
    const uint8_t* const* entries = nullptr;
    int32_t count = 0;
    int32_t* lengths = nullptr;
};
extern VMStringTableRows VM_StringTable;
// Measures entry i (which has text) and keeps the result: its length + 1, or
// 0 for a text too long for a record's length.
int32_t VM_StringTableMeasure(int32_t index);
// VM_StringTableText with the text's length, measured once per entry and
// kept until the next table is installed; null as there, and null too for a
// text too long for a record's length.
inline const char* VM_StringTableTextAndLength(int32_t index, int32_t* length)
{
    if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(VM_StringTable.count)) return nullptr;
    const uint8_t* entry = VM_StringTable.entries[index];
    if (!entry) return nullptr;
    int32_t measured = VM_StringTable.lengths[index];
    if (measured == 0) [[unlikely]] {
        measured = VM_StringTableMeasure(index);
        if (measured == 0) return nullptr;
    }
    *length = measured - 1;
    return reinterpret_cast<const char*>(entry + 4);
}
