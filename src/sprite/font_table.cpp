// The font table (a count, a capacity growing by 5, the fonts and their
// names) and the operations the font built-ins call.
#include "sprite/font_table.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "core/console.h"
#include "core/utf8.h"
#include "game/data_file.h"
#include "platform/font_face.h"
#include "sprite/font.h"
#include "sprite/font_builtin.h"
#include "sprite/sprite.h"
#include "sprite/sprite_table.h"

int32_t FontTexturePageSize = 1024;

namespace {

// fonts and names run in parallel: one index addresses both, so they must grow and shrink
// together. A null font marks an empty slot. capacity is only a reported number, and the vectors
// manage their own storage.
struct FontMain {
    std::vector<std::unique_ptr<CFontKV>> fonts;
    std::vector<std::optional<std::string>> names;
    int32_t capacity = 0;
};
FontMain s_main;
// Owned apart from s_main, so emptying the table leaves it alive.
std::unique_ptr<CFontKV> s_default;

void InitLibrary()
{
    if (const int error = fontface::InitLibrary())
        DebugConsole->Output("Error while initialising FreeType %d\n", error);
}

void EmptyTable()
{
    // Clearing the vector destroys the fonts, so pointers handed out by Font_Data are invalid from
    // here on.
    s_main.fonts.clear();
    s_main.names.clear();
    s_main.capacity = 0;
}

// True for an empty slot too. Callers that need a font there must also test the pointer, as
// Font_Exists does.
bool Inside(int32_t index) { return index >= 0 && size_t(index) < s_main.fonts.size(); }

// Appends a built font (deleting one that did not build): its index or -1.
int32_t Append(CFontKV* made)
{
    // Ownership is taken before any test, so a font that did not build is deleted on the early
    // return.
    std::unique_ptr<CFontKV> font(made);
    if (font == nullptr || !font->built) return -1;
    // A loaded table starts with its capacity equal to its count: with 7 fonts loaded, the eighth
    // raises it from 7 to 12, and the next step comes at the thirteenth.
    if (int32_t(s_main.fonts.size()) >= s_main.capacity) s_main.capacity += 5;
    const int32_t index = int32_t(s_main.fonts.size());
    s_main.fonts.push_back(std::move(font));
    char name[32];
    std::snprintf(name, sizeof name, "__newfont%d", index);
    s_main.names.emplace_back(name);
    return index;
}

bool Replace(int32_t index, CFontKV* made)
{
    // The new font is owned first, so a refusal deletes it and leaves the old one in place. On
    // success the old font is destroyed and the slot keeps its name entry.
    std::unique_ptr<CFontKV> font(made);
    if (!Inside(index) || font == nullptr || !font->built) return false;
    s_main.fonts[size_t(index)] = std::move(font);
    return true;
}

// first, first + 1, ... for each of the sprite's frames, as UTF-8.
std::string SpriteCharacters(int32_t sprite, int32_t first)
{
    // A sprite with 3 frames and first 65 gives "ABC". An unknown sprite gives an empty string,
    // and CreateFromSprite then fails on the same lookup.
    const CSprite* s = Sprite_Lookup(sprite);
    std::string text;
    if (s == nullptr) return text;
    // A font covers at most the Basic Multilingual Plane (skeleton sprites
    // report a frame count near 2^31).
    const int32_t count = std::min(s->frameCount, 0x10000);
    for (int32_t i = 0; i < count; ++i) {
        char buffer[4];
        char* cursor = buffer;
        const int n = Utf8_Encode(&cursor, first + i);
        // The buffer has no terminating zero, so the encoded length must be passed along.
        text.append(buffer, size_t(n));
    }
    return text;
}

}  // namespace

void Font_Init()
{
    InitLibrary();
    EmptyTable();
}

bool Font_LoadChunk(const uint8_t* image, size_t imageSize, size_t data, uint32_t size, uint32_t formatVersion,
                    std::string* error)
{
    EmptyTable();
    const DataImage file{image, imageSize};
    if (!file.Has(data, size)) {
        if (error) *error = DataFile_Error("FONT", data, "chunk outside the file");
        return false;
    }
    // This must precede the count test, where size - 4 would wrap to a huge unsigned value for a
    // smaller chunk.
    if (size < 4) {
        if (error) *error = DataFile_Error("FONT", data, "count missing");
        return false;
    }
    const uint32_t count = ReadLE32(image + data);
    // Dividing the size avoids the 32-bit overflow that multiplying the count could cause. A
    // 20-byte chunk has room for (20 - 4) / 4 = 4 offsets.
    if (count > (size - 4) / 4) {
        if (error) *error = DataFile_Error("FONT", data, "count exceeds the chunk");
        return false;
    }
    // Records are read into a local table, so a failure part way destroys the fonts read so far
    // and s_main stays empty.
    FontMain table;
    table.fonts.resize(count);
    table.names.resize(count);
    table.capacity = int32_t(count);
    const FontRecordSource source{image, imageSize, data, data + size, formatVersion};
    for (uint32_t i = 0; i < count; ++i) {
        const size_t slot = data + 4 + 4 * size_t(i);
        const uint32_t at = ReadLE32(image + slot);
        // The slot keeps a null font and no name, but it still takes up its index, so the fonts
        // after it keep theirs.
        if (at == 0) continue;
        std::unique_ptr<CFontKV> font(CFontKV::CreateFromChunk());
        if (!font->ReadFontRecord(source, at, error)) return false;
        // The record's first word is the file offset of the font's name. It is followed only once
        // ReadFontRecord has accepted the record.
        const char* name = file.TextAt(ReadLE32(image + at));
        if (name == nullptr) {
            if (error) *error = DataFile_Error("FONT", at, "font name outside the file");
            return false;
        }
        table.names[i] = name;
        table.fonts[i] = std::move(font);
    }
    s_main = std::move(table);
    return true;
}

