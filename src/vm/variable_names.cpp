/*
 * Resolves variable names to ids and ids back to names, over tables that own copies of their
 * texts. A lookup tries the map through a small address cache, then the built-in rows; a name
 * found in neither goes to NameNewSlot, which writes the slot array and the map together so that
 * both directions agree. Each change to the map moves ScriptMemberIdGeneration, on which both
 * caches depend. Older formats use the legacy list instead, chosen by Format15.
 * ResetVariableTables restarts slot numbering, so it has to run before a data file's names are
 * resolved.
 */
#include "vm/variable_names.h"

#include <cstdio>
#include <cstring>

#include "core/memory_manager.h"
#include "core/script_services.h"
#include "vm/code.h"
#include "vm/interpreter.h"
#include "vm/string_values.h"

VariableNameArray GlobalVariableNames;
VariableNameArray InstanceSlotNames;
TextIdMap* InstanceVariableMap = nullptr;
LegacyNameList LegacyVariableNames;
CodeLocalNameTableSet CodeLocalNameTables;

namespace {

constexpr const char* kUnknownVariable = "<unknown variable>";

// ---- owning name arrays ----------------------------------------------------

void NameArray_Clear(VariableNameArray& a) {
    // Only entries below count are released, so count has to cover each slot that owns a text. The
    // growth step survives the clear.
    for (int32_t i = 0; i < a.count; ++i) FreeBlockVM(a.items[i]);
    KV_FREE(a.items);
    a.items = nullptr;
    a.count = 0;
    a.capacity = 0;
}

void NameArray_Reset(VariableNameArray& a, int32_t capacity) {
    // The old texts go first, and count stays 0 whatever the capacity: capacity is only room, and
    // a slot counts once it is named.
    NameArray_Clear(a);
    if (capacity > 0) {
        a.items = static_cast<char**>(KV_ALLOC(sizeof(char*) * size_t(capacity), true));
        a.capacity = capacity;
    }
}

void NameArray_SetSlot(VariableNameArray& a, int32_t slot, const char* name) {
    while (slot >= a.capacity) {
        // With capacity 8 and step 8, naming slot 20 grows to 16, then 24, and stops. A step of 0
        // or less falls back to 8, without which the loop would not end.
        const int32_t grown = a.capacity + (a.growthStep > 0 ? a.growthStep : 8);
        a.items = static_cast<char**>(KV_REALLOC(a.items, sizeof(char*) * size_t(grown)));
        // The new tail must be null: the slot's old pointer is freed below, and the searches take
        // null to mean unnamed.
        for (int32_t i = a.capacity; i < grown; ++i) a.items[i] = nullptr;
        a.capacity = grown;
    }
    FreeBlockVM(a.items[slot]);
    a.items[slot] = DuplicateString(name);
    // The count is the highest named slot plus one, so gaps can lie below it: naming slot 5 of an
    // empty array gives count 6 with slots 0 to 4 unnamed.
    if (slot >= a.count) a.count = slot + 1;
}

int32_t NameArray_Find(const VariableNameArray& a, const char* name) {
    for (int32_t i = 0; i < a.count; ++i) {
        // Gaps are skipped, and the first match wins when a name occurs twice.
        if (a.items[i] != nullptr && std::strcmp(a.items[i], name) == 0) return i;
    }
    return -1;
}

// ---- the instance-variable map -------------------------------------------

TextIdMap& Map() {
    if (InstanceVariableMap == nullptr) InstanceVariableMap = new TextIdMap(TextKeyPolicy::kInitialCapacity);
    return *InstanceVariableMap;
}

void FreeMap() {
    // Cached entries point at key texts freed below. Moving the generation makes them fail their
    // check before those pointers are read.
    ++ScriptMemberIdGeneration;  // kept member ids look again
    if (InstanceVariableMap == nullptr) return;
    int32_t cursor = -1;
    const char* key;
    while (InstanceVariableMap->Iterate(&cursor, &key, nullptr)) FreeBlockVM(const_cast<char*>(key));
    delete InstanceVariableMap;
    InstanceVariableMap = nullptr;
}

// The same names are looked up again and again (a struct literal's member
// names, each time one is made): a small cache by the text's address skips
// hashing them. An entry keeps the map's own copy of the name and compares it
// in full, so an address reused for other text misses, and any change to the
// map (which bumps the generation) leaves every entry stale.
struct KnownName {
    const char* text = nullptr;
    const char* name = nullptr;  // the map's key
    int32_t id = -1;
    uint32_t generation = 0;
};
constexpr int kKnownNameBits = 6;
KnownName s_knownNames[1 << kKnownNameBits];

int32_t MapFind(const char* name) {
    if (InstanceVariableMap == nullptr) return -1;
    const auto address = reinterpret_cast<uintptr_t>(name);
    // The top 6 bits of the product pick one of 64 entries: a product starting with 0x9E gives
    // entry 39. Two addresses sharing an entry simply overwrite each other.
    KnownName& known = s_knownNames[(address * 0x9E3779B97F4A7C15ull) >> (64 - kKnownNameBits)];
    // The order matters: known.name may point at a freed key when the generation is old, so it is
    // compared last. An unused entry has a null text and cannot match, as callers pass no null
    // name.
    if (known.text == name && known.generation == ScriptMemberIdGeneration && std::strcmp(known.name, name) == 0)
        return known.id;
    const TextIdMap::Entry* e = InstanceVariableMap->Find(name);
    // A miss is not remembered, so a name that is absent costs a full search each time.
    if (e == nullptr) return -1;
    known = KnownName{name, e->key, e->value, ScriptMemberIdGeneration};
    return e->value;
}

}  // namespace

