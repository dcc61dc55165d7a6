// Tile-word built-ins: take apart and build the 32-bit words of tilemap
// cells. Words travel as signed 32-bit numbers here, so a word with bit 31
// set comes back negative; bits these built-ins do not name pass unchanged.
#include "room/builtins_layer_common.h"
#include "room/builtins_layer_tilemap.h"
#include "vm/arg_getters.h"

using namespace layer_builtins;

namespace {

// Computes on tile words passed in and returned as plain numbers, without looking at a tilemap, so
// a changed word takes effect only when the script stores it. The set functions clear or replace
// the index bits, or switch one flag through SetFlag; the get functions run a small extractor
// through GetPart. Both directions use ArgWord to view the argument as unsigned bits, and the
// setters return through SetWord. A wrong argument count leaves -1 as the result.
constexpr uint32_t kKeepAboveIndex = ~kTileIndexMask;  // 0xFFF80000

// The cast back to signed is what makes high words negative: 0x80000005 is returned as
// -2147483643.
void SetWord(RValue& result, uint32_t word) { SetReal(result, static_cast<int32_t>(word)); }

// Viewed as unsigned, a negative argument keeps its bit pattern, so words made by SetWord can be
// fed back in: -2147483643 is 0x80000005 again.
uint32_t ArgWord(RValue* args) { return static_cast<uint32_t>(GetArgInt32(args, 0)); }

// Clears the 19 index bits and leaves the rest: 524293 (0x80005) becomes 524288 (0x80000).
void F_TileSetEmpty(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1.0);
    if (!CountIs(argc, 1, "tile_set_empty() - wrong number of arguments")) return;
    SetWord(result, ArgWord(args) & kKeepAboveIndex);
}

// The index is ORed in whole: one above 19 bits also sets the bits above.
void F_TileSetIndex(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1.0);
    if (!CountIs(argc, 2, "tile_set_index() - wrong number of arguments")) return;
    const uint32_t word = ArgWord(args);
    const uint32_t index = static_cast<uint32_t>(GetArgInt32(args, 1));
    // With word 0x80005 and index 7 the old 5 is cleared first, giving 0x80007; without the mask
    // the two would merge. An index of -1 sets all 32 bits, so the result is -1.
    SetWord(result, (word & kKeepAboveIndex) | index);
}

// Shared body of the three flag setters, which differ in bit and message. The flag turns on above
// 0.5, so 1 and 0.6 set it while 0.5, 0 and negative values clear it.
void SetFlag(RValue& result, int32_t argc, RValue* args, const char* countText, uint32_t bit)
{
    SetReal(result, -1.0);
    if (!CountIs(argc, 2, countText)) return;
    const uint32_t word = ArgWord(args);
    const bool on = GetArgFloat(args, 1) > 0.5f;
    // Sets or clears rather than toggles, so repeating a call with the same arguments changes
    // nothing more.
    SetWord(result, on ? (word | bit) : (word & ~bit));
}

void F_TileSetMirror(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetFlag(result, argc, args, "tile_set_mirror() - wrong number of arguments", kTileMirror);
}

void F_TileSetFlip(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetFlag(result, argc, args, "tile_set_flip() - wrong number of arguments", kTileFlip);
}

void F_TileSetRotate(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetFlag(result, argc, args, "tile_set_rotate() - wrong number of arguments", kTileRotate);
}

// Shared body of the getters. part is a plain function pointer, so the lambdas passed in must not
// capture anything. The parts used below yield 0 or more, which keeps -1 distinct as the mark of a
// wrong count.
void GetPart(RValue& result, int32_t argc, RValue* args, const char* countText, uint32_t (*part)(uint32_t))
{
    SetReal(result, -1.0);
    if (!CountIs(argc, 1, countText)) return;
    SetReal(result, part(ArgWord(args)));
}

// Only the index decides: a word with flags set but index 0 still counts as empty, so 0x80000
// gives 1 and 0x80005 gives 0.
void F_TileGetEmpty(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    GetPart(result, argc, args, "tilemap_tile_get_empty() - wrong number of arguments",
            [](uint32_t w) -> uint32_t { return (w & kTileIndexMask) == 0 ? 1 : 0; });
}

// Drops everything above bit 18, so 0x80005 gives 5.
void F_TileGetIndex(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    GetPart(result, argc, args, "tilemap_tile_get_index() - wrong number of arguments",
            [](uint32_t w) -> uint32_t { return w & kTileIndexMask; });
}

// Reduces the flag to 1 or 0 instead of returning the raw bit; the flip and rotate getters do the
// same.
void F_TileGetMirror(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    GetPart(result, argc, args, "tilemap_tile_get_mirror() - wrong number of arguments",
            [](uint32_t w) -> uint32_t { return (w & kTileMirror) ? 1 : 0; });
}

void F_TileGetFlip(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    GetPart(result, argc, args, "tilemap_tile_get_flip() - wrong number of arguments",
            [](uint32_t w) -> uint32_t { return (w & kTileFlip) ? 1 : 0; });
}

void F_TileGetRotate(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    GetPart(result, argc, args, "tilemap_tile_get_rotate() - wrong number of arguments",
            [](uint32_t w) -> uint32_t { return (w & kTileRotate) ? 1 : 0; });
}

}  // namespace

// Called at the end of RegisterLayerTilemapBuiltins, so registering the tilemap group brings these
// in too.
void RegisterLayerTileWordBuiltins()
{
    Register("tile_set_empty", F_TileSetEmpty);
    Register("tile_set_index", F_TileSetIndex);
    Register("tile_set_mirror", F_TileSetMirror);
    Register("tile_set_flip", F_TileSetFlip);
    Register("tile_set_rotate", F_TileSetRotate);
    Register("tile_get_empty", F_TileGetEmpty);
    Register("tile_get_index", F_TileGetIndex);
    Register("tile_get_mirror", F_TileGetMirror);
    Register("tile_get_flip", F_TileGetFlip);
    Register("tile_get_rotate", F_TileGetRotate);
}
