// Two parallel tracked arrays (names, values) with room reserved ahead: the
// built-in rows are reserved at once before they are added, later additions
// (the game's preparation) double the room, so start-up copies nothing.
#include "vm/constants.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/memory_manager.h"
#include "core/value.h"
#include "core/header_flags.h"
#include "platform/dialogs.h"
#include "vm/asset_lookup.h"
#include "vm/string_values.h"

ConstantServices g_ConstantServices;

namespace {

// Rows 0 to count - 1 each own a name copy and a value. Both arrays have room for at least
// capacity rows, so one index serves both.
struct ConstantTable {
    char** names = nullptr;
    RValue* values = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
};
ConstantTable s_constants;

char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool EqualsIgnoringAsciiCase(const char* a, const char* b)
{
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        if (AsciiLower(*a) != AsciiLower(*b)) return false;
    }
    // Equal only when both strings ended together: "ab" against "abc" leaves '\0' against 'c' and
    // fails.
    return *a == *b;
}

bool IsAsciiLetter(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Makes room for at least `rows` rows; false when memory ran out.
bool Reserve(int32_t rows)
{
    if (rows <= s_constants.capacity) return true;
    const size_t n = size_t(rows);
    auto* names = static_cast<char**>(KV_REALLOC(s_constants.names, n * sizeof(char*)));
    if (!names) return false;
    // Stored before the second reallocation, because the old names block may be gone by now. If
    // the values then fail to grow, capacity keeps its old figure and the longer names array does
    // no harm.
    s_constants.names = names;
    auto* values = static_cast<RValue*>(KV_REALLOC(s_constants.values, n * sizeof(RValue)));
    if (!values) return false;
    s_constants.values = values;
    s_constants.capacity = rows;
    return true;
}

// Appends one row of undefined with a null name; false when memory ran out.
bool GrowByOne()
{
    const int32_t n = s_constants.count + 1;
    // Room starts at 16 rows and doubles when full: the 17th row makes it 32.
    if (n > s_constants.capacity && !Reserve(s_constants.capacity < 16 ? 16 : s_constants.capacity * 2)) return false;
    char** names = s_constants.names;
    RValue* values = s_constants.values;
    // Reallocated memory is not initialised, so the row gets a definite state here. The count is
    // left alone; AddConstant raises it.
    names[n - 1] = nullptr;
    values[n - 1] = RValue{};
    values[n - 1].kind = VALUE_UNDEFINED;
    return true;
}

// Trims bytes of value 32 and below from both ends, checks the name rule and
// adds the name with the real 0.
bool AddDefinedConstant(const char* name)
{
    const char* text = name ? name : "";
    size_t begin = 0;
    size_t end = std::strlen(text);
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 32) ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32) --end;

    // For two spaces, "lives" and a tab, begin is 2 and end is 7, which leaves "lives". Null or
    // all-blank text gives an empty string, which the name rule rejects.
    const std::string trimmed(text + begin, end - begin);
    if (!IsValidConstantName(trimmed.c_str())) {
        char message[1024];
        std::snprintf(message, sizeof message, "Constant name %s  is not valid.", trimmed.c_str());
        Platform_ShowMessage(message);
        return false;
    }
    AddConstantReal(trimmed.c_str(), 0.0);
    return true;
}

}  // namespace

void AddConstant(const char* name, const RValue* value)
{
    // Without memory the constant is dropped silently and the count stays as it was.
    if (!GrowByOne()) return;
    const int32_t row = s_constants.count++;
    s_constants.names[row] = DuplicateString(name ? name : "");
    CopyValue(&s_constants.values[row], value);
}

void AddConstantReal(const char* name, double value)
{
    RValue v{};
    v.real = value;
    v.kind = VALUE_REAL;
    AddConstant(name, &v);
}

void AddConstantString(const char* name, const char* text)
{
    RValue v{};
    v.kind = VALUE_UNDEFINED;
    NewStringRecord(&v, text);
    AddConstant(name, &v);
    // The row holds its own copy, so the local value is released here.
    ReleaseValue(&v);
}

// The result points into the values array: a later add may move that array and FreeConstants frees
// it, so it must not be kept across either.
RValue* FindConstant(const char* name)
{
    if (!name) return nullptr;
    for (int32_t i = s_constants.count - 1; i >= 0; --i) {
        if (EqualsIgnoringAsciiCase(s_constants.names[i], name)) return &s_constants.values[i];
    }
    return nullptr;
}

// The name must not be text that out owns, since out is released before the name is read.
bool FindAssetOrConstant(const char* name, RValue* out)
{
    ReleaseValue(out);
    out->real = -1.0;
    out->flags = 0;
    out->kind = VALUE_REAL;
    if (!name) return false;

    int32_t kind = 0;
    const int32_t asset = FindAssetByName(name, &kind);
    // Index 0 is a valid asset. An asset hides a constant of the same name.
    if (asset >= 0) {
        out->real = double(asset);
        return true;
    }
    for (int32_t i = s_constants.count - 1; i >= 0; --i) {
        // Case matters here, unlike in FindConstant.
        if (std::strcmp(s_constants.names[i], name) == 0) {
            CopyValue(out, &s_constants.values[i]);
            return true;
        }
    }
    return false;
}

bool IsValidConstantName(const char* name)
{
    // An empty name fails here on its terminator, so the loop below never starts beyond the end of
    // the string.
    if (!name || (!IsAsciiLetter(static_cast<unsigned char>(name[0])) && name[0] != '_')) return false;
    for (const char* p = name + 1; *p != '\0'; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (!IsAsciiLetter(c) && !(c >= '0' && c <= '9') && c != '_') return false;
    }
    return true;
}

bool Code_Constant_Prepare(const ConstantDefinition* definitions, int32_t count)
{
    // Null definitions add nothing and count as success, whatever the count.
    for (int32_t i = 0; definitions && i < count; ++i) {
        if (!AddDefinedConstant(definitions[i].name)) return false;
    }
    return true;
}

bool AddConstantFromDefinition(const char* name, const char*)
{
    return AddDefinedConstant(name);
}

void InitBuiltinConstants()
{
    // The OS constants are a few dozen more; doubling covers them.
    Reserve(s_constants.count + kBuiltinConstantRowCount);
    for (int32_t i = 0; i < kBuiltinConstantRowCount; ++i) {
        const BuiltinConstantRow& row = kBuiltinConstantRows[i];
        // Inside this switch, continue skips the row by going on with the for loop, while break
        // leads to the add below.
        switch (row.condition) {
        case kAlways: break;
        case kVersion2:
            if (!GameVersion2Flag) continue;
            break;
        case kNotVersion2:
            if (GameVersion2Flag) continue;
            break;
        case kNotSteam:
            if (SteamFlag) continue;
            break;
        }
        AddConstantReal(row.name, row.value);
    }
    // Added last, so a platform constant hides a built-in row of the same name.
    if (g_ConstantServices.addPlatformConstants) g_ConstantServices.addPlatformConstants();
}

void FreeConstants()
{
    for (int32_t i = 0; i < s_constants.count; ++i) {
        FreeBlockVM(s_constants.names[i]);
        ReleaseValue(&s_constants.values[i]);
        s_constants.values[i].kind = VALUE_UNDEFINED;
    }
    KV_FREE(s_constants.names);
    KV_FREE(s_constants.values);
    // Clears the freed pointers, the count and the capacity together, so the next add allocates
    // afresh.
    s_constants = ConstantTable{};
}

int32_t ConstantCount()
{
    return s_constants.count;
}
