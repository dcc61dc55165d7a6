// The rows of the layer family whose subsystems are not built yet: each
// raises a runtime error naming the built-in, so a game that reaches one
// stops with a clear message instead of running on with a wrong result.
#include "gfx/builtins_texture_query.h"
#include "room/builtins_layer_common.h"
#include "sprite/builtins_sprite_info.h"
#include "vm/builtin_registry.h"
#include "vm/runtime_error.h"

namespace {

void F_LayerRowNotAvailable(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    layer_builtins::SetReal(result, -1.0);
    const char* name = RunningBuiltinName ? RunningBuiltinName : "this function";
    RaiseRuntimeError(
        "%s() - not available: sequence elements are not supported yet",
        name);
}

// Registration order inside each group follows the family table.
const char* const kPendingNames[] = {
    // sequence element
    "layer_sequence_create",
    "layer_sequence_destroy",
    "layer_sequence_exists",
    "sequence_instance_exists",
    "layer_sequence_x",
    "layer_sequence_y",
    "layer_sequence_xscale",
    "layer_sequence_yscale",
    "layer_sequence_angle",
    "layer_sequence_headpos",
    "layer_sequence_headdir",
    "layer_sequence_speedscale",
    "layer_sequence_pause",
    "layer_sequence_play",
    "layer_sequence_get_x",
    "layer_sequence_get_y",
    "layer_sequence_get_xscale",
    "layer_sequence_get_yscale",
    "layer_sequence_get_angle",
    "layer_sequence_get_headpos",
    "layer_sequence_get_headdir",
    "layer_sequence_get_speedscale",
    "layer_sequence_get_length",
    "layer_sequence_get_sequence",
    "layer_sequence_get_instance",
    "layer_sequence_is_paused",
    "layer_sequence_is_finished",
};

}  // namespace

void RegisterLayerPendingBuiltins()
{
    for (const char* name : kPendingNames) layer_builtins::Register(name, F_LayerRowNotAvailable);
    RegisterBuiltinFunction("tileset_get_name", F_TilesetGetName, 1, 0);
    layer_builtins::Register("tileset_get_texture", F_TilesetGetTexture);
    layer_builtins::Register("tileset_get_uvs", F_TilesetGetUvs);
}