KnownMemberText KnownMemberTexts[1 << kKnownMemberTextBits];

int32_t FindOrAddUnknownText(const char* name, size_t length, KnownMemberText& known) {
    // Fills the cache only from the map. A new name is added by the first call, remembered by the
    // second and served from the cache by the third; a built-in name is not in the map and takes
    // the long way each time.
    if (InstanceVariableMap != nullptr) {
        if (const TextIdMap::Entry* e = InstanceVariableMap->Find(name)) {
            // A text with a NUL inside is found by its part before it, as
            // the map is keyed: it is not remembered under its full length.
            if (std::strlen(e->key) == length)
                known = KnownMemberText{e->key, length, e->value, ScriptMemberIdGeneration};
            return e->value;
        }
    }
    return FindOrAddInstanceVariable(nullptr, name);
}

namespace {

// Names slot s and enters (copy of name, 100,000 + s) into the map.
int32_t NameNewSlot(int32_t slot, const char* name) {
    // The array and the map each get their own copy, because each table frees its texts
    // separately. Slot 7 becomes id 100,007.
    NameArray_SetSlot(InstanceSlotNames, slot, name);
    const int32_t id = kInstanceVariableIdBase + slot;
    Map().Insert(DuplicateString(name), id);
    ++ScriptMemberIdGeneration;  // kept member ids look again
    return id;
}

bool Format15() {
    // Before a data file names its format, the object model's format (15) holds.
    const CodeChunk& chunk = Code_GetChunk();
    return !chunk.present || chunk.format15;
}

// ---- legacy list ------------------------------------------------------------

int32_t LegacyFind(const char* name) {
    // The position found is the id's offset, so entries must keep their order.
    for (int32_t i = 0; i < LegacyVariableNames.count; ++i) {
        if (std::strcmp(LegacyVariableNames.items[i], name) == 0) return i;
    }
    return -1;
}

// Works on a half-built set too: the record count and each localCount cover only what has been
// filled in, which lets Fail call it at any point of the reading.
void FreeCodeLocals() {
    for (int32_t r = 0; r < CodeLocalNameTables.count; ++r) {
        CodeLocalNames& rec = CodeLocalNameTables.records[r];
        FreeBlockVM(rec.codeName);
        for (int32_t i = 0; i < rec.localCount; ++i) FreeBlockVM(rec.localNames[i]);
        KV_FREE(rec.localNames);
    }
    KV_FREE(CodeLocalNameTables.records);
    CodeLocalNameTables = CodeLocalNameTableSet{};
}

// ---- the code-locals table reader ------------------------------------------

class TableReader {
public:
    // Positions are absolute file offsets, and begin must not exceed end or Left would wrap. The
    // table's end bounds the number reads, while texts may lie anywhere in the file.
    TableReader(const uint8_t* file, size_t fileSize, size_t begin, size_t end)
        : file_(file), fileSize_(fileSize), pos_(begin), end_(end) {}

