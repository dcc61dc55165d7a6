// Shared pieces of the tilemap built-ins: finding a map and turning a point
// into one of its cells.
#pragma once

#include <cstdint>

class CInstance;

#include "core/value.h"
#include "room/layer_elements.h"

namespace layer_builtins {

// The tilemap with the id in args[i] in the target room, else null.
TilemapElement* ArgTilemap(RValue* args, int i);

void SetBool(RValue& result, bool value);

// Writes "<name>() - couldn't find specified tilemap\n".
void TilemapNotFound(const char* name);

// The cell under the point (args[xi], args[yi]) of a map with cells. Raises
// "<name>() - could not find tileset for this map<suffix>" when the map's
// tileset names nothing. False when the point lies outside the map.
bool PointToCell(const TilemapElement& map, RValue* args, int xi, int yi, const char* name, const char* suffix,
                 int32_t* cx, int32_t* cy);

// The cell built-ins, registered among the tilemap rows.
void F_TilemapSet(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args);
void F_TilemapSetAtPixel(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args);
void F_TilemapGet(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args);
void F_TilemapGetAtPixel(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args);
void F_TilemapGetCellXAtPixel(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args);
void F_TilemapGetCellYAtPixel(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args);

}  // namespace layer_builtins

// The tilemap and tile-word rows, then the tile-element rows, in table order.
void RegisterLayerTilemapBuiltins();
void RegisterLayerTileWordBuiltins();
void RegisterLayerTileBuiltins();
