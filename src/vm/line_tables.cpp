// Line maps are parsed once per source text and cached by the text's address.
// Debug-information texts live for the whole run, but a text at a reused
// address must not be read through another text's map, so each map also keeps
// the text's length and hash and is rebuilt when they no longer match.
#include "vm/line_tables.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/hash_map.h"
#include "core/murmur_hash.h"
#include "core/utf8.h"
#include "vm/string_values.h"
#include "vm/vm_buffer.h"

namespace {

struct LineStart {
    int64_t start;     // code-point position
    int32_t line;
    int32_t fileName;  // index into LineMap::fileNames, -1 for none
};

struct LineMap {
    std::vector<LineStart> lines;  // count + 1 entries: the last closes the text
    std::vector<std::string> fileNames;
    size_t length = 0;
    uint32_t hash = 0;
};

struct SourceAddressPolicy {
    static constexpr int32_t kInitialCapacity = 128;
    static uint32_t Hash(const char* text)
    {
        return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(text) / 256 + 1) & 0x7FFFFFFFu;
    }
    static bool Equals(const char* a, const char* b) { return a == b; }
};
using LineMapCache = CHashMap<const char*, LineMap*, SourceAddressPolicy>;

LineMapCache* s_cache = nullptr;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// "#line <file> <N>" at p (after at most one leading blank): true with the
// file name and number filled.
bool ParseMarker(const char* p, std::string* fileName, int32_t* number)
{
    if (*p == ' ' || *p == '\t' || *p == '\r') ++p;
    if (std::strncmp(p, "#line ", 6) != 0) return false;
    p += 6;
    while (*p == ' ' || *p == '\t') ++p;
    const char* nameStart = p;
    while (*p && !IsBlank(*p)) ++p;
    if (p == nameStart) return false;
    std::string name(nameStart, static_cast<size_t>(p - nameStart));
    while (*p == ' ' || *p == '\t') ++p;
    if (*p < '0' || *p > '9') return false;
    char* end = nullptr;
    const long n = std::strtol(p, &end, 10);
    *fileName = std::move(name);
    *number = static_cast<int32_t>(std::clamp<long>(n, 0, INT32_MAX - 1));
    return true;
}

LineMap* ParseLineMap(const char* text, size_t length, uint32_t hash)
{
    auto* map = new LineMap;
    map->length = length;
    map->hash = hash;
    map->lines.push_back({0, 1, -1});
    int64_t position = 0;
    const char* cursor = text;
    while (*cursor) {
        const char* here = cursor;
        Utf8_Decode(&cursor);
        if (*here == '\n') {
            const LineStart& previous = map->lines.back();
            LineStart next{position, previous.line + 1, previous.fileName};
            std::string name;
            int32_t number = 0;
            if (ParseMarker(here + 1, &name, &number)) {
                map->fileNames.push_back(std::move(name));
                next.line = number;
                next.fileName = static_cast<int32_t>(map->fileNames.size()) - 1;
            }
            map->lines.push_back(next);
        }
        ++position;
    }
    map->lines.push_back({position, map->lines.back().line, -1});
    return map;
}

const LineMap* LineMapFor(const char* source)
{
    if (!s_cache) s_cache = new LineMapCache();
    const size_t length = std::strlen(source);
    const uint32_t hash = HashString(source);
    if (LineMapCache::Entry* found = s_cache->Find(source)) {
        if (found->value->length == length && found->value->hash == hash) return found->value;
        delete found->value;
        found->value = ParseLineMap(source, length, hash);
        return found->value;
    }
    LineMap* map = ParseLineMap(source, length, hash);
    s_cache->Insert(source, map);
    return map;
}

// The line whose range holds the position: the last real line for positions
// at or past the end of the text.
const LineStart& LineAt(const LineMap& map, int64_t position)
{
    const size_t count = map.lines.size() - 1;
    size_t low = 0;
    size_t high = count;  // the answer lies in [low, high)
    while (high - low > 1) {
        const size_t mid = (low + high) / 2;
        if (map.lines[mid].start <= position)
            low = mid;
        else
            high = mid;
    }
    return map.lines[low];
}

}  // namespace

const LineTableEntry* FindLineEntry(const VMBuffer* lineTable, int32_t codeOffset)
{
    if (!lineTable || !lineTable->code || lineTable->size < 8) return nullptr;
    const auto* entries = reinterpret_cast<const LineTableEntry*>(lineTable->code);
    const int32_t count = lineTable->size / 8;
    const LineTableEntry* found = nullptr;
    for (int32_t i = 0; i < count && entries[i].CodeOffset() <= codeOffset; ++i) found = &entries[i];
    return found;
}

int32_t LineNumberForEntry(const LineTableEntry* entry, const char* source, char** fileName)
{
    if (!entry || !source) return -1;
    const LineMap* map = LineMapFor(source);
    const LineStart& line = LineAt(*map, entry->SourcePosition());
    if (fileName && line.fileName >= 0)
        *fileName = DuplicateString(map->fileNames[static_cast<size_t>(line.fileName)].c_str());
    return line.line;
}

const char* SourceLineText(const LineTableEntry* entry, const char* source)
{
    static char s_line[256];
    if (!entry || !source) return "<unknown source line>";
    const int64_t target = std::min<int64_t>(entry->SourcePosition(), Utf8_Length(source) - 1);
    const char* cursor = source;
    const char* lineStart = source;
    for (int64_t position = 0; position < target && *cursor; ++position) {
        const char c = *cursor;
        Utf8_Decode(&cursor);
        if (c == '\n') lineStart = cursor;
    }
    // A position on the line end itself belongs to the line it starts.
    if (*cursor == '\n') lineStart = cursor + 1;

    char* out = s_line;
    const char* in = lineStart;
    while (*in && *in != '\n' && *in != '\r') {
        const char* before = in;
        const int32_t cp = Utf8_Decode(&in);
        const int n = cp == kUtf8Invalid ? 1 : Utf8_EncodedLength(cp);
        if (out - s_line + n > 255) break;
        if (cp == kUtf8Invalid)
            *out++ = *before;
        else
            Utf8_Encode(&out, cp);
    }
    *out = '\0';
    return s_line;
}
