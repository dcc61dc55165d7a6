// The sprite queries, origin, box and speed setters, the cache-size stubs,
// the font queries, the sprite texture residency built-ins, the sprite table
// operations and the nine-slice built-ins.
#pragma once

#include <cstdint>

#include "core/value.h"

class CInstance;

void InitSpriteInfoFunctions();
void InitSpriteTextureFunctions();
void InitSpriteTableFunctions();
void InitSpriteCreateFunctions();
void InitFontInfoFunctions();
// tileset_get_name: registered with the tilemap built-ins.
void F_TilesetGetName(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
