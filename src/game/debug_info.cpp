#include "game/debug_info.h"

#include <algorithm>
#include <vector>

#include "core/console.h"
#include "core/memory_manager.h"
#include "data/file_whole.h"
#include "game/data_file.h"
#include "vm/script_debug_hooks.h"

namespace {

struct DebugInfoState {
    uint8_t* image = nullptr;
    size_t size = 0;
    std::vector<DebugInfoEntry> entries;  // by code index
    uint32_t instanceCount = 0;
    const uint8_t* instanceTable = nullptr;
};
DebugInfoState s_debug;

}  // namespace

bool DebugInfo_LoadImage(uint8_t* image, size_t size, std::string* error)
{
    DebugInfo_Free();
    if (!image) return false;
    DataImage file{image, size};
    ChunkWalker walker(image, size);
    if (!walker.SizeMatches()) {
        MemoryManager::Free(image);
        return true;  // nothing to read, as for the game data file
    }
    // Tables found; resolved into entries once every chunk is known.
    size_t dbgi = 0, scpt = 0;
    uint32_t scptSize = 0;
    bool ok = true;
    ChunkRef chunk;
    std::string walkError;
    while (walker.Next(&chunk, &walkError)) {
        StartupConsole->Output("Process Chunk: %s   %d\n", chunk.tag, static_cast<int>(chunk.size));
        if (std::strcmp(chunk.tag, "DBGI") == 0) {
            dbgi = chunk.data;
            if (chunk.size < 4) ok = DataFile_Fail(error, "DBGI", chunk.data, "table cut short");
        } else if (std::strcmp(chunk.tag, "SCPT") == 0) {
            scpt = chunk.data;
            scptSize = chunk.size;
        } else if (std::strcmp(chunk.tag, "INST") == 0) {
            uint32_t count = 0;
            if (chunk.size < 4 || !file.U32(chunk.data, &count)) {
                ok = DataFile_Fail(error, "INST", chunk.data, "count missing");
            } else {
                s_debug.instanceCount = count;
                s_debug.instanceTable = image + chunk.data + 4;
            }
        }
        if (!ok) break;
    }
    if (ok && !walkError.empty()) {
        if (error) *error = walkError;
        ok = false;
    }

    std::vector<DebugInfoEntry> entries;
    if (ok && dbgi) {
        // u32 n, n u32 code -> debug index, u32 m, m u32 entry offsets.
        uint32_t n = 0, m = 0;
        if (!file.U32(dbgi, &n) || !file.Has(dbgi + 4, 4 * size_t(n)) || !file.U32(dbgi + 4 + 4 * size_t(n), &m) ||
            !file.Has(dbgi + 8 + 4 * size_t(n), 4 * size_t(m))) {
            ok = DataFile_Fail(error, "DBGI", dbgi, "table runs past the end of the file");
        } else {
            entries.assign(n, DebugInfoEntry{nullptr, nullptr});
            const size_t second = dbgi + 8 + 4 * size_t(n);
            for (uint32_t i = 0; i < n && ok; ++i) {
                const uint32_t d = ReadLE32(image + dbgi + 4 + 4 * size_t(i));
                if (d >= m) continue;
                const uint32_t at = ReadLE32(image + second + 4 * size_t(d));
                if (at == 0) continue;
                uint32_t lines = 0;
                if (!file.U32(at, &lines) || !file.Has(size_t(at) + 4, 4 * size_t(lines))) {
                    ok = DataFile_Fail(error, "DBGI", second + 4 * size_t(d), "debug entry outside the file");
                } else {
                    entries[i].lineTable = image + at;
                }
            }
        }
    }
    if (ok && scpt) {
        // One word per code entry: DBGI's table says how many there are.
        uint32_t count = scptSize / 4;
        if (dbgi) count = std::min<uint32_t>(count, uint32_t(entries.size()));
        if (count > entries.size()) entries.resize(count, DebugInfoEntry{nullptr, nullptr});
        for (uint32_t i = 0; i < count && ok; ++i) {
            const uint32_t record = ReadLE32(image + scpt + 4 * size_t(i));
            if (record == 0) continue;
            uint32_t textAt = 0;
            if (!file.U32(record, &textAt)) {
                ok = DataFile_Fail(error, "SCPT", scpt + 4 * size_t(i), "source record outside the file");
            } else if (textAt != 0) {
                entries[i].source = file.TextAt(textAt);
                if (!entries[i].source) ok = DataFile_Fail(error, "SCPT", record, "source text outside the file");
            }
        }
    }
    if (!ok) {
        s_debug.instanceCount = 0;
        s_debug.instanceTable = nullptr;
        MemoryManager::Free(image);
        return false;
    }
    s_debug.image = image;
    s_debug.size = size;
    s_debug.entries = std::move(entries);
    return true;
}

bool DebugInfo_Load(const char* path, std::string* error)
{
    DebugInfo_Free();
    if (!path || !File_ExistsUtf8(path)) return false;
    size_t size = 0;
    char* bytes = File_LoadWhole(path, &size);
    if (!bytes) return false;
    return DebugInfo_LoadImage(reinterpret_cast<uint8_t*>(bytes), size, error);
}

const DebugInfoEntry* DebugInfo_ForCode(int32_t codeIndex)
{
    if (codeIndex < 0 || size_t(codeIndex) >= s_debug.entries.size()) return nullptr;
    const DebugInfoEntry& e = s_debug.entries[size_t(codeIndex)];
    return e.source || e.lineTable ? &e : nullptr;
}

void DebugInfo_InstallScriptHook()
{
    g_ScriptDebugServices.codeDebugInfo = [](int32_t codeIndex, const char** source, const uint8_t** lineTable) {
        if (const DebugInfoEntry* e = DebugInfo_ForCode(codeIndex)) {
            *source = e->source;
            *lineTable = e->lineTable;
        }
    };
}

uint32_t DebugInfo_InstanceCount() { return s_debug.instanceCount; }
const uint8_t* DebugInfo_InstanceTable() { return s_debug.instanceTable; }
bool DebugInfo_Present() { return s_debug.image != nullptr; }

const uint8_t* DebugInfo_Image(size_t* size)
{
    *size = s_debug.image != nullptr ? s_debug.size : 0;
    return s_debug.image;
}

void DebugInfo_Free()
{
    if (s_debug.image) MemoryManager::Free(s_debug.image);
    s_debug = DebugInfoState{};
}
