// Background element built-ins: make, find, destroy, change and query the
// background elements of a room's layers. Misses are silent and leave the
// family default.
#include "room/builtins_layer_common.h"
#include "room/layer_operations.h"
#include "room/layer_pools.h"
#include "room/room.h"
#include "vm/arg_getters.h"
#include "vm/runtime_error.h"
#include "vm/string_values.h"

#include <strings.h>

using namespace layer_builtins;

namespace {

// Gives the record of the background element whose id is in args[0], or null when there is no
// room, no such element or one of another type. The static_cast is valid only because ArgElement
// has already compared the type tag. The element keeps ownership through its data pointer, so
// callers must not delete the record.
LayerBackgroundData* ArgBackground(RValue* args)
{
    auto* e = static_cast<BackgroundElement*>(ArgElement(GetTargetRoom(), args, 0, kElementBackground));
    return e ? e->data.get() : nullptr;
}

// Each use defines one setter and one getter handler. In stmt the record is d and the arguments
// are a, with the new value at index 1; expr sees only d. The lambdas must capture nothing, since
// RecordSetter and RecordGetter take plain function pointers. The name has to be a string literal
// because it is joined to its neighbours: "alpha" gives "layer_background_alpha() - wrong number
// of arguments".
#define BG_PAIR(setter, getter, name, fallback, stmt, expr)                                              \
    void setter(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)                      \
    {                                                                                                    \
        RecordSetter<LayerBackgroundData>(ArgBackground, [](LayerBackgroundData& d, RValue* a) { stmt; }, \
                                          result, argc, args,                                            \
                                          "layer_background_" name "() - wrong number of arguments");    \
    }                                                                                                    \
    void getter(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)                      \
    {                                                                                                    \
        RecordGetter<LayerBackgroundData>(                                                               \
            ArgBackground, [](const LayerBackgroundData& d) -> double { return expr; }, result, argc, args, \
            "layer_background_get_" name "() - wrong number of arguments", fallback);                   \
    }

// The fallback is what a getter answers when the element is not found: 1 for visible and both
// scales, -1 for sprite and index, 0 for the others. So an unknown id reads as visible with alpha
// 0. A wrong argument count leaves -1 instead, whatever the fallback. Flags are stored as 1 or 0.
BG_PAIR(F_BgVisible, F_BgGetVisible, "visible", 1.0, d.visible = GetArgBool(a, 1) ? 1 : 0, d.visible ? 1 : 0)
BG_PAIR(F_BgHtiled, F_BgGetHtiled, "htiled", 0.0, d.tiledHorizontally = GetArgBool(a, 1) ? 1 : 0,
        d.tiledHorizontally ? 1 : 0)
BG_PAIR(F_BgVtiled, F_BgGetVtiled, "vtiled", 0.0, d.tiledVertically = GetArgBool(a, 1) ? 1 : 0,
        d.tiledVertically ? 1 : 0)
BG_PAIR(F_BgStretch, F_BgGetStretch, "stretch", 0.0, d.stretch = GetArgBool(a, 1) ? 1 : 0, d.stretch ? 1 : 0)
BG_PAIR(F_BgSprite, F_BgGetSprite, "sprite", -1.0, d.spriteIndex = GetArgInt32(a, 1), d.spriteIndex)
BG_PAIR(F_BgBlend, F_BgGetBlend, "blend", 0.0, d.blend = GetArgInt32(a, 1), d.blend)
BG_PAIR(F_BgAlpha, F_BgGetAlpha, "alpha", 0.0, d.alpha = GetArgFloat(a, 1), d.alpha)
BG_PAIR(F_BgIndex, F_BgGetIndex, "index", -1.0, d.imageIndex = GetArgFloat(a, 1), d.imageIndex)
BG_PAIR(F_BgSpeed, F_BgGetSpeed, "speed", 0.0, d.imageSpeed = GetArgFloat(a, 1), d.imageSpeed)
BG_PAIR(F_BgXscale, F_BgGetXscale, "xscale", 1.0, d.xScale = GetArgFloat(a, 1), d.xScale)
BG_PAIR(F_BgYscale, F_BgGetYscale, "yscale", 1.0, d.yScale = GetArgFloat(a, 1), d.yScale)

#undef BG_PAIR

void F_BgCreate(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    // Set first, so that each early return below leaves -1.
    SetReal(result, -1.0);
    if (!CountIs(argc, 2, "layer_background_create() - wrong number of arguments")) return;
    CRoom* room = GetTargetRoom();
    RoomLayer* layer = ArgLayer(room, args, 0);
    // A layer that is not found raises an error here instead of passing silently. ArgLayer also
    // answers null for a null room, so past this test the room is valid too.
    if (!layer) {
        RaiseRuntimeError("layer_background_create() - could not find specified layer in current room");
        return;
    }
    // Converted before an element is taken from the pool, so no element is held while the argument
    // is being read.
    const int32_t sprite = GetArgInt32(args, 1);
    auto* e = ElementPool_Take<BackgroundElement>();
    // The element gets a fresh record, replacing any it held; fields other than the sprite start
    // at the record's own defaults. It is filled before the element joins the layer.
    e->data = std::make_unique<LayerBackgroundData>();
    e->data->spriteIndex = sprite;
    SetReal(result, AddElementToLayer(room, layer, e, IsCurrentRoom(room)));
}

// Goes by id alone and does not look at the element's type. The result is -1 whether or not
// something was removed.
void F_BgDestroy(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1.0);
    if (!CountIs(argc, 1, "layer_background_destroy() - wrong number of arguments")) return;
    const int32_t id = GetArgInt32(args, 0);
    if (CRoom* room = GetTargetRoom()) RemoveElementById(room, id, true, false);
}

