// Texture, sprite, font and tileset queries: the texture behind an asset,
// its texture coordinates on the page, sizes and descriptive structs. The
// tileset rows register with the layer family; their handlers are here.
#pragma once

#include <cstdint>

#include "core/value.h"

class CInstance;
struct TPageEntry;

void F_TilesetGetTexture(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_TilesetGetUvs(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);

// The 8 texture coordinates of an entry on its page (left, top, right,
// bottom, x offset, y offset, width and height ratios to the uncropped
// image); 0, 0, 1, 1, 0, 0, 1, 1 without an entry.
void TextureQuery_EntryUVs(const TPageEntry* entry, double out[8]);
// A texture value: the entry when there is one, else the slot index.
void TextureQuery_SetTextureValue(RValue& result, const TPageEntry* entry, int32_t slot);
