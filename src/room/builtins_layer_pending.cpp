// The rows of the layer family whose subsystems are not built yet: each
// raises a runtime error naming the built-in, so a game that reaches one
// stops with a clear message instead of running on with a wrong result.
#include "gfx/builtins_texture_query.h"
#include "room/builtins_layer_common.h"
#include "vm/builtin_registry.h"
#include "vm/runtime_error.h"

namespace {

void F_LayerRowNotAvailable(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    layer_builtins::SetReal(result, -1.0);
    const char* name = RunningBuiltinName ? RunningBuiltinName : "this function";
    RaiseRuntimeError(
        "%s() - not available: tilemaps, tile elements and sequence elements are not supported yet",
        name);
}

// Registration order inside each group follows the family table.
const char* const kPendingNames[] = {
    // tilemap and tile-word
    "layer_tilemap_create",
    "layer_tilemap_destroy",
    "layer_tilemap_exists",
    "layer_tilemap_get_id",
    "tilemap_tileset",
    "tilemap_x",
    "tilemap_y",
    "tilemap_set",
    "tilemap_set_at_pixel",
    "tilemap_get",
    "tilemap_get_at_pixel",
    "tilemap_get_cell_x_at_pixel",
    "tilemap_get_cell_y_at_pixel",
    "tilemap_get_tileset",
    "tilemap_get_tile_width",
    "tilemap_get_tile_height",
    "tilemap_get_width",
    "tilemap_get_height",
    "tilemap_get_x",
    "tilemap_get_y",
    "tilemap_set_width",
    "tilemap_set_height",
    "tilemap_clear",
    "tilemap_set_mask",
    "tilemap_get_mask",
    "tilemap_set_global_mask",
    "tilemap_get_global_mask",
    "tilemap_get_frame",
    "tile_set_empty",
    "tile_set_index",
    "tile_set_mirror",
    "tile_set_flip",
    "tile_set_rotate",
    "tile_get_empty",
    "tile_get_index",
    "tile_get_mirror",
    "tile_get_flip",
    "tile_get_rotate",
    // tile element
    "layer_tile_create",
    "layer_tile_destroy",
    "layer_tile_exists",
    "layer_tile_change",
    "layer_tile_region",
    "layer_tile_visible",
    "layer_tile_x",
    "layer_tile_y",
    "layer_tile_xscale",
    "layer_tile_yscale",
    "layer_tile_blend",
    "layer_tile_alpha",
    "layer_tile_get_sprite",
    "layer_tile_get_region",
    "layer_tile_get_visible",
    "layer_tile_get_x",
    "layer_tile_get_y",
    "layer_tile_get_xscale",
    "layer_tile_get_yscale",
    "layer_tile_get_blend",
    "layer_tile_get_alpha",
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
    layer_builtins::Register("tileset_get_texture", F_TilesetGetTexture);
    layer_builtins::Register("tileset_get_uvs", F_TilesetGetUvs);
}
