/*
 * Keeps the sprites and their slot names in two parallel arrays, with a hash map from name to
 * index whose keys point into the names array. A load fills all three together, while a slot added
 * at run time is appended first and gets its map entry and its sprite's index and name fields
 * through separate calls. Because the map borrows its keys, a name has to leave the map before its
 * text is freed, or the map has to be cleared before it is searched again. Lookups by index go
 * through one bounds check, and instance and animation code asks through callbacks that
 * Sprite_Init installs.
 */
#include "sprite/sprite_table.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "core/hash_map.h"
#include "core/memory_manager.h"
#include "core/murmur_hash.h"
#include "game/instance.h"
#include "sprite/sprite.h"
#include "sprite/sprite_info.h"
#include "sprite/sprite_playback_services.h"

namespace {

// Hashes and compares the text, not the pointer, so a name held in a caller's own buffer still
// finds the key stored in the table.
struct SpriteNamePolicy {
    static constexpr int32_t kInitialCapacity = 128;
    static uint32_t Hash(const char* text) { return HashString(text); }
    static bool Equals(const char* a, const char* b) { return String_Equal(a, b); }
};
using SpriteNameMap = CHashMap<const char*, int32_t, SpriteNamePolicy>;

// Both arrays have the same length, and position i in each describes slot i. Code that adds or
// removes a slot has to change both.
struct SpriteTable {
    std::vector<std::unique_ptr<CSprite>> sprites;
    std::vector<std::unique_ptr<char[]>> names;
};
SpriteTable s_sprites;
// Made at first use and kept for the run; its capacity carries over resets.
SpriteNameMap& NameMap()
{
    // The map is never deleted, so code that runs during static destruction at exit can still use
    // it.
    static SpriteNameMap* map = new SpriteNameMap(SpriteNamePolicy::kInitialCapacity);
    return *map;
}

bool ServiceExists(int32_t sprite) { return Sprite_IsValid(sprite); }
int32_t ServiceFrameCount(int32_t sprite)
{
    const CSprite* s = Sprite_Lookup(sprite);
    return s ? s->frameCount : 0;
}
bool ServicePlayback(int32_t sprite, SpritePlayback* out)
{
    const CSprite* s = Sprite_Lookup(sprite);
    if (!s) return false;
    out->speed = s->speed;
    out->speedType = int32_t(s->speedType);
    return true;
}

void InstallServices()
{
    g_InstanceSpriteServices.exists = ServiceExists;
    g_InstanceSpriteServices.frameCount = ServiceFrameCount;
    g_SpritePlaybackServices.playback = ServicePlayback;
}

// Frees the text that the map's keys point at without touching the map, so both callers clear the
// map straight afterwards.
void EmptySpriteTable()
{
    s_sprites.sprites.clear();
    s_sprites.names.clear();
}

}  // namespace

