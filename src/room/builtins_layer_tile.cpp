// Tile element built-ins: single tiles (a region of a sprite's first frame)
// placed freely on layers. Every miss is silent and leaves the default.
#include <string>

#include "room/builtins_layer_common.h"
#include "room/builtins_layer_tilemap.h"
#include "room/layer_operations.h"
#include "room/layer_pools.h"
#include "vm/arg_getters.h"
#include "vm/runtime_error.h"
#include "vm/value_conversions.h"

using namespace layer_builtins;

namespace {

// Gives scripts control over single tile elements: creating and destroying them, testing for them,
// and reading or changing their sprite, source region, position, scale, blend, alpha and
// visibility. ArgTile turns argument 0 into a tile of the target room, or null, and the accessors
// for existing tiles go through it. Single fields are handled by macro-made functions that pass a
// lambda to RecordSetter or RecordGetter. The four region fields are written and read together by
// their own pair of functions, and creation fills a pooled element before putting it on its layer.
TileElement* ArgTile(RValue* args) { return static_cast<TileElement*>(ArgElement(GetTargetRoom(), args, 0, kElementTile)); }

// Most of the family quote their name in the count text.
#define QUOTED_COUNT(name) "\"" name "\"() - wrong number of arguments"

// Unlike a bare suffix, name is the whole script name here, and QUOTED_COUNT puts quotation marks
// around it: "layer_tile_x"() - wrong number of arguments. It has to be a string literal, since
// the text is joined at compile time.
#define TILE_SETTER(fn, name, stmt)                                                                        \
    void fn(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)                            \
    {                                                                                                      \
        RecordSetter<TileElement>(ArgTile, [](TileElement& t, RValue* a) { stmt; }, result, argc, args,   \
                                  QUOTED_COUNT(name));                                                     \
    }
// The fallback is the default result handed to RecordGetter: -1 for the sprite, 1 for the scales
// and 0 for the others made below.
#define TILE_GETTER(fn, name, fallback, expr)                                                              \
    void fn(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)                            \
    {                                                                                                      \
        RecordGetter<TileElement>(ArgTile, [](const TileElement& t) -> double { return expr; }, result,    \
                                  argc, args, QUOTED_COUNT(name), fallback);                               \
    }

// The colour goes through single precision and a 64-bit truncation; its
// low 32 bits are kept (4294967295 rounds to 2^32 and keeps 0).
int32_t BlendOf(RValue* a)
{
    // Single precision holds whole numbers exactly up to 2^24, so larger colours may shift:
    // 16777217 arrives as 16777216.
    const int64_t wide = TruncateToInt64(GetArgFloat(a, 1));
    // Going through unsigned types cuts to the low 32 bits without a signed overflow. 4278190080
    // (0xFF000000) is exact as a float and is stored as -16777216; the getter's uint32_t cast
    // turns it back into 4278190080.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(wide)));
}

// Visibility is reduced to 0 or 1, and any value other than zero shows the tile, so 0.25 and -1
// both count as visible. The sprite index and the scales are stored without a range check.
TILE_SETTER(F_TileChange, "layer_tile_change", t.spriteIndex = GetArgInt32(a, 1))
TILE_SETTER(F_TileVisible, "layer_tile_visible", t.visible = GetArgFloat(a, 1) != 0.0f ? 1 : 0)
TILE_SETTER(F_TileX, "layer_tile_x", t.x = GetArgFloat(a, 1))
TILE_SETTER(F_TileY, "layer_tile_y", t.y = GetArgFloat(a, 1))
TILE_SETTER(F_TileXscale, "layer_tile_xscale", t.xScale = GetArgFloat(a, 1))
TILE_SETTER(F_TileYscale, "layer_tile_yscale", t.yScale = GetArgFloat(a, 1))
TILE_SETTER(F_TileBlend, "layer_tile_blend", t.blend = BlendOf(a))
TILE_SETTER(F_TileAlpha, "layer_tile_alpha", t.alpha = GetArgFloat(a, 1))
TILE_GETTER(F_TileGetSprite, "layer_tile_get_sprite", -1.0, t.spriteIndex)
TILE_GETTER(F_TileGetVisible, "layer_tile_get_visible", 0.0, t.visible ? 1.0 : 0.0)
TILE_GETTER(F_TileGetX, "layer_tile_get_x", 0.0, t.x)
TILE_GETTER(F_TileGetY, "layer_tile_get_y", 0.0, t.y)
TILE_GETTER(F_TileGetXscale, "layer_tile_get_xscale", 1.0, t.xScale)
TILE_GETTER(F_TileGetYscale, "layer_tile_get_yscale", 1.0, t.yScale)
TILE_GETTER(F_TileGetBlend, "layer_tile_get_blend", 0.0, static_cast<uint32_t>(t.blend))
TILE_GETTER(F_TileGetAlpha, "layer_tile_get_alpha", 0.0, t.alpha)

#undef TILE_SETTER
#undef TILE_GETTER
#undef QUOTED_COUNT

void F_TileCreate(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    // Stays the answer on both early returns, for a wrong count and for a layer that is not found.
    SetReal(result, -1.0);
    if (!CountIs(argc, 8, "layer_tile_create() - wrong number of arguments")) return;
    CRoom* room = GetTargetRoom();
    RoomLayer* layer = ArgLayer(room, args, 0);
    if (!layer) {
        // A missing layer is reported through Notice here, while a wrong argument count in
        // layer_tile_exists goes to RaiseRuntimeError.
        Notice("layer_tile_create() - could not find specified layer in current room\n");
        return;
    }
    // Script order is layer, x, y, sprite, left, top, width, height. The values are converted
    // before the pool is asked for an element, so the element is filled from ready values.
    const int32_t sprite = GetArgInt32(args, 3);
    const float x = GetArgFloat(args, 1);
    const float y = GetArgFloat(args, 2);
    const int32_t left = GetArgInt32(args, 4);
    const int32_t top = GetArgInt32(args, 5);
    const int32_t width = GetArgInt32(args, 6);
    const int32_t height = GetArgInt32(args, 7);
    auto* e = ElementPool_Take<TileElement>();
    e->spriteIndex = sprite;
    e->x = x;
    e->y = y;
    e->sourceLeft = left;
    e->sourceTop = top;
    e->width = width;
    e->height = height;
    // Set explicitly so that a new tile shows without a call to layer_tile_visible.
    e->visible = 1;
    // The element is complete before it joins the layer. The return value becomes the script's id
    // for later calls.
    SetReal(result, AddElementToLayer(room, layer, e, IsCurrentRoom(room)));
}

void F_TileDestroy(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    DestroyElement(result, argc, args, "layer_tile_destroy() - wrong number of arguments");
}

// One argument: any element of that id; two: a tile element on that layer.
void F_TileExists(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    // Three answers are possible: -1 for a wrong count, 0 for not found and 1 for found.
    SetReal(result, -1.0);
    if (argc != 1 && argc != 2) {
        RaiseRuntimeError("layer_tile_exists() - takes one or two parameters");
        return;
    }
    SetReal(result, 0.0);
    CRoom* room = GetTargetRoom();
    if (argc == 1) {
        const int32_t id = GetArgInt32(args, 0);
        // The type is not checked in this form, so the id of a sprite element also gives 1. The
        // room is tested first because it is passed straight to the search.
        if (room && FindElementById(room, id)) SetReal(result, 1.0);
        return;
    }
    RoomLayer* layer = ArgLayer(room, args, 0);
    // The id is converted even when the layer was not found; the layer test follows it.
    const int32_t id = GetArgInt32(args, 1);
    if (!layer) return;
    if (FirstWithIdIs(layer, id, kElementTile)) SetReal(result, 1.0);
}

// Replaces the source rectangle as a whole, in the order left, top, width, height. The result
// stays -1 on success too, so a script cannot tell from it whether a tile was changed.
void F_TileRegion(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1.0);
    if (!CountIs(argc, 5, "layer_tile_region() - wrong number of arguments")) return;
    TileElement* t = ArgTile(args);
    if (!t) return;
    t->sourceLeft = GetArgInt32(args, 1);
    t->sourceTop = GetArgInt32(args, 2);
    t->width = GetArgInt32(args, 3);
    t->height = GetArgInt32(args, 4);
}

