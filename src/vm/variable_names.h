// Variable names and ids: the tables that turn variable and member names into
// the numbers compiled code uses, and back.
//
// Ids: 0..99,999 is a built-in variable row (and, in the global scope of
// format 15 and later, a global slot); 100,000 + s is instance slot s, the one
// name space shared by instance variables and struct members (older formats:
// position s of LegacyVariableNames).
//
// Invariants: built-in rows come first in every lookup that adds names, so a
// built-in name never gets an instance slot. Slots are never freed, so a
// name's id is stable for the run; the tables are reset only when a game data
// file starts loading. Every stored name is a tracked copy owned by its table;
// InstanceVariableMap's keys are its own copies. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/script_services.h"
#include "vm/builtin_variables.h"

class QvObjectBase;

inline constexpr int32_t kInstanceVariableIdBase = 100000;

// An owning array of name texts indexed by slot; grows by `growthStep`.
struct VariableNameArray {
    int32_t capacity = 0;
    int32_t count = 0;
    int32_t growthStep = 8;
    char** items = nullptr;
};

struct LegacyNameList {
    char** items = nullptr;
    int32_t count = 0;
};

// The local variable names of one code entry.
struct CodeLocalNames {
    char* codeName = nullptr;  // null when the file names none
    int32_t localCount = 0;
    char** localNames = nullptr;  // localCount entries, null where unnamed
};

struct CodeLocalNameTableSet {
    int32_t count = 0;
    CodeLocalNames* records = nullptr;
};

extern VariableNameArray GlobalVariableNames;
extern VariableNameArray InstanceSlotNames;
// Name -> id; made with capacity 128 on first use and by every reset.
extern TextIdMap* InstanceVariableMap;
extern LegacyNameList LegacyVariableNames;
extern CodeLocalNameTableSet CodeLocalNameTables;

// Empties the global and instance-slot name arrays with these capacities (0
// leaves an array freed) and makes a new, empty InstanceVariableMap. The local
// count becomes VMLargestLocalCount, the size of every Locals object.
void ResetVariableTables(int32_t globalCount, int32_t instanceCount, int32_t localCount = 0);

// A variable reference of the data file (format 15 and later): a global
// name's position, else the map's id, else a built-in row, else a new
// instance slot. The reader's kind and id are accepted for its call form; the
// resolution is by name. -1 only for a null name.
int32_t VariableIdForDataRef(const char* name, int32_t kind = 0, int32_t id = 0);

// Member-name resolution of the object model: the map, then a built-in row,
// else a new slot (the first unnamed slot below the count, or the count). The
// object is not used.
int32_t FindOrAddInstanceVariable(QvObjectBase* object, const char* name);

// A struct literal's member names come in fresh string records, at varying
// addresses, each time one is made: a small cache by the text itself (its
// length known) finds their ids without hashing the whole name or searching
// the map. An entry keeps the map's own copy of the name and its length,
// compared in full; any change to the map (which bumps the generation) leaves
// every entry stale.
struct KnownMemberText {
    const char* name = nullptr;  // the map's key
    size_t length = 0;
    int32_t id = -1;
    uint32_t generation = 0;
};
inline constexpr int kKnownMemberTextBits = 6;
inline constexpr size_t kKnownMemberTextShort = 16;  // compared byte by byte
extern KnownMemberText KnownMemberTexts[1 << kKnownMemberTextBits];

// The entry is chosen by the length and the first, middle and last bytes.
inline KnownMemberText& KnownMemberTextFor(const char* text, size_t length) {
    uint32_t h = static_cast<uint32_t>(length) * 0x9E3779B1u;
    if (length != 0) {
        h ^= static_cast<unsigned char>(text[0]) | static_cast<unsigned char>(text[length / 2]) << 8 |
             static_cast<unsigned char>(text[length - 1]) << 16;
        h *= 0x85EBCA6Bu;
    }
    return KnownMemberTexts[h >> (32 - kKnownMemberTextBits)];
}

inline bool KnownMemberTextIs(const KnownMemberText& known, const char* text, size_t length) {
    if (known.generation != ScriptMemberIdGeneration || known.length != length || known.name == nullptr) return false;
    if (length > kKnownMemberTextShort) return std::memcmp(known.name, text, length) == 0;
    for (size_t i = 0; i < length; ++i)
        if (known.name[i] != text[i]) return false;
    return true;
}

// FindOrAddInstanceVariableText's way past its cache; remembers what the map
// gives in the entry.
int32_t FindOrAddUnknownText(const char* name, size_t length, KnownMemberText& known);

// FindOrAddInstanceVariable for a name whose length the caller knows (a
// string record's): the ids of names found before come from the cache.
inline int32_t FindOrAddInstanceVariableText(const char* name, size_t length) {
    if (name == nullptr) return -1;
    KnownMemberText& known = KnownMemberTextFor(name, length);
    if (KnownMemberTextIs(known, name, length)) [[likely]]
        return known.id;
    return FindOrAddUnknownText(name, length, known);
}
// The map only; -1 when absent. Nothing is added.
int32_t LookupVariableSlot(QvObjectBase* object, const char* name);
int32_t LookupVariableSlotByName(const char* name);
// The debugger's lookup: a built-in row, then for scope codes 0, 1, 2 and 4
// the map; -1 when absent.
int32_t FindVariableByScope(const char* name, int32_t scope);
// The name of an id; "<unknown variable>" for an id with none. The first two
// arguments are not used.
const char* VariableNameFromId(const char* nameText, int32_t scope, int32_t id);

// The inverse of VariableNameFromId, for names saved by a game save: the id
// the name has in this run (format 15 and later: the map, then a built-in
// row; older formats: a built-in row, then the legacy list); -1 when it has
// none. With add, a name without an id is given one as the game's own use of
// it would (a new instance slot, or the end of the legacy list).
int32_t VariableIdForName(const char* name, bool add = false);

// Older formats: a built-in row, else 100,000 + the name's position in
// LegacyVariableNames (appended when new).
int32_t FindOrAddGlobalName(const char* name);
int32_t FindGlobalName(const char* name);
const char* GlobalNameFromId(int32_t id);

// Reads the code-locals table found at [tableOffset, tableOffset + tableSize)
// of the data file image into CodeLocalNameTables (replacing what was there).
// Name offsets are absolute file offsets, 0 meaning none. Every count and
// offset is checked: a table that does not fit gives false, an empty table
// set and a message naming the offending field in *error (when given).
bool BuildCodeLocalTables(const uint8_t* file, size_t fileSize, size_t tableOffset, size_t tableSize,
                          std::string* error = nullptr);

// The shutdown step of the tables: nothing to do.
void CodeVariable_Shutdown();
// Frees every table (tests and a restart's clean slate).
void FreeVariableTables();