    size_t Position() const { return pos_; }
    size_t Left() const { return end_ - pos_; }

    bool ReadU32(uint32_t* out) {
        // A short read changes neither the position nor the output.
        if (Left() < 4) return false;
        const uint8_t* p = file_ + pos_;
        *out = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        pos_ += 4;
        return true;
    }

    // The zero-terminated text at a file offset; null for offset 0. False when
    // the text does not end inside the file.
    bool TextAt(uint32_t offset, const char** out) const {
        *out = nullptr;
        if (offset == 0) return true;
        if (offset >= fileSize_) return false;
        const char* text = reinterpret_cast<const char*>(file_ + offset);
        // A length equal to the bytes left means no terminator was found. At offset 96 of a
        // 100-byte file, "abc" and its zero give 3 and pass, while four non-zero bytes give 4 and
        // fail.
        if (BoundedStringLength(text, fileSize_ - offset) == fileSize_ - offset) return false;
        *out = text;
        return true;
    }

private:
    const uint8_t* file_;
    size_t fileSize_;
    size_t pos_;
    size_t end_;
};

bool Fail(std::string* error, const char* what, size_t offset) {
    if (error != nullptr) {
        char text[160];
        std::snprintf(text, sizeof text, "code-locals table: %s at offset %zu", what, offset);
        *error = text;
    }
    // Dropping the partial set here means a failed build leaves no records behind. The result is
    // false in every case, so callers return it directly.
    FreeCodeLocals();
    return false;
}

}  // namespace

// ---- resets ---------------------------------------------------------------------

void ResetVariableTables(int32_t globalCount, int32_t instanceCount, int32_t localCount) {
    // A negative count is taken as 0.
    VMLargestLocalCount = localCount > 0 ? localCount : 0;
    NameArray_Reset(GlobalVariableNames, globalCount);
    NameArray_Reset(InstanceSlotNames, instanceCount);
    // The map goes together with the slot names: old keys would otherwise give ids of slots that
    // now start again from 0. The legacy list and the code-locals set are left as they are.
    FreeMap();
    Map();
}

void FreeVariableTables() {
    VMLargestLocalCount = 0;
    NameArray_Clear(GlobalVariableNames);
    NameArray_Clear(InstanceSlotNames);
    FreeMap();
    for (int32_t i = 0; i < LegacyVariableNames.count; ++i) FreeBlockVM(LegacyVariableNames.items[i]);
    KV_FREE(LegacyVariableNames.items);
    // Back to the default state, so the next append starts from a null array and position 0.
    LegacyVariableNames = LegacyNameList{};
    FreeCodeLocals();
}

void CodeVariable_Shutdown() {}

// ---- format 15 and later -------------------------------------------------------

int32_t VariableIdForDataRef(const char* name, int32_t /*kind*/, int32_t /*id*/) {
    if (name == nullptr) return -1;
    // Globals come first and return their bare position, so the name at position 3 gives 3, in the
    // same number range as the built-in rows.
    const int32_t global = NameArray_Find(GlobalVariableNames, name);
    if (global >= 0) return global;
    const int32_t mapped = MapFind(name);
    if (mapped >= 0) return mapped;
    const int32_t row = BuiltinVar_Find(name);
    if (row >= 0) return row;
    // Appends at the count and does not look for unnamed slots, unlike FindOrAddInstanceVariable.
    // After a reset the first new name gets 100,000.
    return NameNewSlot(InstanceSlotNames.count, name);
}