bool String_Equal(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

// Loaded sprites are built apart and moved in only when every record read,
// so a bad record never leaves half a table behind.
bool Sprite_Load(const uint8_t* image, size_t imageSize, size_t data, uint32_t size, std::string* error)
{
    SpriteLoadContext context{image, imageSize, data, size};
    std::vector<std::unique_ptr<CSprite>> sprites;
    std::vector<std::unique_ptr<char[]>> names;
    if (!Sprite_LoadRecords(context, &sprites, &names, error)) {
        EmptySpriteTable();
        NameMap().Clear();
        return false;
    }
    // The map is not cleared on this path. Sprite_Init has to have emptied it, because the names
    // replaced here may be the ones its keys point at.
    s_sprites.sprites = std::move(sprites);
    s_sprites.names = std::move(names);
    for (size_t i = 0; i < s_sprites.sprites.size(); ++i) {
        CSprite* s = s_sprites.sprites[i].get();
        // Empty slots are skipped but keep their number: if slot 1 is empty, the sprite in slot 2
        // still has index 2.
        if (!s) continue;
        s->index = int32_t(i);
        s->name = s_sprites.names[i].get();
        NameMap().Insert(s->name, int32_t(i));
    }
    return true;
}

void Sprite_Init()
{
    EmptySpriteTable();
    SpriteNameMap& map = NameMap();
    map.Clear();
    InstallServices();
}

// Textures come before entries, the same order as in RebuildFromImages.
void Sprite_InitTextures()
{
    for (const auto& s : s_sprites.sprites) {
        if (!s) continue;
        s->MakeFrameTextures();
        s->MakeFrameEntries();
    }
}

void Sprite_Free()
{
    s_sprites.names.clear();
    for (const auto& s : s_sprites.sprites)
        if (s) s->FreeFrameTextures();
    s_sprites.sprites.clear();
    // The names the map points at are gone with the table.
    NameMap().Clear();
}

void SpriteShutdownHook() {}

void Sprites_Shutdown()
{
    Sprite_Free();
    SpriteShutdownHook();
}

// The pointer survives Sprite_AppendSlot, since growing the array moves only the owning pointers
// and not the sprites. It ends when the slot is deleted or dropped, or when the table is emptied.
CSprite* Sprite_Lookup(int32_t index)
{
    if (index < 0 || size_t(index) >= s_sprites.sprites.size()) return nullptr;
    return s_sprites.sprites[size_t(index)].get();
}

bool Sprite_IsValid(int32_t index) { return Sprite_Lookup(index) != nullptr; }

// Finds only names that are in the map, so an appended slot stays unknown here until
// Sprite_InsertName is called.
int32_t Sprite_Find(const char* name)
{
    if (!name) return -1;
    const auto* entry = NameMap().Find(name);
    return entry ? entry->value : -1;
}

const char* Sprite_GetName(int32_t index)
{
    const char* name = Sprite_NameOrNull(index);
    return name ? name : "<undefined>";
}

const char* Sprite_NameOrNull(int32_t index)
{
    const CSprite* s = Sprite_Lookup(index);
    return s ? s_sprites.names[size_t(index)].get() : nullptr;
}

int32_t Sprite_Count() { return int32_t(s_sprites.sprites.size()); }

// Differs from Sprite_Count once slots are empty: 5 slots with 2 of them deleted give 3 here and 5
// there.
int32_t Sprite_CountUsed()
{
    int32_t used = 0;
    for (const auto& s : s_sprites.sprites) used += s ? 1 : 0;
    return used;
}

bool Sprite_Info(int32_t index, SpriteInfo* out)
{
    const CSprite* s = Sprite_Lookup(index);
    if (!s) return false;
    out->frameCount = s->frameCount;
    out->width = s->width;
    out->height = s->height;
    out->xOrigin = s->xOrigin;
    out->yOrigin = s->yOrigin;
    out->kind = s->kind;
    return true;
}

// ---- run-time slots ----------------------------------------------------------------

namespace {

std::unique_ptr<char[]> NewSlotName(size_t index)
{
    // The prefix takes 11 characters and an int at most 11 more, so 32 bytes always hold the text
    // and its terminator. Slot 12 becomes "__newsprite12".
    char text[32];
    std::snprintf(text, sizeof text, "__newsprite%d", int32_t(index));
    const size_t n = std::strlen(text);
    auto name = std::make_unique<char[]>(n + 1);
    std::memcpy(name.get(), text, n + 1);
    return name;
}

}  // namespace

// The new index is the table's size before the append. The sprite's own index and name fields are
// not set here; Sprite_SetIndexAndName does that.
int32_t Sprite_AppendSlot(std::unique_ptr<CSprite> sprite)
{
    const size_t index = s_sprites.sprites.size();
    s_sprites.sprites.push_back(std::move(sprite));
    s_sprites.names.push_back(NewSlotName(index));
    return int32_t(index);
}

void Sprite_DropLastSlot()
{
    if (s_sprites.sprites.empty()) return;
    const char* name = s_sprites.names.back().get();
    if (name) {
        const auto* entry = NameMap().Find(name);
        // Two slots can carry the same name. If slots 2 and 7 do and the map holds 2, dropping
        // slot 7 has to leave the entry alone.
        if (entry && entry->value == int32_t(s_sprites.sprites.size() - 1)) NameMap().Remove(name);
    }
    s_sprites.sprites.pop_back();
    s_sprites.names.pop_back();
}

CSprite* Sprite_EnsureSlot(int32_t index)
{
    if (index < 0 || size_t(index) >= s_sprites.sprites.size()) return nullptr;
    auto& slot = s_sprites.sprites[size_t(index)];
    if (!slot) slot = std::make_unique<CSprite>();
    return slot.get();
}

void Sprite_InsertName(int32_t index)
{
    if (index < 0 || size_t(index) >= s_sprites.sprites.size()) return;
    auto& name = s_sprites.names[size_t(index)];
    if (!name) name = NewSlotName(size_t(index));
    // The key is the slot's own text and not a copy, so it is valid exactly as long as the slot
    // keeps that name.
    NameMap().Insert(name.get(), index);
}

void Sprite_SetIndexAndName(int32_t index)
{
    CSprite* s = Sprite_Lookup(index);
    if (!s) return;
    auto& name = s_sprites.names[size_t(index)];
    if (!name) name = NewSlotName(size_t(index));
    s->index = index;
    // The field borrows the slot's text. That text does not move when the names array grows, so
    // the pointer holds until the slot's name is freed.
    s->name = name.get();
}

bool Sprite_Delete(int32_t index)
{
    CSprite* s = Sprite_Lookup(index);
    if (!s) return false;
    s->Clear();
    // The slot itself stays, so other indices do not shift: deleting 3 in a table of 5 leaves the
    // count at 5, and the next append gets index 5.
    s_sprites.sprites[size_t(index)].reset();
    auto& name = s_sprites.names[size_t(index)];
    if (name) {
        const auto* entry = NameMap().Find(name.get());
        // The entry has to go before name.reset, as its key points at that text. It is removed
        // only if it belongs to this index, as in Sprite_DropLastSlot.
        if (entry && entry->value == index) NameMap().Remove(name.get());
        name.reset();
    }
    return true;
}
