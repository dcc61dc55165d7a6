// The table keeps two parallel arrays (scripts, tracked copies of their
// names) and which scripts it owns: those SCPT_Load made, not those a test
// or tool installed.
#include "vm/script_table.h"

#include <cstdio>
#include <cstring>

#include "core/byte_order.h"
#include "core/console.h"
#include "core/memory_manager.h"
#include "vm/builtin_registry.h"
#include "vm/code.h"
#include "vm/string_values.h"

ScriptTable g_ScriptTable;

namespace {

// A reference, not a copy: changes made here are what the inline Script_Data sees.
ScriptTable& s_table = g_ScriptTable;

constexpr char kScriptPrefix[] = "zsl_Script_";
// sizeof counts the closing NUL, so one is taken off to leave the 11 visible characters.
constexpr size_t kScriptPrefixLength = sizeof kScriptPrefix - 1;


// A NUL-terminated text at a file offset, or null when it does not fit.
const char* TextAt(const uint8_t* file, size_t fileSize, uint32_t offset)
{
    // Ruling out offsets at or past the end also keeps the length given to memchr from wrapping
    // below zero.
    if (offset == 0 || offset >= fileSize) return nullptr;
    const void* end = std::memchr(file + offset, 0, fileSize - offset);
    return end ? reinterpret_cast<const char*>(file + offset) : nullptr;
}

// Empties one slot but leaves count alone. A script the table does not own is only dropped, since
// its installer still holds it; the name is the table's own copy and is freed either way.
void ClearSlot(int32_t i)
{
    if (s_table.owned[i]) delete s_table.scripts[i];
    s_table.scripts[i] = nullptr;
    s_table.owned[i] = false;
    FreeBlockVM(s_table.names[i]);
    s_table.names[i] = nullptr;
}

// The slots go first because ClearSlot reads all three arrays. The final assignment sets count to
// 0, after which Script_Data returns null for every index.
void FreeTable()
{
    for (int32_t i = 0; i < s_table.count; ++i) ClearSlot(i);
    KV_FREE(s_table.scripts);
    KV_FREE(s_table.names);
    KV_FREE(s_table.owned);
    s_table = ScriptTable{};
}

// Only ever grows the table. New slots are set to empty here because ClearSlot reads owned and
// names before they are first filled.
void Resize(int32_t count)
{
    if (count > s_table.capacity) {
        s_table.scripts = static_cast<CScript**>(KV_REALLOC(s_table.scripts, sizeof(CScript*) * size_t(count)));
        s_table.names = static_cast<char**>(KV_REALLOC(s_table.names, sizeof(char*) * size_t(count)));
        s_table.owned = static_cast<bool*>(KV_REALLOC(s_table.owned, sizeof(bool) * size_t(count)));
        s_table.capacity = count;
    }
    for (int32_t i = s_table.count; i < count; ++i) {
        s_table.scripts[i] = nullptr;
        s_table.names[i] = nullptr;
        s_table.owned[i] = false;
    }
    if (count > s_table.count) s_table.count = count;
}

// Replaces whatever the slot held, growing the table to index + 1 when needed; a negative index is
// ignored. A null script leaves the slot empty and not owned.
void Put(int32_t index, CScript* script, bool owned)
{
    if (index < 0) return;
    if (index >= s_table.count) Resize(index + 1);
    ClearSlot(index);
    s_table.scripts[index] = script;
    s_table.owned[index] = owned && script;
    s_table.names[index] = script ? DuplicateString(script->name) : nullptr;
}

// Accepts both forms: 7 and 100,007 both give 7. A negative id passes through unchanged and is
// turned away by the unsigned range test in Script_Data.
int32_t IndexOfId(int32_t id)
{
    return id < kScriptFunctionBase ? id : id - kScriptFunctionBase;
}

}  // namespace

// ---- CScript ------------------------------------------------------------------

CScript::~CScript()
{
    // Code that was attached from outside, without Compile, stays with whoever made it.
    if (ownsCode) delete code;
    FreeBlockVM(sourceText);
}

bool CScript::Load(const uint8_t* file, size_t fileSize, uint32_t recordOffset, bool hasBytecode)
{
    // The first test keeps the subtraction from wrapping. In a 100-byte file a record at 92 has
    // its 8 bytes and passes, while one at 93 has only 7 and fails.
    if (recordOffset > fileSize || fileSize - recordOffset < 8) return false;
    // Points into the file's bytes, so they must stay in memory as long as this name is used; the
    // table keeps a separate copy for its lookups.
    name = TextAt(file, fileSize, ReadLE32(file + recordOffset));
    if (!name) return false;
    const uint32_t word = ReadLE32(file + recordOffset + 4);
    if (hasBytecode) {
        codeIndex = static_cast<int32_t>(word);
        return true;
    }
    const char* source = TextAt(file, fileSize, word);
    if (!source) return false;
    sourceText = DuplicateString(source);
    return true;
}

bool CScript::Compile()
{
    // A second call keeps the existing code object.
    if (code) return true;
    if (!Code_GetChunk().present) return false;
    code = new CCode(codeIndex, 0);
    ownsCode = true;
    return true;
}