int32_t FindOrAddInstanceVariable(QvObjectBase*, const char* name) {
    if (name == nullptr) return -1;
    // Asking the map before the rows is the quick way and gives the same answer, since NameNewSlot
    // is reached only after BuiltinVar_Find has turned the name down.
    const int32_t mapped = MapFind(name);
    if (mapped >= 0) return mapped;
    const int32_t row = BuiltinVar_Find(name);
    if (row >= 0) return row;
    // A slot never named is reused; a slot named "" is a name like any other
    // and keeps it (reusing it would give two names one id).
    int32_t slot = InstanceSlotNames.count;
    // With slots "a", unnamed, "b" the new name takes slot 1 and id 100,001; without the gap it
    // takes slot 3.
    for (int32_t i = 0; i < InstanceSlotNames.count; ++i) {
        if (InstanceSlotNames.items[i] == nullptr) {
            slot = i;
            break;
        }
    }
    return NameNewSlot(slot, name);
}

// Built-in rows are not asked, so a built-in name gives -1 here.
int32_t LookupVariableSlotByName(const char* name) { return name != nullptr ? MapFind(name) : -1; }

int32_t LookupVariableSlot(QvObjectBase*, const char* name) { return LookupVariableSlotByName(name); }

int32_t FindVariableByScope(const char* name, int32_t scope) {
    if (name == nullptr) return -1;
    const int32_t row = BuiltinVar_Find(name);
    if (row >= 0) return row;
    // The scope matters only for names that are not built in; other scope codes find nothing more.
    if (scope == 0 || scope == 1 || scope == 2 || scope == 4) return MapFind(name);
    return -1;
}

const char* VariableNameFromId(const char*, int32_t, int32_t id) {
    // Smaller ids, negative ones included, go to the built-in layer, so the offset below is never
    // negative.
    if (id < kInstanceVariableIdBase) return BuiltinVar_Name(id);
    const int32_t s = id - kInstanceVariableIdBase;
    if (Format15()) {
        // An unnamed slot falls through to the unknown text. The pointer returned is the table's
        // own, good until the tables are reset or freed.
        if (s < InstanceSlotNames.count && InstanceSlotNames.items[s] != nullptr) return InstanceSlotNames.items[s];
    } else if (s < LegacyVariableNames.count) {
        return LegacyVariableNames.items[s];
    }
    return kUnknownVariable;
}

int32_t VariableIdForName(const char* name, bool add) {
    if (name == nullptr) return -1;
    if (!Format15()) {
        // FindOrAddGlobalName checks the rows itself; the plain search does not, so the row is
        // asked first below.
        if (add) return FindOrAddGlobalName(name);
        const int32_t row = BuiltinVar_Find(name);
        return row >= 0 ? row : FindGlobalName(name);
    }
    if (add) return FindOrAddInstanceVariable(nullptr, name);
    const int32_t mapped = MapFind(name);
    return mapped >= 0 ? mapped : BuiltinVar_Find(name);
}

// ---- older formats ---------------------------------------------------------------

int32_t FindOrAddGlobalName(const char* name) {
    if (name == nullptr) return -1;
    // Checked before the list so that a built-in name is never appended.
    const int32_t row = BuiltinVar_Find(name);
    if (row >= 0) return row;
    const int32_t found = LegacyFind(name);
    if (found >= 0) return kInstanceVariableIdBase + found;
    const int32_t p = LegacyVariableNames.count;
    // Grows by one pointer per new name. The array may move but the texts do not, so name pointers
    // handed out earlier stay good. The map is not touched, so no generation change is needed.
    LegacyVariableNames.items =
        static_cast<char**>(KV_REALLOC(LegacyVariableNames.items, sizeof(char*) * size_t(p + 1)));
    LegacyVariableNames.items[p] = DuplicateString(name);
    LegacyVariableNames.count = p + 1;
    return kInstanceVariableIdBase + p;
}