// Takes a layer and an element id, and searches that layer only: a background on another layer of
// the same room answers 0.
void F_BgExists(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, 0.0);
    if (!CountIs(argc, 2, "layer_background_exists() - wrong number of arguments")) return;
    RoomLayer* layer = ArgLayer(GetTargetRoom(), args, 0);
    const int32_t id = GetArgInt32(args, 1);
    if (!layer) return;
    for (LayerElement* e = layer->elements.head; e; e = e->next) {
        // The first element with the id settles the answer; if it is of another type the result
        // stays 0 and the search ends.
        if (e->id != id) continue;
        if (e->type == kElementBackground) SetReal(result, 1.0);
        return;
    }
}

// The room record names a background layer's element after its layer.
void F_BgGetId(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1.0);
    if (!CountIs(argc, 1, "layer_background_get_id() - wrong number of arguments")) return;
    RoomLayer* layer = ArgLayer(GetTargetRoom(), args, 0);
    // An unnamed layer has nothing to match, and strcasecmp must not be given a null pointer.
    if (!layer || !layer->name) return;
    for (LayerElement* e = layer->elements.head; e; e = e->next) {
        // Unnamed elements are passed over, then the first name match ends the search whatever its
        // type. On layer "Sky", a sprite element named "sky" ahead of a background named "Sky"
        // makes the result -1.
        if (!e->name || strcasecmp(e->name, layer->name) != 0) continue;
        if (e->type == kElementBackground) SetReal(result, e->id);
        return;
    }
}

}  // namespace

void RegisterLayerBackgroundBuiltins()
{
    Register("layer_background_get_id", F_BgGetId);
    Register("layer_background_exists", F_BgExists);
    Register("layer_background_create", F_BgCreate);
    Register("layer_background_destroy", F_BgDestroy);
    Register("layer_background_visible", F_BgVisible);
    // Two script names share one handler; both set the record's spriteIndex.
    Register("layer_background_change", F_BgSprite);
    Register("layer_background_sprite", F_BgSprite);
    Register("layer_background_htiled", F_BgHtiled);
    Register("layer_background_vtiled", F_BgVtiled);
    Register("layer_background_stretch", F_BgStretch);
    Register("layer_background_yscale", F_BgYscale);
    Register("layer_background_xscale", F_BgXscale);
    Register("layer_background_blend", F_BgBlend);
    Register("layer_background_alpha", F_BgAlpha);
    Register("layer_background_index", F_BgIndex);
    Register("layer_background_speed", F_BgSpeed);
    Register("layer_background_get_visible", F_BgGetVisible);
    Register("layer_background_get_sprite", F_BgGetSprite);
    Register("layer_background_get_htiled", F_BgGetHtiled);
    Register("layer_background_get_vtiled", F_BgGetVtiled);
    Register("layer_background_get_stretch", F_BgGetStretch);
    Register("layer_background_get_yscale", F_BgGetYscale);
    Register("layer_background_get_xscale", F_BgGetXscale);
    Register("layer_background_get_blend", F_BgGetBlend);
    Register("layer_background_get_alpha", F_BgGetAlpha);
    Register("layer_background_get_index", F_BgGetIndex);
    Register("layer_background_get_speed", F_BgGetSpeed);
}
