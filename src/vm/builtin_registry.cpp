/*
 * Keeps one process-wide table of built-in records: a growable array, a hash index from name to
 * position, and a chain of chunks holding the name bytes. Registration copies the name, appends
 * the record and indexes it; calls by position read the array through BuiltinCallRecords and
 * BuiltinCallRecordCount. Those two mirror the table, so code that moves the array or changes its
 * count must refresh them. Name search also asks the script table and the installed extension
 * services, whose ids are offset by a base.
 */
#include "vm/builtin_registry.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "core/memory_manager.h"
#include "vm/script_table.h"

const char* RunningBuiltinName = nullptr;
const BuiltinFunction* BuiltinCallRecords = nullptr;
int32_t BuiltinCallRecordCount = 0;
ExtensionFunctionServices g_ExtensionFunctionServices;

namespace {

int32_t FindExtensionFunction(const char* name)
{
    return g_ExtensionFunctionServices.find ? g_ExtensionFunctionServices.find(name) : -1;
}

int32_t ExtensionArgumentCount(int32_t id)
{
    return g_ExtensionFunctionServices.argumentCount ? g_ExtensionFunctionServices.argumentCount(id) : kUnknownArgCount;
}

constexpr int32_t kGrowth = 500;
constexpr size_t kNameChunkBytes = 16384;

// Name copies are packed into chunks, freed together: a start registers some
// 2,500 names and frees them all at its end.
struct NameChunk {
    // The link heads its block and the name bytes follow directly after it. Chunks are never
    // resized, so pointers and views into them survive growth of the records.
    NameChunk* next;
};

struct BuiltinFunctionTable {
    BuiltinFunction* records = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
    // Name -> first position with that name. Views point at the records' own
    // name copies, which live until ClearBuiltinFunctions.
    std::unordered_map<std::string_view, int32_t> firstByName;
    NameChunk* nameChunks = nullptr;  // newest first
    char* nameNext = nullptr;         // free room in the newest chunk
    size_t nameRoom = 0;
};

BuiltinFunctionTable& RegistryTable()
{
    static BuiltinFunctionTable table;
    return table;
}

// The call operation's view of the records follows the table's.
void UpdateCallRecords(const BuiltinFunctionTable& table)
{
    BuiltinCallRecords = table.records;
    BuiltinCallRecordCount = table.count;
}

int32_t FindBuiltinByName(const char* name)
{
    auto& table = RegistryTable();
    auto it = table.firstByName.find(std::string_view(name));
    return it == table.firstByName.end() ? -1 : it->second;
}

// Room for `capacity` records; false when the allocator refused (it reports
// that itself) and the table stays as it was.
bool GrowRecords(BuiltinFunctionTable& table, int32_t capacity)
{
    // The records are relocated as raw bytes, so BuiltinFunction must stay trivially copyable.
    auto* grown =
        static_cast<BuiltinFunction*>(KV_REALLOC(table.records, sizeof(BuiltinFunction) * static_cast<size_t>(capacity)));
    if (!grown) return false;
    table.records = grown;
    UpdateCallRecords(table);
    table.capacity = capacity;
    return true;
}

// A copy of the name's `length` bytes and its terminator; null when the
// allocator refused (it reports that itself).
const char* CopyName(BuiltinFunctionTable& table, const char* name, size_t length)
{
    // The room starts at 0, so the first name opens a chunk. Whatever room the previous chunk had
    // left is given up.
    if (length + 1 > table.nameRoom) {
        // A name too long for a standard chunk gets one of exactly its own size.
        const size_t bytes = std::max(kNameChunkBytes, sizeof(NameChunk) + length + 1);
        auto* chunk = static_cast<NameChunk*>(KV_ALLOC(bytes, false));
        if (!chunk) return nullptr;
        chunk->next = table.nameChunks;
        table.nameChunks = chunk;
        table.nameNext = reinterpret_cast<char*>(chunk + 1);
        table.nameRoom = bytes - sizeof(NameChunk);
    }
    char* copy = table.nameNext;
    std::memcpy(copy, name, length + 1);
    table.nameNext += length + 1;
    table.nameRoom -= length + 1;
    return copy;
}

}  // namespace

