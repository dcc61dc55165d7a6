// Tilemap built-ins: making, finding, moving, resizing and masking the
// tilemaps of room layers. Maps come from the room GetTargetRoom gives.
#include "room/builtins_layer_tilemap.h"

#include <string>
#include <strings.h>

#include "room/builtins_layer_common.h"
#include "room/layer_operations.h"
#include "room/layer_pools.h"
#include "room/layers.h"
#include "room/tilemap.h"
#include "sprite/background.h"
#include "sprite/background_table.h"
#include "vm/arg_getters.h"
#include "vm/runtime_error.h"

using namespace layer_builtins;

namespace {

// Sizes whose cells would need more than 32 bits of bytes are refused: the
// byte count must stay representable wherever cells are copied or saved.
bool SizeFits(int64_t width, int64_t height) { return width * height * 4 <= int64_t(UINT32_MAX); }

// Takes layer, x, y, tileset, width and height, with the size counted in cells. The layer and the
// size are checked before anything is taken from the pool, so a refused call leaves no half-made
// element behind. The tileset index is stored without a lookup; TileSize does that later.
void F_TilemapCreate(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1.0);
    if (!CountIs(argc, 6, "layer_tilemap_create() - wrong number of arguments")) return;
    CRoom* room = GetTargetRoom();
    RoomLayer* layer = ArgLayer(room, args, 0);
    if (!layer) {
        RaiseRuntimeError("layer_tilemap_create() - could not find specified layer in current room\n");
        return;
    }
    const int32_t tileset = GetArgInt32(args, 3);
    const float x = GetArgFloat(args, 1);
    const float y = GetArgFloat(args, 2);
    const int32_t width = GetArgInt32(args, 4);
    const int32_t height = GetArgInt32(args, 5);
    // Negative sizes are tested first because SizeFits cannot catch them: -4 by -4 has a positive
    // product and would pass. The limit falls just below 2^30 cells: 32768 by 32767 needs
    // 4294836224 bytes and fits, while 32768 by 32768 needs 2^32 and is refused. Zero is allowed.
    if (width < 0 || height < 0 || !SizeFits(width, height)) {
        RaiseRuntimeError("layer_tilemap_create() - invalid tilemap size");
        return;
    }
    auto* e = ElementPool_Take<TilemapElement>();
    e->tilesetIndex = tileset;
    e->x = x;
    e->y = y;
    e->width = width;
    e->height = height;
    // The cells must match the width and height just stored, since F_TilemapClear computes its
    // loop length from those two fields.
    e->cells = TilemapCells_Alloc(width, height);  // none for a 0-cell map
    // Added last, so the layer receives a map with its size and cells in place. The return value
    // becomes the script's id.
    SetReal(result, AddElementToLayer(room, layer, e, IsCurrentRoom(room)));
}

void F_TilemapDestroy(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    DestroyElement(result, argc, args, "layer_tilemap_destroy() - wrong number of arguments");
}

// Gives -1 for a wrong count, 0 when the layer or the map is not found, and 1 when it is. A
// missing layer is also reported through Notice.
void F_TilemapExists(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1.0);
    if (!CountIs(argc, 2, "layer_tilemap_exists() - wrong number of arguments")) return;
    SetReal(result, 0.0);
    RoomLayer* layer = ArgLayer(GetTargetRoom(), args, 0);
    const int32_t id = GetArgInt32(args, 1);
    if (!layer) {
        Notice("layer_tilemap_exists() - specified tilemap not found\n");
        return;
    }
    if (FirstWithIdIs(layer, id, kElementTilemap)) SetReal(result, 1.0);
}

// The map read with a tilemap layer carries the layer's name; maps made at
// run time have none and are not found here.
void F_TilemapGetId(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1.0);
    if (!CountIs(argc, 1, "layer_tilemap_get_id() - wrong number of arguments")) return;
    RoomLayer* layer = ArgLayer(GetTargetRoom(), args, 0);
    if (!layer) {
        Notice("layer_tilemap_get_id() - specified tilemap not found\n");
        return;
    }
    // The search compares element names with the layer's own, so a layer without a name ends here
    // with -1.
    if (!layer->name) return;
    // Case is ignored and unnamed elements are skipped. The first name match settles the answer:
    // if it is not a tilemap the search stops and the result stays -1.
    for (LayerElement* e = layer->elements.head; e; e = e->next) {
        if (!e->name || strcasecmp(e->name, layer->name) != 0) continue;
        if (e->type == kElementTilemap) SetReal(result, e->id);
        return;
    }
}

// Fixes the argument position at 0, giving the one-parameter lookup that the macros pass to
// RecordSetter and RecordGetter.
TilemapElement* ArgMap(RValue* args) { return ArgTilemap(args, 0); }

