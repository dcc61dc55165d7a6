// Texture groups (which textures, sprites, skeleton sprites, fonts and
// tilesets a named group holds) and the named embedded images the runtime
// uses itself, both read from the game data file. Names and asset lists
// point into the loaded file; each group's texture array is owned here.
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct TextureGroup {
    const char* name = nullptr;  // into the file; null when the group has none
    int32_t textureCount = 0;    // entries of textures
    int32_t spriteCount = 0;
    int32_t skeletonSpriteCount = 0;
    int32_t fontCount = 0;
    int32_t tilesetCount = 0;
    std::vector<int32_t> textures;  // the texture list, then skeleton atlas pages
    // The asset lists in the file: count values of 4 little-endian bytes.
    const uint8_t* sprites = nullptr;
    const uint8_t* skeletonSprites = nullptr;
    const uint8_t* fonts = nullptr;
    const uint8_t* tilesets = nullptr;
    int32_t listedTextures = 0;  // the leading entries that came from the texture list
};

// The groups, in file order.
const std::vector<TextureGroup>& TextureGroups();
void TextureGroup_Clear();
// Item i of one of a group's asset lists (sprites, fonts, ...).
int32_t TextureGroup_ListItem(const uint8_t* list, int32_t i);

// Reads the TGIN chunk at [data, data + size) of the image. False with
// *error naming the chunk and offset for a version above 1 or an offset or
// count outside the image; the groups are then empty.
bool TGIN_Load(const uint8_t* image, size_t imageSize, size_t data, uint32_t size, std::string* error);
// The first group named exactly `name`; null for a null name or none.
TextureGroup* TextureGroup_Find(const char* name);
// The first group whose texture array holds the slot; null when none.
TextureGroup* TextureGroup_FindByTexture(int32_t texture);
// After the textures are made: entries that came from a group's texture list
// and index the remap array become the slot made for that texture.
void TextureGroup_RemapTextures(const int32_t* remap, int32_t count);

struct EmbeddedImage {
    const char* name = nullptr;     // into the file
    const uint8_t* data = nullptr;  // into the file; its user knows what it is
};
const std::vector<EmbeddedImage>& EmbeddedImages();
void EMBI_Clear();
// Reads the EMBI chunk; false with *error for a version other than 1 or an
// offset or count outside the image.
bool EMBI_Load(const uint8_t* image, size_t imageSize, size_t data, uint32_t size, std::string* error);
// With `substring`, the first image whose name contains `name`; otherwise
// the first named exactly `name`. Null for a null name or none.
const EmbeddedImage* EMBI_Find(const char* name, bool substring);