void ReserveBuiltinFunctions(int32_t count)
{
    auto& table = RegistryTable();
    if (count > table.capacity) GrowRecords(table, count);
    table.firstByName.reserve(static_cast<size_t>(count));
}

void RegisterBuiltinFunction(const char* name, BuiltinFunctionHandler handler, int32_t argumentCount, int32_t)
{
    auto& table = RegistryTable();
    // Both allocations come before the count moves, so a refusal drops the registration without
    // leaving a half-filled record.
    if (table.count == table.capacity && !GrowRecords(table, table.capacity + kGrowth)) return;
    if (!name) name = "";
    size_t length = std::strlen(name);
    const char* copy = CopyName(table, name, length);
    if (!copy) return;

    int32_t index = table.count++;
    table.records[index] = BuiltinFunction{copy, handler, argumentCount, -1};
    UpdateCallRecords(table);
    // try_emplace keeps an existing entry: a name registered at 3 and again at 7 is still found at
    // 3, while record 7 is reachable by index. The key views the table's copy, as the caller's
    // text may not last.
    table.firstByName.try_emplace(std::string_view(copy, length), index);
}

bool FindFunctionByName(const char* name, int32_t* index)
{
    *index = -1;
    if (!name || !*name) return false;

    // The first match wins, so a script hides an extension function or built-in of the same name.
    // Script 4 gives 100004, extension function 2 gives 500002.
    int32_t script = Script_Find(name);
    if (script >= 0) {
        *index = kScriptFunctionBase + script;
        return true;
    }
    int32_t extension = FindExtensionFunction(name);
    if (extension >= 0) {
        *index = kExtensionFunctionBase + extension;
        return true;
    }
    int32_t builtin = FindBuiltinByName(name);
    if (builtin >= 0) {
        *index = builtin;
        return true;
    }
    return false;
}

// The name handed out belongs to the table and dangles after ClearBuiltinFunctions.
void GetBuiltinFunction(int32_t index, const char** name, BuiltinFunctionHandler* handler, int32_t* argumentCount)
{
    const BuiltinFunction* record = BuiltinFunctionAt(index);
    if (!record) return;
    *name = record->name;
    *handler = record->handler;
    *argumentCount = record->argumentCount;
}

int32_t GetFunctionArgCount(int32_t index)
{
    // The higher base is tested first, because 500002 would also pass the script test. Negative
    // indices fall through to the record lookup and give kUnknownArgCount.
    if (index >= kExtensionFunctionBase) return ExtensionArgumentCount(index - kExtensionFunctionBase);
    if (index >= kScriptFunctionBase) return -1;
    const BuiltinFunction* record = BuiltinFunctionAt(index);
    return record ? record->argumentCount : kUnknownArgCount;
}

void ReplaceBuiltinHandler(const char* name, BuiltinFunctionHandler handler)
{
    if (!name) return;
    int32_t index = FindBuiltinByName(name);
    // Only the handler changes; the argument count stays as registered, so the new handler must
    // accept the same arguments.
    if (index >= 0) RegistryTable().records[index].handler = handler;
}

void ClearBuiltinFunctions()
{
    auto& table = RegistryTable();
    // The index goes first, since its keys view the bytes freed below.
    table.firstByName.clear();
    while (NameChunk* chunk = table.nameChunks) {
        table.nameChunks = chunk->next;
        KV_FREE(chunk);
    }
    table.nameNext = nullptr;
    table.nameRoom = 0;
    KV_FREE(table.records);
    table.records = nullptr;
    table.count = 0;
    table.capacity = 0;
    // With the mirrored count at 0, BuiltinFunctionAt gives null for every index instead of
    // reading freed records.
    UpdateCallRecords(table);
}

int32_t BuiltinFunctionCount() { return RegistryTable().count; }