CFontKV* CFontKV::CreateFromChunk() { return new CFontKV; }

int32_t Font_Add(const char* fileName, float size, bool bold, bool italic, int32_t first, int32_t last)
{
    return Append(CFontKV::CreateTrueType(fileName, size, bold, italic, first, last));
}

int32_t Font_AddSprite(int32_t sprite, int32_t first, bool proportional, int32_t separation)
{
    // The temporary string lives until the whole call has returned, so the pointer from c_str
    // stays valid while the font is built.
    return Font_AddSpriteExt(sprite, SpriteCharacters(sprite, first).c_str(), proportional, separation);
}

int32_t Font_AddSpriteExt(int32_t sprite, const char* utf8, bool proportional, int32_t separation)
{
    return Append(CFontKV::CreateFromSprite(sprite, utf8, proportional, separation));
}

bool Font_ReplaceSprite(int32_t index, int32_t sprite, int32_t first, bool proportional, int32_t separation)
{
    return Font_ReplaceSpriteExt(index, sprite, SpriteCharacters(sprite, first).c_str(), proportional, separation);
}

bool Font_ReplaceSpriteExt(int32_t index, int32_t sprite, const char* utf8, bool proportional, int32_t separation)
{
    // Tested before the font is built, to spare that work for a bad index. Replace tests it again
    // because it also guards its own access.
    if (!Inside(index)) return false;
    return Replace(index, CFontKV::CreateFromSprite(sprite, utf8, proportional, separation));
}

bool Font_Delete(int32_t index)
{
    if (!Font_Exists(index)) return false;
    // Only the contents are dropped. Erasing the elements would shift later fonts to other indices
    // and break those that scripts hold.
    s_main.fonts[size_t(index)].reset();
    s_main.names[size_t(index)].reset();
    return true;
}

bool Font_Exists(int32_t index) { return Inside(index) && s_main.fonts[size_t(index)] != nullptr; }

// The table keeps ownership. The pointer survives additions, which move only the owning pointers,
// but not a replace, a delete or the emptying of the table.
CFontKV* Font_Data(int32_t index) { return Inside(index) ? s_main.fonts[size_t(index)].get() : nullptr; }

const char* Font_NameOrNull(int32_t index)
{
    if (!Font_Exists(index) || !s_main.names[size_t(index)]) return nullptr;
    // The text lives inside the names vector, which an addition may reallocate, so copy the name
    // before adding fonts if it is needed afterwards.
    return s_main.names[size_t(index)]->c_str();
}

const char* Font_GetName(int32_t index)
{
    const char* name = Font_NameOrNull(index);
    return name != nullptr ? name : "<undefined>";
}

// The match is exact and case-sensitive, and the lowest index wins when names repeat. Deleted
// slots are skipped.
int32_t Font_Find(const char* name)
{
    if (name == nullptr) return -1;
    for (size_t i = 0; i < s_main.fonts.size(); ++i)
        if (s_main.fonts[i] && s_main.names[i] && *s_main.names[i] == name) return int32_t(i);
    return -1;
}

int32_t Font_Count() { return int32_t(s_main.fonts.size()); }

// Five loaded fonts with one deleted give 4 here and 5 from Font_Count.
int32_t Font_CountUsed()
{
    int32_t used = 0;
    for (const auto& font : s_main.fonts) used += font != nullptr;
    return used;
}

int32_t Font_Capacity() { return s_main.capacity; }

void Font_Free()
{
    // The cells are released through each font's cache, so this has to come before EmptyTable
    // destroys the fonts.
    for (auto& font : s_main.fonts)
        if (font) font->cache.FreeCells();
    InitLibrary();
    EmptyTable();
}

CFontKV* Font_MakeDefault()
{
    // The version is looked at only while no default font exists. A change of version2 shows only
    // after Font_DeleteDefault.
    if (s_default == nullptr) s_default.reset(g_GameData.version2 ? Font_CreateDefault() : Font_CreateDebug());
    return s_default.get();
}

void Font_DeleteDefault() { s_default.reset(); }
