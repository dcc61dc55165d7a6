// The built-in variable table: one row per built-in variable name (x, room,
// alarm, ...) with its getter, optional setter and writable flag, and the name
// map from name to row.
//
// Invariants: a row's index is its variable id (0 to 499). Rows registered
// before the first global row are instance-scoped ([0, BuiltinInstanceVarCount));
// the rest are global. Rows are appended at start-up only and never removed one
// by one; the table is read-only afterwards.
//
// The script engine keeps the list of row names in row order
// (builtin_variable_rows.cpp), so every id is fixed here whoever fills the
// rows. It gives its own rows (arguments, value constants, the last error)
// their functions; the subsystems that own what the other rows read give
// theirs through BuiltinVar_Register at start-up (Runtime_InstallServices).
#pragma once

#include <cstddef>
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
// What a setter does with a real value when that is a plain store that can
// raise nothing and run no code; false (nothing done) when the setter must
// run instead.
using BuiltinVarRealStore = bool (*)(CInstance* self, double value);

inline constexpr int32_t kBuiltinNoIndex = INT32_MIN;  // 0x80000000
inline constexpr int32_t kBuiltinVariableCapacity = 500;

struct BuiltinVariable {
    char* name;  // tracked heap copy
    BuiltinVarGetter getter;
    BuiltinVarSetter setter;  // null: read-only
    uint8_t writable;         // 1 when a setter was registered
    // While the getter is still fieldGetter: the byte offset in the instance
    // of the float it gives as a real (BuiltinVar_DeclareFloatField), which
    // the interpreter's push of self.<row> reads in place; 0 for none.
    uint32_t floatField;
    BuiltinVarGetter fieldGetter;
    // While the setter is still storeSetter: its real store
    // (BuiltinVar_DeclareRealStore), which the interpreter's joined self-row
    // steps call instead of it; both null for none.
    BuiltinVarRealStore realStore;
    BuiltinVarSetter storeSetter;
    // realStore while the row can be stepped in place (x = x + 1): it reads
    // its float field (the getter is still fieldGetter), it is writable and
    // its setter is still storeSetter; else null. The one test of a step's
    // joined entry, kept by BuiltinVar_NoteReadyStore.
    BuiltinVarRealStore readyStore;
};

// Declares that the getter does nothing but give the float at that byte
// offset of the instance as a real (as x and y do). Rows that take the
// getter afterwards are read in place; declared before their registration.
void BuiltinVar_DeclareFloatField(BuiltinVarGetter getter, uint32_t offset);
// Declares the setter's real store: for a real value, the setter does what
// the store does when that returns true, and nothing else (as x and y do for
// an instance without sprite or skeleton). A store of a row with a float
// field leaves the value's float in it (or one equal to it), which the
// joined steps compare without reading it again. Declared before
// registration.
void BuiltinVar_DeclareRealStore(BuiltinVarSetter setter, BuiltinVarRealStore store);
// Notes the declared field of the row's getter and the declared real store
// of its setter in the row, and then its ready store.
void BuiltinVar_NoteFloatField(BuiltinVariable& row);
// Sets the row's readyStore from its accessors as they are now. Whoever
// changes a row's getter, setter or writable flag calls this after (or
// BuiltinVar_NoteFloatField).
void BuiltinVar_NoteReadyStore(BuiltinVariable& row);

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

// The registrations, in row order (builtin_variable_rows.cpp): each listed
// name with the functions registered for it.
void BuiltinVar_RegisterInstance();
// Records the instance-scoped count first.
void BuiltinVar_RegisterGlobal();

// Gives the listed row of the name its getter and setter (null: read-only),
// for every BuiltinVar_Init from now on and for the row already in the table.
// A null getter takes the registration back. False for a name that is not
// listed: the list fixes the ids, so a new variable is added to it first.
// A listed row nobody registered reads undefined and is read-only.
bool BuiltinVar_Register(const char* name, BuiltinVarGetter getter, BuiltinVarSetter setter);

// The getter of a listed row nobody registered: reads undefined.
bool GV_Unregistered(CInstance* self, int32_t index, RValue* out);

// A row as the lists write it: name, getter, setter.
struct BuiltinVarRow {
    const char* name;
    BuiltinVarGetter getter = nullptr;
    BuiltinVarSetter setter = nullptr;
};

// Registers an owner's rows; the count of names that are not listed (0).
template <size_t N>
int32_t BuiltinVar_RegisterRows(const BuiltinVarRow (&rows)[N])
{
    int32_t unlisted = 0;
    for (const BuiltinVarRow& row : rows) unlisted += BuiltinVar_Register(row.name, row.getter, row.setter) ? 0 : 1;
    return unlisted;
}

// Declarations of row functions, GV_Name and SV_Name, for the headers of the
// families of rows.
#define KV_BVAR_GET(Name) bool GV_##Name(CInstance* self, int32_t index, RValue* out);
#define KV_BVAR_SET(Name) bool SV_##Name(CInstance* self, int32_t index, RValue* value);
#define KV_BVAR_BOTH(Name) KV_BVAR_GET(Name) KV_BVAR_SET(Name)
