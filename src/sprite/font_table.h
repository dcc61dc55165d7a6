// The font table: every font of the data file and every font added at run
// time, by the script's font index. Slots are never reused: a deleted font
// leaves an empty slot that still counts, and additions always append.
// Lookups outside the table give null, false, -1 or "<undefined>" and raise
// no error. The default (or debug) font lives outside the table.
//
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CFontKV;

// `font_texture_page_size`: the largest cache texture a TrueType font added
// from now on may take (1024 at start).
extern int32_t FontTexturePageSize;

// Before the data file's chunks: the rasteriser library is made ("Error while
// initialising FreeType %d\n" on failure, then carries on) and the table is
// emptied.
void Font_Init();
// Reads the FONT chunk (a count, then one record offset per slot, 0 for an
// empty slot) of the loaded image. Records are used in place, so the image
// must outlive the fonts. A malformed record stops the load with *error
// "FONT chunk at offset N: ..." and leaves the table empty.
[[nodiscard]] bool Font_LoadChunk(const uint8_t* image, size_t imageSize, size_t data, uint32_t size,
                                  uint32_t formatVersion, std::string* error);

// Appends a TrueType font; its index, or -1 when it did not build.
int32_t Font_Add(const char* fileName, float size, bool bold, bool italic, int32_t first, int32_t last);
int32_t Font_AddSprite(int32_t sprite, int32_t first, bool proportional, int32_t separation);
int32_t Font_AddSpriteExt(int32_t sprite, const char* utf8, bool proportional, int32_t separation);
bool Font_ReplaceSprite(int32_t index, int32_t sprite, int32_t first, bool proportional, int32_t separation);
bool Font_ReplaceSpriteExt(int32_t index, int32_t sprite, const char* utf8, bool proportional,
                           int32_t separation);
bool Font_Delete(int32_t index);
bool Font_Exists(int32_t index);
CFontKV* Font_Data(int32_t index);
const char* Font_GetName(int32_t index);
// The name of a filled slot, null otherwise (the "resource" object's names).
const char* Font_NameOrNull(int32_t index);
int32_t Font_Find(const char* name);
int32_t Font_Count();
int32_t Font_CountUsed();
// The table's capacity (it grows by 5 slots).
int32_t Font_Capacity();
// At shutdown and before the data file goes: every font and name is freed.
void Font_Free();

// The default font of version-2 games, the debug font of older ones; made on
// first call and kept until Font_DeleteDefault.
CFontKV* Font_MakeDefault();
void Font_DeleteDefault();
