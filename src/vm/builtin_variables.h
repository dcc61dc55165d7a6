// The built-in variable table: one row per built-in variable name (x, room,
// alarm, ...) with its getter, optional setter and writable flag, and the name
// map from name to row.
//
// Invariants: a row's index is its variable id (0 to 499). Rows registered
// before the first global row are instance-scoped ([0, BuiltinInstanceVarCount));
// the rest are global. Rows are appended at start-up only and never removed one
// by one; the table is read-only afterwards.
#pragma once

#include <cstdint>
#include <cstring>

#include "core/hash_map.h"
#include "core/murmur_hash.h"
#include "core/value.h"

class CInstance;

// The array index is the element index written in the code, or
// kBuiltinNoIndex when the variable is used without one. Both return true on
// success. A getter's out holds no reference when it is called.
using BuiltinVarGetter = bool (*)(CInstance* self, int32_t arrayIndex, RValue* out);
using BuiltinVarSetter = bool (*)(CInstance* self, int32_t arrayIndex, RValue* value);

inline constexpr int32_t kBuiltinNoIndex = INT32_MIN;  // 0x80000000
inline constexpr int32_t kBuiltinVariableCapacity = 500;

struct BuiltinVariable {
    char* name;  // tracked heap copy
    BuiltinVarGetter getter;
    BuiltinVarSetter setter;  // null: read-only
    uint8_t writable;         // 1 when a setter was registered
};

// Text keys (name texts owned by the map's user) hashed with HashString.
struct TextKeyPolicy {
    static constexpr int32_t kInitialCapacity = 128;
    static uint32_t Hash(const char* text) { return HashString(text); }
    static bool Equals(const char* a, const char* b) { return std::strcmp(a, b) == 0; }
};
using TextIdMap = CHashMap<const char*, int32_t, TextKeyPolicy>;

extern BuiltinVariable BuiltinVariables[kBuiltinVariableCapacity];
extern int32_t BuiltinVariableCount;
extern int32_t BuiltinInstanceVarCount;
// Name -> row; keys are the rows' own name copies. Null before BuiltinVar_Init.
extern TextIdMap* BuiltinVariableMap;

// Fresh name map, all rows cleared, then every row registered from row 0.
void BuiltinVar_Init();
// Appends a row. A full table shows "INTERNAL ERROR: Adding too many variables"
// and drops the row. A name already in the map gets the new row in the map.
void BuiltinVar_Add(const char* name, BuiltinVarGetter getter, BuiltinVarSetter setter);
// The row of the name, or -1.
int32_t BuiltinVar_Find(const char* name);
// The row's name, or "<unknown built-in variable>" outside [0, row count).
const char* BuiltinVar_Name(int32_t index);
// Frees every row's name and empties the table; the name map and the
// instance-scoped count stay as they are.
void BuiltinVar_Free();

// The registrations, in row order (builtin_variable_rows.cpp).
void BuiltinVar_RegisterInstance();
// Records the instance-scoped count first.
void BuiltinVar_RegisterGlobal();
