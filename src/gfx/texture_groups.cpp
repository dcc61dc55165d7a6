// The TGIN and EMBI readers and their lookups. Every offset and count is
// checked against the image before anything is read through it.
#include "gfx/texture_groups.h"

#include <cstring>

#include "core/byte_order.h"
#include "game/data_file.h"
#include "sprite/skeleton_sprite.h"
#include "sprite/sprite.h"
#include "sprite/sprite_table.h"

namespace {

// Names and list pointers in here point into the loaded image, which must outlive them. Clearing
// or reloading invalidates group pointers handed out earlier.
std::vector<TextureGroup> s_groups;
std::vector<EmbeddedImage> s_images;

// A list at a file offset: a u32 count and that many u32 values. Offset 0
// is an empty list.
bool ReadList(const DataImage& file, uint32_t at, int32_t* count, const uint8_t** values)
{
    *count = 0;
    *values = nullptr;
    if (at == 0) return true;
    uint32_t n = 0;
    if (!file.U32(at, &n)) return false;
    // Dividing the bytes left, rather than multiplying n, avoids overflow. In a 100-byte file a
    // list at 80 has 16 bytes after its count, so n may be at most 4. The second test keeps the
    // count within int32_t.
    if (n > (file.size - at - 4) / 4 || n > 0x7FFFFFFFu) return false;
    *count = int32_t(n);
    *values = file.base + at + 4;
    return true;
}

// The atlas pages of the group's skeleton sprites that have a skeleton.
void AppendAtlasPages(TextureGroup& g)
{
    // Needs the skeleton sprite list and its count already read. Sprites not found, or without a
    // skeleton, add nothing, so the pages depend on which sprites are present when the groups
    // load.
    for (int32_t i = 0; i < g.skeletonSpriteCount; ++i) {
        const CSprite* sprite = Sprite_Lookup(TextureGroup_ListItem(g.skeletonSprites, i));
        const CSkeletonSprite* skeleton = sprite ? sprite->skeleton : nullptr;
        if (skeleton == nullptr) continue;
        for (int32_t page = 0; page < skeleton->GetAtlasPageCount(); ++page)
            g.textures.push_back(skeleton->GetAtlasPageTexture(page));
    }
}

}  // namespace

const std::vector<TextureGroup>& TextureGroups() { return s_groups; }
void TextureGroup_Clear() { s_groups.clear(); }

// Does no bounds check: i must lie below the count stored beside that list. Reading by bytes works
// at any alignment.
int32_t TextureGroup_ListItem(const uint8_t* list, int32_t i) { return int32_t(ReadLE32(list + 4 * size_t(i))); }

// The chunk holds a version, a count and that many file offsets, each leading to a 24-byte entry.
// Groups are built in a local vector and moved into place only when all have passed, so a failure
// halfway leaves the table empty, not partly filled.
bool TGIN_Load(const uint8_t* image, size_t imageSize, size_t data, uint32_t size, std::string* error)
{
    s_groups.clear();
    const DataImage file{image, imageSize};
    if (!file.Has(data, size) || size < 8) return DataFile_Fail(error, "TGIN", data, "header missing");
    const uint32_t version = ReadLE32(image + data);
    if (version > 1) return DataFile_Fail(error, "TGIN", data, "unsupported version");
    const uint32_t count = ReadLE32(image + data + 4);
    // Checked before the vector is sized, so a corrupt count cannot ask for a huge allocation. A
    // chunk of 20 bytes has room for 3 offsets.
    if (count > (size - 8) / 4) return DataFile_Fail(error, "TGIN", data + 4, "count exceeds the chunk");
    std::vector<TextureGroup> groups(count);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t slot = data + 8 + 4 * size_t(i);
        const uint32_t entry = ReadLE32(image + slot);
        if (!file.Has(entry, 24)) return DataFile_Fail(error, "TGIN", slot, "group entry outside the file");
        uint32_t at[6];
        // The six words are the name offset followed by five list offsets, in the order of the
        // counts and lists arrays below; the three must stay in step.
        for (int k = 0; k < 6; ++k) at[k] = ReadLE32(image + entry + 4 * size_t(k));
        TextureGroup& g = groups[i];
        g.name = file.TextAt(at[0]);
        // Offset 0 is a legal nameless group; only a non-zero offset that yields no text is an
        // error.
        if (at[0] != 0 && g.name == nullptr) return DataFile_Fail(error, "TGIN", entry, "group name outside the file");
        const uint8_t* textureList = nullptr;
        int32_t* counts[5] = {&g.listedTextures, &g.spriteCount, &g.skeletonSpriteCount, &g.fontCount,
                              &g.tilesetCount};
        const uint8_t** lists[5] = {&textureList, &g.sprites, &g.skeletonSprites, &g.fonts, &g.tilesets};
        for (int k = 0; k < 5; ++k)
            if (!ReadList(file, at[k + 1], counts[k], lists[k]))
                return DataFile_Fail(error, "TGIN", entry + 4 * size_t(k + 1), "list outside the file");
        g.textures.reserve(size_t(g.listedTextures));
        for (int32_t t = 0; t < g.listedTextures; ++t) g.textures.push_back(TextureGroup_ListItem(textureList, t));
        // Must follow the listed textures: listedTextures marks the boundary that remapping relies
        // on to leave the pages alone.
        AppendAtlasPages(g);
        g.textureCount = int32_t(g.textures.size());
    }
    s_groups = std::move(groups);
    return true;
}

