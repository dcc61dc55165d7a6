// Tilemap cell built-ins: reading and writing words by cell or by point.
// Stored words are never masked; the effective mask only decides whether a
// new word's tile index fits the tileset.
#include <cmath>
#include <string>

#include "room/builtins_layer_common.h"
#include "room/builtins_layer_tilemap.h"
#include "room/layer_operations.h"
#include "room/layers.h"
#include "sprite/background.h"
#include "sprite/background_table.h"
#include "vm/arg_getters.h"
#include "vm/runtime_error.h"
#include "vm/value_conversions.h"

namespace layer_builtins {

// The cast relies on the lookup handing back only elements of the kind asked for; a record of
// another kind would be read with the wrong layout.
TilemapElement* ArgTilemap(RValue* args, int i)
{
    return static_cast<TilemapElement*>(ArgElement(GetTargetRoom(), args, i, kElementTilemap));
}

// The kind is replaced after the number is stored, because SetReal writes a kind of its own and
// would undo the change if it ran last.
void SetBool(RValue& result, bool value)
{
    SetReal(result, value ? 1.0 : 0.0);
    result.kind = VALUE_BOOL;
}

// Takes the map's offset plus its layer's offset from the point, then scales by the tile size.
// With the map at x 10 on a layer at x 6 and 20 columns of 32-pixel tiles, point x 100 becomes 84,
// lies below the right edge at 640, and 84 / 32 = 2.625 floors to column 2. When the answer is
// false, cx and cy are left as the caller set them.
bool PointToCell(const TilemapElement& map, RValue* args, int xi, int yi, const char* name, const char* suffix,
                 int32_t* cx, int32_t* cy)
{
    const CBackground* tileset = Background_Data(map.tilesetIndex);
    if (!tileset) {
        RaiseRuntimeError("%s() - could not find tileset for this map%s", name, suffix);
        return false;
    }
    const int32_t tw = tileset->tileWidth, th = tileset->tileHeight;
    // Single-precision steps throughout, so edge points land where the
    // game's author saw them land.
    const float layerX = map.layer ? map.layer->x : 0.0f;
    const float layerY = map.layer ? map.layer->y : 0.0f;
    const float ox = map.x + layerX;
    const float oy = map.y + layerY;
    const float px = GetArgFloat(args, xi) - ox;
    const float py = GetArgFloat(args, yi) - oy;
    // 64-bit products: a huge map times a huge tile must not wrap.
    const float right = static_cast<float>(int64_t(map.width) * tw);
    const float bottom = static_cast<float>(int64_t(map.height) * th);
    // The far edges are outside: in a 640-pixel map 639.5 belongs to column 19 and 640 is refused.
    // A tile width or height of 0 makes its edge 0, so the point is refused before the reciprocals
    // below divide by it.
    if (px < 0.0f || px >= right || py < 0.0f || py >= bottom) return false;
    const float rx = 1.0f / static_cast<float>(tw);
    const float ry = 1.0f / static_cast<float>(th);
    // Multiplying by a rounded reciprocal can carry a point just inside the far edge up to the
    // cell count itself, so callers that index the cells go through ClampedCell.
    const float fx = rx * px;
    const float fy = ry * py;
    *cx = TruncateToInt32(static_cast<float>(std::floor(static_cast<double>(fx))));
    *cy = TruncateToInt32(static_cast<float>(std::floor(static_cast<double>(fy))));
    return true;
}

void TilemapNotFound(const char* name)
{
    Notice((std::string(name) + "() - couldn't find specified tilemap\n").c_str());
}

namespace {

int32_t Clamp(int32_t v, int32_t hi)
{
    if (v < 0) return 0;
    return v > hi ? hi : v;
}

// Needs a map of at least one cell: with a width of 0 the upper limit is -1 and column 0 would
// clamp to -1.
TileData* ClampedCell(TilemapElement& map, int32_t cx, int32_t cy)
{
    cx = Clamp(cx, map.width - 1);
    cy = Clamp(cy, map.height - 1);
    // Rows follow one another, so in a map 20 wide column 2 of row 3 is cell 62. Widening before
    // the multiplication keeps a large map's index from overflowing 32 bits.
    return &map.cells[size_t(cy) * size_t(map.width) + size_t(cx)];
}

bool InMap(const TilemapElement& map, int32_t cx, int32_t cy)
{
    return cx >= 0 && cx < map.width && cy >= 0 && cy < map.height;
}

// Only the tile index is judged, so the mirror, flip and rotate bits do not count against the
// word. If the masks keep the low bits, 0x10000005 has index 5, which fits a tileset of 6 tiles
// but not one of 5.
bool IndexFits(const TilemapElement& map, const CBackground& tileset, uint32_t word)
{
    const uint32_t index = word & map.mask & TilemapGlobalMask & kTileIndexMask;
    return static_cast<int64_t>(index) < tileset.tileCount;
}

// The map for a point query, with its cells; a missing map writes the
// not-found notice, a map without cells raises the corrupted-element error.
TilemapElement* PointMap(RValue* args, const char* name, const char* suffix)
{
    TilemapElement* map = ArgTilemap(args, 0);
    if (!map) {
        TilemapNotFound(name);
        return nullptr;
    }
    if (!map->cells) {
        RaiseRuntimeError("%s() - tilemap element corrupted%s", name, suffix);
        return nullptr;
    }
    return map;
}

// Shared by the column and row queries; the flag picks which half of the cell is returned. The
// answer starts as -1, so a wrong argument count, a missing map or a point outside leaves -1.
void CellAtPixel(RValue& result, int32_t argc, RValue* args, const char* name, bool column)
{
    SetReal(result, -1.0);
    if (!CountIsNamed(argc, 3, name)) return;
    TilemapElement* map = PointMap(args, name, "");
    int32_t cx = 0, cy = 0;
    if (map && PointToCell(*map, args, 1, 2, name, "", &cx, &cy)) SetReal(result, column ? cx : cy);
}

}  // namespace

// Arguments are the map, the word, the column and the row. The result stays false until the word
// has been stored.
void F_TilemapSet(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetBool(result, false);
    if (!CountIs(argc, 4, "tilemap_set() - wrong number of arguments\n")) return;
    TilemapElement* map = ArgTilemap(args, 0);
    if (!map) {
        TilemapNotFound("tilemap_set");
        return;
    }
    // A map without cells is only a notice here, while tilemap_get and the point queries raise an
    // error for it.
    if (!map->cells) {
        Notice("tilemap_set() - tilemap is 0 by 0, not setting anything\n");
        return;
    }
    const int32_t cx = GetArgInt32(args, 2);
    const int32_t cy = GetArgInt32(args, 3);
    // A cell outside the map is refused without a notice, and the bounds test must come before the
    // index is formed below.
    if (!InMap(*map, cx, cy)) return;
    const CBackground* tileset = Background_Data(map->tilesetIndex);
    // The conversion to unsigned keeps the bit pattern, so a negative argument becomes a word with
    // its top bit set.
    const uint32_t word = static_cast<uint32_t>(GetArgInt32(args, 1));
    // A map whose tileset names nothing takes any word.
    if (tileset && !IndexFits(*map, *tileset, word)) {
        Notice("tilemap_set() - tile index outside tile set size\n");
        return;
    }
    map->cells[size_t(cy) * size_t(map->width) + size_t(cx)] = word;
    SetBool(result, true);
}

void F_TilemapSetAtPixel(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetBool(result, false);
    if (!CountIs(argc, 4, "tilemap_set_at_pixel() - wrong number of arguments")) return;
    TilemapElement* map = PointMap(args, "tilemap_set_at_pixel", "\n");
    if (!map) return;
    int32_t cx = 0, cy = 0;
    if (!PointToCell(*map, args, 2, 3, "tilemap_set_at_pixel", "\n", &cx, &cy)) return;
    const uint32_t word = static_cast<uint32_t>(GetArgInt32(args, 1));
    // The tileset can be dereferenced without a test because PointToCell has just returned true,
    // which it does only after finding the same tileset. Keep that call first.
    if (!IndexFits(*map, *Background_Data(map->tilesetIndex), word)) {
        Notice("tilemap_set_at_pixel() - tile index outside tile set count\n");
        return;
    }
    *ClampedCell(*map, cx, cy) = word;
    SetBool(result, true);
}

void F_TilemapGet(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1.0);
    if (!CountIs(argc, 3, "tilemap_get() - wrong number of arguments")) return;
    TilemapElement* map = ArgTilemap(args, 0);
    if (!map) {
        TilemapNotFound("tilemap_get");
        return;
    }
    if (!map->cells) {
        RaiseRuntimeError("tilemap_get() - tilemap element corrupted");
        return;
    }
    const int32_t cx = GetArgInt32(args, 1);
    const int32_t cy = GetArgInt32(args, 2);
    // The stored word is returned whole, flag bits included. It is unsigned, so a word with the
    // top bit set reads as a large positive number and cannot be mistaken for the -1 of a failed
    // read.
    if (InMap(*map, cx, cy)) SetReal(result, map->cells[size_t(cy) * size_t(map->width) + size_t(cx)]);
}

void F_TilemapGetAtPixel(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1.0);
    if (!CountIs(argc, 3, "tilemap_get_at_pixel() - wrong number of arguments")) return;
    TilemapElement* map = PointMap(args, "tilemap_get_at_pixel", "");
    int32_t cx = 0, cy = 0;
    // The order of the tests matters: PointMap returns null for a missing map or one without
    // cells, and PointToCell takes a reference.
    if (map && PointToCell(*map, args, 1, 2, "tilemap_get_at_pixel", "", &cx, &cy))
        SetReal(result, *ClampedCell(*map, cx, cy));
}

void F_TilemapGetCellXAtPixel(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    CellAtPixel(result, argc, args, "tilemap_get_cell_x_at_pixel", true);
}

void F_TilemapGetCellYAtPixel(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    CellAtPixel(result, argc, args, "tilemap_get_cell_y_at_pixel", false);
}

}  // namespace layer_builtins
