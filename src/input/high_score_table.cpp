#include "input/high_score_table.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/byte_order.h"
#include "core/memory_manager.h"
#include "data/file_sandbox.h"
#include "data/file_whole.h"
#include "game/high_score.h"

namespace {

constexpr char kScoresFileName[] = "hiscore.dat";
constexpr uint8_t kMagic[4] = {'H', 'I', 'S', 'C'};
constexpr uint8_t kPadByte = 0xF0;

struct Entry {
    bool hasName = false;
    std::string name;
    int32_t score = 0;
};

std::array<Entry, kHighScoreEntries> s_scores;
bool s_scoresChanged = false;

void PutInt32(std::vector<uint8_t>& out, int32_t value)
{
    const uint32_t u = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(u >> shift));
}

// At most kHighScoreMaxName bytes, never ending inside a UTF-8 sequence.
size_t SavedNameLength(const std::string& name)
{
    size_t n = name.size();
    if (n <= static_cast<size_t>(kHighScoreMaxName)) return n;
    n = kHighScoreMaxName;
    while (n > 0 && (static_cast<uint8_t>(name[n]) & 0xC0) == 0x80) --n;
    return n;
}

}  // namespace

void HighScore_Reset()
{
    const StringRecord* def = HighScore_DefaultName();
    for (Entry& e : s_scores) {
        e.hasName = true;
        e.name = def && def->text ? def->text : "";
        e.score = 0;
    }
}

void HighScore_Clear() { HighScore_Reset(); }

void HighScore_LoadFromBytes(const uint8_t* bytes, size_t size)
{
    s_scoresChanged = false;
    if (!bytes || size < 8 || std::memcmp(bytes, kMagic, 4) != 0) return;
    const int32_t total = ReadLEInt32(bytes + 4);
    if (total < 0 || static_cast<uint64_t>(total) > size) return;
    // Read within the header's length only: bytes past it are not the table's.
    const size_t end = static_cast<size_t>(total);
    size_t pos = 8;
    for (Entry& e : s_scores) {
        if (pos > end || end - pos < 4) return;
        const int32_t length = ReadLEInt32(bytes + pos);
        if (length < 0 || length > kHighScoreMaxName) return;
        const size_t padded = (static_cast<size_t>(length) + 3) & ~static_cast<size_t>(3);
        if (end - pos - 4 < padded + 4) return;  // the record runs past the end
        pos += 4;
        Entry loaded;
        loaded.hasName = length > 0;
        loaded.name.assign(reinterpret_cast<const char*>(bytes + pos), static_cast<size_t>(length));
        pos += padded;
        loaded.score = ReadLEInt32(bytes + pos);
        pos += 4;
        e = std::move(loaded);
    }
}

void HighScore_Load()
{
    size_t size = 0;
    char* data = File_LoadFromSaveArea(kScoresFileName, &size);
    HighScore_LoadFromBytes(reinterpret_cast<const uint8_t*>(data), data ? size : 0);
    if (data) MemoryManager::Free(data);
}

std::vector<uint8_t> HighScore_Serialize()
{
    std::vector<uint8_t> out(kMagic, kMagic + 4);
    PutInt32(out, 0);
    for (const Entry& e : s_scores) {
        const size_t length = e.hasName ? SavedNameLength(e.name) : 0;
        if (length == 0) {
            PutInt32(out, 0);
            PutInt32(out, 0);
            continue;
        }
        PutInt32(out, static_cast<int32_t>(length));
        out.insert(out.end(), e.name.begin(), e.name.begin() + static_cast<std::ptrdiff_t>(length));
        out.insert(out.end(), ((length + 3) & ~static_cast<size_t>(3)) - length, kPadByte);
        PutInt32(out, e.score);
    }
    const int32_t total = static_cast<int32_t>(out.size());
    for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<uint8_t>(static_cast<uint32_t>(total) >> (8 * i));
    return out;
}

void HighScore_Save()
{
    if (!s_scoresChanged) return;
    s_scoresChanged = false;
    std::string path;
    if (!File_ResolveSave(kScoresFileName, &path) || path.empty()) return;
    FilePathDir(path.c_str());
    FILE* file = File_OpenUtf8(path.c_str(), "wb");
    if (!file) return;
    const std::vector<uint8_t> bytes = HighScore_Serialize();
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

void HighScore_Add(const char* name, int32_t score)
{
    int32_t i = 0;
    while (i < kHighScoreEntries && s_scores[static_cast<size_t>(i)].score >= score) ++i;
    if (i == kHighScoreEntries) return;
    for (int32_t k = kHighScoreEntries - 1; k > i; --k)
        s_scores[static_cast<size_t>(k)] = std::move(s_scores[static_cast<size_t>(k - 1)]);
    Entry& e = s_scores[static_cast<size_t>(i)];
    e.hasName = name != nullptr;
    e.name = name ? name : "";
    e.score = score;
    s_scoresChanged = true;
}

const char* HighScore_GetName(int32_t index)
{
    if (index < 1 || index > kHighScoreEntries) return "";
    return s_scores[static_cast<size_t>(index - 1)].name.c_str();
}

int32_t HighScore_GetValue(int32_t index)
{
    if (index < 1 || index > kHighScoreEntries) return 0;
    return s_scores[static_cast<size_t>(index - 1)].score;
}

bool HighScore_Changed() { return s_scoresChanged; }