int32_t FindGlobalName(const char* name) {
    if (name == nullptr) return -1;
    const int32_t found = LegacyFind(name);
    return found >= 0 ? kInstanceVariableIdBase + found : -1;
}

const char* GlobalNameFromId(int32_t id) {
    // Subtracted in 64 bits: the lowest 32-bit id would overflow otherwise, and here it becomes
    // negative and is rejected.
    const int64_t p = int64_t(id) - kInstanceVariableIdBase;
    if (p < 0 || p >= LegacyVariableNames.count) return kUnknownVariable;
    return LegacyVariableNames.items[p];
}

// ---- code-locals table ------------------------------------------------------------

bool BuildCodeLocalTables(const uint8_t* file, size_t fileSize, size_t tableOffset, size_t tableSize,
                          std::string* error) {
    FreeCodeLocals();
    // The offset is tested first so that the subtraction cannot wrap, and no sum is formed that
    // could. In a 1,000-byte file, offset 900 with size 200 fails because only 100 bytes remain.
    if (file == nullptr || tableOffset > fileSize || tableSize > fileSize - tableOffset) {
        return Fail(error, "table outside the file", tableOffset);
    }
    TableReader in(file, fileSize, tableOffset, tableOffset + tableSize);
    uint32_t count;
    if (!in.ReadU32(&count)) return Fail(error, "count missing", in.Position());
    // Every record takes at least 8 bytes.
    if (count > in.Left() / 8) return Fail(error, "code record count exceeds the table", tableOffset);
    if (count == 0) return true;

    CodeLocalNameTables.records =
        static_cast<CodeLocalNames*>(KV_ALLOC(sizeof(CodeLocalNames) * size_t(count), true));
    // Records lie back to back with varying length: a local count and a name offset, then a slot
    // and name offset per local. Two locals make 8 + 16 = 24 bytes.
    for (uint32_t r = 0; r < count; ++r) {
        const size_t at = in.Position();
        uint32_t localCount, nameOffset;
        if (!in.ReadU32(&localCount) || !in.ReadU32(&nameOffset)) return Fail(error, "code record cut short", at);
        // Each local takes 8 bytes, so 40 bytes left allow at most 5. Checking before the
        // allocation keeps a bad count from asking for huge memory; the second limit is for the
        // signed field it ends up in.
        if (localCount > in.Left() / 8 || localCount > uint32_t(INT32_MAX)) {
            return Fail(error, "local count exceeds the table", at);
        }
        const char* codeName;
        if (!in.TextAt(nameOffset, &codeName)) return Fail(error, "code name offset outside the file", at + 4);

        CodeLocalNames& rec = CodeLocalNameTables.records[r];
        // Counted before the record owns anything, so a failure further on still frees its name
        // and array.
        CodeLocalNameTables.count = int32_t(r) + 1;
        rec.codeName = DuplicateString(codeName);
        if (localCount > 0) {
            rec.localNames = static_cast<char**>(KV_ALLOC(sizeof(char*) * localCount, true));
        }
        for (uint32_t i = 0; i < localCount; ++i) {
            const size_t localAt = in.Position();
            uint32_t slot = 0, localName = 0;
            // Room was checked above; the slot number is not used.
            if (!in.ReadU32(&slot) || !in.ReadU32(&localName)) return Fail(error, "local record cut short", localAt);
            const char* text;
            if (!in.TextAt(localName, &text)) return Fail(error, "local name offset outside the file", localAt + 4);
            rec.localNames[i] = DuplicateString(text);
            // Raised only after the name is stored, so cleanup visits filled entries alone.
            rec.localCount = int32_t(i) + 1;
        }
    }
    return true;
}