// name is the full script name and must be a string literal, because it is joined to the count
// text at compile time.
#define TILEMAP_SETTER(fn, name, stmt)                                                                    \
    void fn(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)                           \
    {                                                                                                     \
        RecordSetter<TilemapElement>(ArgMap, [](TilemapElement& m, RValue* a) { stmt; }, result, argc,   \
                                     args, name "() - wrong number of arguments");                        \
    }
// The fallback is -1 for every field. For tilemap_get_x and tilemap_get_y that is also a possible
// position, so there -1 alone does not prove a miss.
#define TILEMAP_GETTER(fn, name, expr)                                                                    \
    void fn(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)                           \
    {                                                                                                     \
        RecordGetter<TilemapElement>(ArgMap, [](const TilemapElement& m) -> double { return expr; },      \
                                     result, argc, args, name "() - wrong number of arguments", -1.0);    \
    }

// Changing the tileset replaces the index and leaves the cells alone, so the same words then refer
// to the new tileset. Width and height get no plain setter, because the cells have to change with
// them; Resize handles that.
TILEMAP_SETTER(F_TilemapTileset, "tilemap_tileset", m.tilesetIndex = GetArgInt32(a, 1))
TILEMAP_SETTER(F_TilemapX, "tilemap_x", m.x = GetArgFloat(a, 1))
TILEMAP_SETTER(F_TilemapY, "tilemap_y", m.y = GetArgFloat(a, 1))
TILEMAP_GETTER(F_TilemapGetTileset, "tilemap_get_tileset", m.tilesetIndex)
TILEMAP_GETTER(F_TilemapGetWidth, "tilemap_get_width", m.width)
TILEMAP_GETTER(F_TilemapGetHeight, "tilemap_get_height", m.height)
TILEMAP_GETTER(F_TilemapGetX, "tilemap_get_x", m.x)
TILEMAP_GETTER(F_TilemapGetY, "tilemap_get_y", m.y)

#undef TILEMAP_SETTER
#undef TILEMAP_GETTER

void TileSize(RValue& result, int32_t argc, RValue* args, const char* name, bool width)
{
    // Shared by the two tile size getters. name is the bare script name, since the error text
    // below adds the parentheses itself.
    SetReal(result, -1.0);
    if (!CountIsNamed(argc, 1, name)) return;
    TilemapElement* map = ArgMap(args);
    if (!map) return;
    // Looked up at each call from the index the map holds, so the answer follows a change made
    // with tilemap_tileset.
    const CBackground* tileset = Background_Data(map->tilesetIndex);
    // The index was stored unchecked, so a map can exist whose tileset cannot be found. That
    // raises an error, while a missing map just leaves -1.
    if (!tileset) {
        RaiseRuntimeError("%s() - could not find tileset for this map", name);
        return;
    }
    SetReal(result, width ? tileset->tileWidth : tileset->tileHeight);
}

void F_TilemapGetTileWidth(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    TileSize(result, argc, args, "tilemap_get_tile_width", true);
}

void F_TilemapGetTileHeight(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    TileSize(result, argc, args, "tilemap_get_tile_height", false);
}

// Changes one dimension and keeps the other. Both setters come through here so that the size limit
// is checked on the resulting pair, not on the new number alone.
void Resize(RValue& result, int32_t argc, RValue* args, const char* name, bool width)
{
    SetReal(result, -1.0);
    if (!CountIsNamed(argc, 2, name)) return;
    TilemapElement* map = ArgMap(args);
    const int32_t size = GetArgInt32(args, 1);
    if (!map) return;
    // On a 10 by 8 map, tilemap_set_width with 20 gives w = 20 and h = 8, and tilemap_set_height
    // with 20 gives w = 10 and h = 20.
    const int32_t w = width ? size : map->width;
    const int32_t h = width ? map->height : size;
    // The resize makes every size below 1 one cell; only a size too large is refused.
    if (!SizeFits(w < 1 ? 1 : w, h < 1 ? 1 : h)) {
        // The map keeps its old size in this case, because the check comes before the resize.
        RaiseRuntimeError("%s() - invalid tilemap size", name);
        return;
    }
    // The unclamped sizes are passed on; the clamping above serves the check alone. The result
    // remains -1 after a successful resize as well.
    TilemapElement_Resize(map, w, h);
}

void F_TilemapSetWidth(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    Resize(result, argc, args, "tilemap_set_width", true);
}

void F_TilemapSetHeight(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    Resize(result, argc, args, "tilemap_set_height", false);
}