// Gives an array on success but the plain number -1 on a wrong count or a missing tile, so a
// script has to check which it got before indexing.
void F_TileGetRegion(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1.0);
    if (!CountIs(argc, 1, "layer_tile_get_region() - wrong number of arguments")) return;
    const TileElement* t = ArgTile(args);
    if (!t) return;
    // The order matches the arguments of layer_tile_region, so the array's entries can be passed
    // back as they stand: a region set with 16, 32, 8, 8 reads as those four numbers.
    const int32_t region[4] = {t->sourceLeft, t->sourceTop, t->width, t->height};
    SetRealArray(result, region, 4);
}

}  // namespace

// The one-field names come from the macros above; create, destroy, exists and the two region
// functions are written out by hand.
void RegisterLayerTileBuiltins()
{
    Register("layer_tile_create", F_TileCreate);
    Register("layer_tile_destroy", F_TileDestroy);
    Register("layer_tile_exists", F_TileExists);
    Register("layer_tile_change", F_TileChange);
    Register("layer_tile_region", F_TileRegion);
    Register("layer_tile_visible", F_TileVisible);
    Register("layer_tile_x", F_TileX);
    Register("layer_tile_y", F_TileY);
    Register("layer_tile_xscale", F_TileXscale);
    Register("layer_tile_yscale", F_TileYscale);
    Register("layer_tile_blend", F_TileBlend);
    Register("layer_tile_alpha", F_TileAlpha);
    Register("layer_tile_get_sprite", F_TileGetSprite);
    Register("layer_tile_get_region", F_TileGetRegion);
    Register("layer_tile_get_visible", F_TileGetVisible);
    Register("layer_tile_get_x", F_TileGetX);
    Register("layer_tile_get_y", F_TileGetY);
    Register("layer_tile_get_xscale", F_TileGetXscale);
    Register("layer_tile_get_yscale", F_TileGetYscale);
    Register("layer_tile_get_blend", F_TileGetBlend);
    Register("layer_tile_get_alpha", F_TileGetAlpha);
}