// ---- loading and lifecycle --------------------------------------------------

bool SCPT_Load(const uint8_t* chunk, size_t chunkSize, const uint8_t* file, size_t fileSize)
{
    if (!chunk || chunkSize < 4) {
        DebugConsole->Output("SCPT chunk: too short for its count (%d bytes)\n", static_cast<int>(chunkSize));
        return false;
    }
    const uint32_t n = ReadLE32(chunk);
    // Dividing the space, not multiplying the count, avoids overflow for a huge n. A 12-byte chunk
    // has room for (12 - 4) / 4 = 2 offsets, so a count of 3 is refused.
    if (n > (chunkSize - 4) / 4) {
        DebugConsole->Output("SCPT chunk: count %u does not fit the chunk (%d bytes)\n", n,
                             static_cast<int>(chunkSize));
        return false;
    }
    // Decides how the second word of every record is read, so the state of the code chunk must be
    // settled before this function runs.
    const bool hasBytecode = Code_GetChunk().present;
    Resize(static_cast<int32_t>(n));
    for (uint32_t i = 0; i < n; ++i) {
        const auto index = static_cast<int32_t>(i);
        ClearSlot(index);
        const uint32_t record = ReadLE32(chunk + 4 + 4 * i);
        // The slot stays empty but keeps its place, so later scripts hold on to their indexes.
        if (record == 0) continue;
        auto* script = new CScript;
        if (!script->Load(file, fileSize, record, hasBytecode)) {
            DebugConsole->Output("SCPT chunk: script %u: record at offset %u does not fit the file\n", i, record);
            delete script;
            // Scripts stored before the bad record remain in the table; Script_Init or
            // Script_ClearTable releases them.
            return false;
        }
        Put(index, script, true);
    }
    return true;
}

void Script_Init()
{
    if (!s_table.scripts) return;
    OutputConsole->Output("Script_Init called with Script_Main_number %d\n", s_table.count);
    FreeTable();
}

void Script_Install(int32_t index, CScript* script)
{
    Put(index, script, false);
}

void Script_ClearTable()
{
    FreeTable();
}

// Drops the current table first. A name's position in the vector becomes its script index, with
// empty names leaving gaps.
void Script_InstallNames(const std::vector<std::string>& names)
{
    FreeTable();
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i].empty()) continue;
        auto* script = new CScript;
        script->name = names[i].c_str();
        Put(static_cast<int32_t>(i), script, true);
        // Put has just duplicated the name, so the script can switch from the caller's string to
        // that copy.
        script->name = s_table.names[i];  // the table's copy outlives the caller's text
    }
}

// ---- lookups ----------------------------------------------------------------


int32_t Script_Count()
{
    return s_table.count;
}

bool Script_Exists(int32_t id)
{
    return Script_Data(IndexOfId(id)) != nullptr;
}

int32_t Script_Find(const char* name)
{
    if (!name) return -1;
    // Searches downwards, so a name stored at both 3 and 8 gives 8.
    for (int32_t i = s_table.count - 1; i >= 0; --i) {
        if (s_table.scripts[i] && s_table.names[i] && std::strcmp(s_table.names[i], name) == 0) return i;
    }
    return -1;
}

// Both spellings are compared in each slot, so the highest matching index wins whichever form it
// stores. With "zsl_Script_jump" at index 5, "jump" gives 100,005.
int32_t Script_FindIdByName(const char* name)
{
    if (!name) return -1;
    char qualified[1024];
    std::snprintf(qualified, sizeof qualified, "zsl_Script_%s", name);
    for (int32_t i = s_table.count - 1; i >= 0; --i) {
        const char* stored = s_table.names[i];
        if (!s_table.scripts[i] || !stored) continue;
        if (std::strcmp(stored, qualified) == 0 || std::strcmp(stored, name) == 0) return i + kScriptFunctionBase;
    }
    return -1;
}

// The result points into the table's copy of the name, past the prefix if there is one, and is
// valid only until that slot is cleared.
const char* Script_GetName(int32_t id)
{
    const int32_t index = IndexOfId(id);
    if (!Script_Data(index) || !s_table.names[index]) return "<undefined>";
    const char* stored = s_table.names[index];
    if (std::strncmp(stored, kScriptPrefix, kScriptPrefixLength) == 0) return stored + kScriptPrefixLength;
    return stored;
}

// Takes a plain index: unlike Script_GetName, it does not subtract the function base.
const char* Script_GetQualifiedName(int32_t index)
{
    if (!Script_Data(index) || !s_table.names[index]) return "<undefined>";
    return s_table.names[index];
}

CScript* FindScriptByCodeIndex(int32_t codeIndex)
{
    for (int32_t i = 0; i < s_table.count; ++i) {
        CScript* script = s_table.scripts[i];
        // Compares the index of the code object, so a script that has not been compiled is never
        // found, even if its codeIndex matches.
        if (script && script->code && script->code->index == codeIndex) return script;
    }
    return nullptr;
}

CScript* Script_FindByNativeFunction(void*)
{
    return nullptr;
}
