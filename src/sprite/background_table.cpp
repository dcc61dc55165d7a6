/*
 * Owns the loaded backgrounds and their names in two parallel vectors and answers lookups by index
 * or name. Background_Load fills both; Background_InitTextures later adds texture slots and
 * entries, so it has to run after a load. The other queries go through Background_Data or test the
 * slot themselves, since a slot may be null. Pointers handed out are borrowed and die when the
 * table is emptied or reloaded.
 */
#include "sprite/background_table.h"

#include <cstring>
#include <memory>
#include <vector>

#include "gfx/bitmap32.h"
#include "sprite/background.h"

namespace {

// Both vectors have the same length, and an empty slot is null in both, so a filled background at
// an index implies a name there.
struct BackgroundTable {
    std::vector<std::unique_ptr<CBackground>> backgrounds;
    std::vector<std::unique_ptr<char[]>> names;
};
BackgroundTable s_backgrounds;

}  // namespace

// Loaded backgrounds are built apart and moved in only when every record
// read, so a bad record never leaves half a table behind.
bool Background_Load(const uint8_t* image, size_t imageSize, size_t data, uint32_t size, std::string* error)
{
    BackgroundLoadContext context{image, imageSize, data, size};
    std::vector<std::unique_ptr<CBackground>> backgrounds;
    std::vector<std::unique_ptr<char[]>> names;
    if (!Background_LoadRecords(context, &backgrounds, &names, error)) {
        Background_Init();
        return false;
    }
    Background_Init();
    s_backgrounds.backgrounds = std::move(backgrounds);
    s_backgrounds.names = std::move(names);
    return true;
}

void Background_Init()
{
    s_backgrounds.backgrounds.clear();
    s_backgrounds.names.clear();
}

void Background_InitTextures()
{
    for (const auto& b : s_backgrounds.backgrounds) {
        if (!b) continue;
        // Frees the slot from an earlier run first, so calling this again does not leak textures.
        if (b->textureSlot >= 0) Texture_Free(b->textureSlot);
        b->textureSlot = Texture_CreateFromBitmap32(b->image.get());
        if (b->textureSlot >= 0 && b->preload) Texture_Preload(b->textureSlot);
        // Comes after the slot is assigned because the new entry copies its number; entries from
        // the data file are left as they are.
        b->CreateTPageEntry();
    }
}

void Background_Free()
{
    s_backgrounds.names.clear();
    // Clearing a background frees its texture slot and owned entry.
    s_backgrounds.backgrounds.clear();
}

void Backgrounds_Shutdown() { Background_Free(); }

CBackground* Background_Data(int32_t index)
{
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (index < 0 || size_t(index) >= s_backgrounds.backgrounds.size()) return nullptr;
    return s_backgrounds.backgrounds[size_t(index)].get();
}

bool Background_Exists(int32_t index) { return Background_Data(index) != nullptr; }

int32_t Background_Find(const char* name)
{
    if (!name) return -1;
    // The background is tested first because an empty slot has a null name, which strcmp must not
    // receive.
    for (size_t i = 0; i < s_backgrounds.backgrounds.size(); ++i)
        if (s_backgrounds.backgrounds[i] && std::strcmp(s_backgrounds.names[i].get(), name) == 0) return int32_t(i);
    return -1;
}

const char* Background_NameOrNull(int32_t index)
{
    return Background_Exists(index) ? s_backgrounds.names[size_t(index)].get() : nullptr;
}

const char* Background_GetName(int32_t index)
{
    const char* name = Background_NameOrNull(index);
    return name ? name : "<undefined>";
}

int32_t Background_Count() { return int32_t(s_backgrounds.backgrounds.size()); }

bool Background_ImageSize(int32_t index, int32_t* width, int32_t* height)
{
    const CBackground* b = Background_Data(index);
    if (!b) return false;
    // Either output may be null when the caller wants one side only; on failure neither is
    // written.
    if (width) *width = b->GetWidth();
    if (height) *height = b->GetHeight();
    return true;
}