// Writes one word into every cell, flags included, and not just an index. The result stays -1 on
// success.
void F_TilemapClear(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1.0);
    if (!CountIs(argc, 2, "tilemap_clear() - wrong number of arguments")) return;
    TilemapElement* map = ArgMap(args);
    if (!map) return;
    // A map created with a width or height of 0 has no cells, so clearing it ends here with an
    // error.
    if (!map->cells) {
        RaiseRuntimeError("tilemap_clear() - tilemap element corrupted");
        return;
    }
    const uint32_t word = static_cast<uint32_t>(GetArgInt32(args, 1));
    // The cells are one continuous run, so a single loop covers the grid: 20 by 15 is 300 words.
    // The factors are widened before multiplying, so the product is not limited to int.
    const size_t n = size_t(map->width) * size_t(map->height);
    for (size_t k = 0; k < n; ++k) map->cells[k] = word;
}

// Unlike the plain setters above, a missing map is reported through TilemapNotFound. The result is
// -1 either way.
void F_TilemapSetMask(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1.0);
    if (!CountIs(argc, 2, "tilemap_set_mask() - wrong number of arguments")) return;
    TilemapElement* map = ArgMap(args);
    if (!map) {
        TilemapNotFound("tilemap_set_mask");
        return;
    }
    // Read as unsigned, so that masks using bit 31 can be given as positive numbers.
    map->mask = GetArgUInt32(args, 1);
}

void F_TilemapGetMask(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1.0);
    if (!CountIs(argc, 1, "tilemap_get_mask() - wrong number of arguments")) return;
    TilemapElement* map = ArgMap(args);
    if (!map) {
        TilemapNotFound("tilemap_get_mask");
        return;
    }
    // Returned from the map's own field; the global mask is not combined into it.
    SetReal(result, map->mask);
}

void F_TilemapSetGlobalMask(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1.0);
    if (!CountIs(argc, 1, "tilemap_set_global_mask() - wrong number of arguments")) return;
    // One value shared by all maps. Setting it leaves the masks stored in the maps as they were.
    TilemapGlobalMask = GetArgUInt32(args, 0);
}

// Takes no arguments and does not check the count, so extra ones are ignored and the result is
// never the -1 of a wrong call.
void F_TilemapGetGlobalMask(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    SetReal(result, TilemapGlobalMask);
}

// Reads the frame stored in the map. A missing map is reported by name and leaves -1.
void F_TilemapGetFrame(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1.0);
    if (!CountIs(argc, 1, "tilemap_get_frame() - wrong number of arguments")) return;
    TilemapElement* map = ArgMap(args);
    if (!map) {
        TilemapNotFound("tilemap_get_frame");
        return;
    }
    SetReal(result, map->frame);
}

}  // namespace

// A single call sets up the whole tilemap family, including the cell and pixel access functions
// and the tile-word group.
void RegisterLayerTilemapBuiltins()
{
    Register("layer_tilemap_create", F_TilemapCreate);
    Register("layer_tilemap_destroy", F_TilemapDestroy);
    Register("layer_tilemap_exists", F_TilemapExists);
    Register("layer_tilemap_get_id", F_TilemapGetId);
    Register("tilemap_tileset", F_TilemapTileset);
    Register("tilemap_x", F_TilemapX);
    Register("tilemap_y", F_TilemapY);
    Register("tilemap_set", F_TilemapSet);
    Register("tilemap_set_at_pixel", F_TilemapSetAtPixel);
    Register("tilemap_get", F_TilemapGet);
    Register("tilemap_get_at_pixel", F_TilemapGetAtPixel);
    Register("tilemap_get_cell_x_at_pixel", F_TilemapGetCellXAtPixel);
    Register("tilemap_get_cell_y_at_pixel", F_TilemapGetCellYAtPixel);
    Register("tilemap_get_tileset", F_TilemapGetTileset);
    Register("tilemap_get_tile_width", F_TilemapGetTileWidth);
    Register("tilemap_get_tile_height", F_TilemapGetTileHeight);
    Register("tilemap_get_width", F_TilemapGetWidth);
    Register("tilemap_get_height", F_TilemapGetHeight);
    Register("tilemap_get_x", F_TilemapGetX);
    Register("tilemap_get_y", F_TilemapGetY);
    Register("tilemap_set_width", F_TilemapSetWidth);
    Register("tilemap_set_height", F_TilemapSetHeight);
    Register("tilemap_clear", F_TilemapClear);
    Register("tilemap_set_mask", F_TilemapSetMask);
    Register("tilemap_get_mask", F_TilemapGetMask);
    Register("tilemap_set_global_mask", F_TilemapSetGlobalMask);
    Register("tilemap_get_global_mask", F_TilemapGetGlobalMask);
    Register("tilemap_get_frame", F_TilemapGetFrame);
    // Registers the tile_set and tile_get names as part of this call, so callers need not do it
    // separately.
    RegisterLayerTileWordBuiltins();
}
