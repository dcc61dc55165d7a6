/*
 * Writes the globals into a save buffer and brings them back in two steps: ReadSavedGlobals parses
 * and checks the bytes into a SavedGlobals, then ApplySavedGlobals moves the values into the
 * global object. Writer and reader must keep the same order: slots, declared flags, named members.
 * Values in the holder own references; ApplyValue leaves VALUE_UNDEFINED behind once it has
 * released one, so the later releases find nothing left to drop.
 */
#include "vm/global_save.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <unordered_set>

#include "core/gc_generations.h"
#include "core/global_object.h"
#include "core/hash_map.h"
#include "core/object_base.h"
#include "vm/global_scope.h"
#include "vm/runtime_error.h"
#include "vm/string_values.h"
#include "vm/value_conversions.h"
#include "vm/value_save.h"
#include "vm/variable_access.h"
#include "vm/variable_names.h"

namespace {

// A saved member is at least a one-byte name and a kind word.
constexpr size_t kMinMemberBytes = 1 + 4;

// Shifts fix the byte order whatever the host: 258 goes out as 2, 1, 0, 0.
void WriteInt(ValueSaveBuffer* buffer, int32_t v)
{
    const uint32_t u = static_cast<uint32_t>(v);
    const uint8_t bytes[4] = {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
    buffer->WriteBytes(bytes, 4);
}

// *v is written only on success, so after a failed read the caller still has its own initial
// value.
bool ReadInt(ValueSaveBuffer* buffer, int32_t* v)
{
    uint8_t b[4];
    if (!buffer->ReadBytes(b, 4)) return false;
    *v = static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    return true;
}

// A zero-terminated text that ends before the data does.
bool ReadText(ValueSaveBuffer* buffer, std::string* out)
{
    const size_t left = buffer->BytesLeft();
    const char* text = reinterpret_cast<const char*>(buffer->PeekBytes());
    const size_t n = left > 0 ? BoundedStringLength(text, left) : 0;
    // A length that reaches the end of the data means no terminator was found. The same test
    // refuses an empty buffer, where both sides are 0.
    if (n >= left) return false;
    out->assign(text, n);
    char terminator;
    // The text is already in out; reading the same bytes again only moves the buffer past them,
    // and the extra byte takes the terminator, so the next read starts at the value.
    return buffer->ReadBytes(out->data(), n) && buffer->ReadBytes(&terminator, 1);
}

// A saved global: the value save format, plus the kind word of an unset
// global (never set by the game), which that format does not read back.
bool ReadGlobalValue(RValue* out, ValueSaveBuffer* buffer)
{
    // The kind word is only peeked at, because ReadValue must still find it when the value is not
    // unset. With fewer than four bytes left the outcome is ReadValue's.
    if (buffer->BytesLeft() >= 4) {
        const uint8_t* b = buffer->PeekBytes();
        const uint32_t kind = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
        if (kind == VALUE_UNSET) {
            int32_t skipped;
            ReadInt(buffer, &skipped);
            SetEmptyKind(out, VALUE_UNSET);
            return true;
        }
    }
    return ReadValue(out, buffer);
}

// Kinds the value save format carries whole. The others (objects, accessors,
// iterators, vectors) come back as a bare kind word and are never applied.
bool FormatCarries(uint32_t kind)
{
    // VALUE_UNSET belongs here although ReadValue does not take it: ReadGlobalValue restores it
    // for slots, and ApplyValue must be able to put it back.
    switch (kind) {
    case VALUE_REAL:
    case VALUE_STRING:
    case VALUE_ARRAY:
    case VALUE_PTR:
    case VALUE_UNDEFINED:
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_NULL:
    case VALUE_BOOL:
    case VALUE_UNSET: return true;
    default: return false;
    }
}

bool InSlots(const QvObjectBase* global, int32_t id)
{
    // Ids 0 to slotCount - 1 are written by position, so the member part leaves them out and no
    // global is saved twice.
    return global->slots != nullptr && id >= 0 && id < global->slotCount;
}

// The member-map globals a save holds: set, named, outside the slot range.
std::vector<int32_t> SavedMemberIds(const QvObjectBase* global)
{
    std::vector<int32_t> ids;
    if (global->members == nullptr) return ids;
    int32_t cursor = -1;
    int32_t id = 0;
    RValue* value = nullptr;
    while (global->members->Iterate(&cursor, &id, &value))
        if (value != nullptr && value->Kind() != VALUE_UNSET && !InSlots(global, id) && SavedMemberName(id) != nullptr)
            ids.push_back(id);
    // Sorting makes the output independent of the order in which the map is walked.
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Puts a saved value into a global, which takes the saved value's reference.
// The global keeps its attributes, or gets all of them when it was unset, as
// a write by the game gives them.
void ApplyValue(QvObjectBase* global, RValue* live, RValue* saved)
{
    const bool carried = FormatCarries(saved->Kind());
    // A saved unset clears a live number but leaves a live object standing, since the object could
    // not have been saved. A saved object is not carried, so the live value stays as well.
    const bool keepObject = saved->Kind() == VALUE_UNSET && !FormatCarries(live->Kind());
    if (carried && !keepObject) {
        const bool wasUnset = live->Kind() == VALUE_UNSET;
        // Kind and flags are taken before the copy, which may overwrite both.
        const uint32_t flags = live->flags;
        {
            ContextStackScope barrierOwner(global);
            CopyValue(live, saved);
        }
        live->flags = wasUnset ? kAllPropertyFlags : flags;
    }
    // Also runs when nothing was applied, so the saved reference is given up on every path.
    ReleaseValue(saved);
    SetEmptyKind(saved, VALUE_UNDEFINED);
}

// The flags word is left alone; the unset kind is what makes a later write grant all attributes.
void Unset(RValue* live)
{
    ReleaseValue(live);
    live->i64 = 0;
    live->kind = VALUE_UNSET;
}

bool Fail(const char** damage, const char* what)
{
    *damage = what;
    return false;
}

}  // namespace

const char* SavedMemberName(int32_t id)
{
    const char* name = VariableNameFromId(nullptr, 0, id);
    return name != nullptr && *name != '\0' && VariableIdForName(name) == id ? name : nullptr;
}

// Covers a read that stopped halfway: whatever had been stored by then is released here.
SavedGlobals::~SavedGlobals()
{
    for (RValue& v : slots) ReleaseValue(&v);
    for (auto& [name, v] : members) ReleaseValue(&v);
}

void SaveGlobalVariables(ValueSaveBuffer* buffer)
{
    QvObjectBase* global = GlobalObject;
    const int32_t count = GlobalVariableCount();
    WriteInt(buffer, count);
    // The count is 0 when there is no global object or slot array, so global is not dereferenced
    // then.
    for (int32_t i = 0; i < count; ++i) WriteValue(&global->slots[i], buffer);
    const int32_t n = GlobalVarFlags_Length();
    const uint8_t* flags = GlobalVarFlags_Bytes();
    WriteInt(buffer, n);
    // Each flag byte is widened to a four-byte number in the save.
    for (int32_t i = 0; i < n; ++i) WriteInt(buffer, flags[i]);
    const std::vector<int32_t> ids = global != nullptr ? SavedMemberIds(global) : std::vector<int32_t>{};
    WriteInt(buffer, static_cast<int32_t>(ids.size()));
    for (int32_t id : ids) {
        // Not null: SavedMemberIds kept only ids that have a name, which also makes the count
        // written above match the entries.
        const char* name = SavedMemberName(id);
        buffer->WriteBytes(name, std::strlen(name) + 1);
        WriteValue(global->FindMember(id), buffer);
    }
}

bool ReadSavedGlobals(ValueSaveBuffer* buffer, SavedGlobals* out, const char** damage)
{
    *damage = nullptr;
    int32_t count = 0;
    if (!ReadInt(buffer, &count)) return Fail(damage, "the global count is missing");
    // Equality also limits the reserve and the loop below to the running game's own count. The
    // error is raised here and *damage stays null, which keeps LoadGlobalVariables from raising a
    // second one.
    if (count != GlobalVariableCount()) {
        RaiseRuntimeError("Save game format has changed");
        return false;
    }
    out->slots.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        RValue v;
        SetEmptyKind(&v, VALUE_UNDEFINED);
        if (!ReadGlobalValue(&v, buffer)) return Fail(damage, "a global value does not read back");
        out->slots.push_back(v);
    }
    int32_t n = 0;
    if (!ReadInt(buffer, &n)) return Fail(damage, "the flag count is missing");
    // The product is taken in 64 bits, as n = 0x40000000 times 4 would wrap to 0 in 32. The check
    // comes before the resize, so a bad count cannot cause a huge allocation.
    if (n < 0 || static_cast<uint64_t>(n) * 4 > buffer->BytesLeft())
        return Fail(damage, "the flag count does not fit the data");
    out->flags.resize(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        int32_t f = 0;
        ReadInt(buffer, &f);  // fits: checked above
        RValue asValue;
        asValue.real = f;
        asValue.flags = 0;
        asValue.kind = VALUE_REAL;
        // Any number is accepted and reduced to 0 or 1 by the same truth test that script values
        // use.
        out->flags[static_cast<size_t>(i)] = ValueToBool(asValue) ? 1 : 0;
    }
    int32_t m = 0;
    if (!ReadInt(buffer, &m)) return Fail(damage, "the member count is missing");
    // With 100 bytes left at most 20 members are accepted, at 5 bytes each; this bounds the
    // reserve.
    if (m < 0 || static_cast<uint64_t>(m) * kMinMemberBytes > buffer->BytesLeft())
        return Fail(damage, "the member count does not fit the data");
    out->members.reserve(static_cast<size_t>(m));
    std::unordered_set<std::string> seen;
    for (int32_t i = 0; i < m; ++i) {
        std::string name;
        if (!ReadText(buffer, &name) || name.empty()) return Fail(damage, "a member name does not read back");
        // Two values for one global would make the result depend on their order.
        if (!seen.insert(name).second) return Fail(damage, "a member is saved twice");
        RValue v;
        SetEmptyKind(&v, VALUE_UNDEFINED);
        // Unset members are left out of a save, so the plain reader is enough here.
        if (!ReadValue(&v, buffer)) return Fail(damage, "a member value does not read back");
        out->members.emplace_back(std::move(name), v);
    }
    return true;
}

void ApplySavedGlobals(SavedGlobals* saved)
{
    QvObjectBase* global = GlobalObject;
    if (global == nullptr) return;
    for (size_t i = 0; i < saved->slots.size() && InSlots(global, static_cast<int32_t>(i)); ++i)
        ApplyValue(global, &global->slots[i], &saved->slots[i]);
    GlobalVarFlags_Replace(saved->flags.data(), static_cast<int32_t>(saved->flags.size()));

    std::unordered_set<int32_t> savedIds;
    std::vector<std::pair<int32_t, RValue*>> targets;
    targets.reserve(saved->members.size());
    for (auto& [name, value] : saved->members) {
        const int32_t id = VariableIdForName(name.c_str(), true);
        // The entry is skipped, and its value is released by the loop at the end.
        if (id < 0) continue;
        savedIds.insert(id);
        targets.emplace_back(id, &value);
    }
    // Globals made after the save are gone again (objects excepted, see above).
    for (int32_t id : SavedMemberIds(global)) {
        RValue* live = global->FindMember(id);
        if (!savedIds.count(id) && FormatCarries(live->Kind())) Unset(live);
    }
    // Each live member is fetched just before its write, because making a member can move the
    // member storage. The value pointers stay valid, as saved->members is not resized until the
    // end.
    for (auto& [id, value] : targets) ApplyValue(global, Variable_GetOwnMember(global, id), value);
    saved->slots.clear();
    saved->flags.clear();
    for (auto& [name, value] : saved->members) ReleaseValue(&value);
    saved->members.clear();
}

bool LoadGlobalVariables(ValueSaveBuffer* buffer)
{
    // On failure the destructor releases the values read so far; the live globals have not been
    // touched.
    SavedGlobals saved;
    const char* damage = nullptr;
    if (!ReadSavedGlobals(buffer, &saved, &damage)) {
        if (damage != nullptr) RaiseRuntimeError("Save game is damaged: %s (global part)", damage);
        return false;
    }
    ApplySavedGlobals(&saved);
    return true;
}