TextureGroup* TextureGroup_Find(const char* name)
{
    if (name == nullptr) return nullptr;
    for (TextureGroup& g : s_groups)
        if (g.name != nullptr && std::strcmp(g.name, name) == 0) return &g;
    return nullptr;
}

// Searches in file order, so a texture listed by several groups is reported under the first.
// Listed entries are file indices until TextureGroup_RemapTextures has run, and only then compare
// correctly with slots.
TextureGroup* TextureGroup_FindByTexture(int32_t texture)
{
    for (TextureGroup& g : s_groups)
        for (int32_t t : g.textures)
            if (t == texture) return &g;
    return nullptr;
}

void TextureGroup_RemapTextures(const int32_t* remap, int32_t count)
{
    if (remap == nullptr) return;
    // Only the texture list's entries index the file's textures; atlas pages
    // appended after them are slots already.
    for (TextureGroup& g : s_groups)
        for (int32_t i = 0; i < g.listedTextures && i < g.textureCount; ++i) {
            int32_t& t = g.textures[size_t(i)];
            // Entries outside the remap array keep their value. Run this once per load: with remap
            // {1, 0}, entry 0 becomes 1, and a second run would turn it back to 0.
            if (t >= 0 && t < count) t = remap[t];
        }
}

const std::vector<EmbeddedImage>& EmbeddedImages() { return s_images; }
void EMBI_Clear() { s_images.clear(); }

bool EMBI_Load(const uint8_t* image, size_t imageSize, size_t data, uint32_t size, std::string* error)
{
    s_images.clear();
    const DataImage file{image, imageSize};
    if (!file.Has(data, size) || size < 8) return DataFile_Fail(error, "EMBI", data, "header missing");
    if (ReadLE32(image + data) != 1) return DataFile_Fail(error, "EMBI", data, "unsupported version");
    const uint32_t count = ReadLE32(image + data + 4);
    // Each image takes a pair of 4-byte offsets, name then data, so 24 bytes of chunk allow (24 -
    // 8) / 8 = 2 images.
    if (count > (size - 8) / 8) return DataFile_Fail(error, "EMBI", data + 4, "count exceeds the chunk");
    std::vector<EmbeddedImage> images(count);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t pair = data + 8 + 8 * size_t(i);
        const uint32_t nameAt = ReadLE32(image + pair), dataAt = ReadLE32(image + pair + 4);
        images[i].name = file.TextAt(nameAt);
        if (nameAt != 0 && images[i].name == nullptr)
            return DataFile_Fail(error, "EMBI", pair, "image name outside the file");
        // Only the start of the data is checked; the pair records no length. Offset 0 is accepted
        // and leaves the data pointer null.
        if (dataAt != 0 && dataAt >= imageSize)
            return DataFile_Fail(error, "EMBI", pair + 4, "image data outside the file");
        images[i].data = dataAt ? image + dataAt : nullptr;
    }
    s_images = std::move(images);
    return true;
}

const EmbeddedImage* EMBI_Find(const char* name, bool substring)
{
    if (name == nullptr) return nullptr;
    for (const EmbeddedImage& e : s_images) {
        // Nameless images can't be found by name, and strcmp and strstr must not be given null.
        if (e.name == nullptr) continue;
        if (substring ? std::strstr(e.name, name) != nullptr : std::strcmp(e.name, name) == 0) return &e;
    }
    return nullptr;
}
