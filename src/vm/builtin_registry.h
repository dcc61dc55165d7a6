// The table of built-in functions.
//
// Every subsystem registers its built-ins by name at start-up; the loader turns
// the function names the bytecode refers to into indices, and the interpreter
// calls a record's handler by index. A record's position is its index and never
// changes until ClearBuiltinFunctions, so records are only ever appended.
//
// One function name space covers three index ranges:
//   0 .. 99,999        position in the built-in table
//   100,000 + i        script i
//   500,000 + e        extension function e
//
// Names are kept whole (some are longer than the historical 63-byte field) in
// copies owned by the table. Lookup by name is first-match from position 0;
// a side index keeps that rule (it records each name's first position only).
#pragma once

#include <cstdint>

#include "core/builtin_handler.h"

struct BuiltinFunction {
    const char* name;  // owned, NUL-terminated, compared byte for byte
    BuiltinFunctionHandler handler;
    int32_t argumentCount;  // -1: any number
    int32_t reserved;       // always -1
};

inline constexpr int32_t kScriptFunctionBase = 100000;
inline constexpr int32_t kExtensionFunctionBase = 500000;
inline constexpr int32_t kUnknownArgCount = -100;

// The name every argument-getter message starts with: the built-in being run.
extern const char* RunningBuiltinName;

// The extension packages' functions, which the extension layer installs at
// start-up. Until then no name is an extension function (-1) and an
// extension index has no argument count (kUnknownArgCount).
struct ExtensionFunctionServices {
    // The id of the first extension function of that exact name; -1 when none.
    int32_t (*find)(const char* name) = nullptr;
    // The argument count of the id's function; kUnknownArgCount for none.
    int32_t (*argumentCount)(int32_t id) = nullptr;
};
extern ExtensionFunctionServices g_ExtensionFunctionServices;

// Makes room for `count` records and names at once, so a full registration
// neither moves the records nor rehashes the name index; registering more
// still works.
void ReserveBuiltinFunctions(int32_t count);

// The flag (0 or 1 at the call sites) is accepted and not stored. Duplicate
// names are not refused; lookup finds the first.
void RegisterBuiltinFunction(const char* name, BuiltinFunctionHandler handler, int32_t argumentCount, int32_t flag);

// Scripts first (last index first), then extension functions, then built-ins
// from position 0. Sets index to -1 and returns false when nothing matches.
bool FindFunctionByName(const char* name, int32_t* index);

// Leaves the outputs untouched for an index outside the table.
void GetBuiltinFunction(int32_t index, const char** name, BuiltinFunctionHandler* handler, int32_t* argumentCount);

int32_t GetFunctionArgCount(int32_t index);

// The first record of that name gets the new handler; its index is unchanged.
void ReplaceBuiltinHandler(const char* name, BuiltinFunctionHandler handler);

void ClearBuiltinFunctions();

int32_t BuiltinFunctionCount();
// The table's records and count as plain words, for the call operation's
// lookup (no guarded static on the way); the table keeps them current.
extern const BuiltinFunction* BuiltinCallRecords;
extern int32_t BuiltinCallRecordCount;

// The record at index, or null outside the table. For the call operation.
inline const BuiltinFunction* BuiltinFunctionAt(int32_t index)
{
    if (index < 0 || index >= BuiltinCallRecordCount) return nullptr;
    return &BuiltinCallRecords[index];
}
