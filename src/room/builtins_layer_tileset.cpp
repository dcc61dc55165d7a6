// The tileset rows of the layer family, registered beside it.
#include "gfx/builtins_texture_query.h"
#include "room/builtins_layer_common.h"
#include "sprite/builtins_sprite_info.h"
#include "vm/builtin_registry.h"

void RegisterLayerTilesetBuiltins()
{
    RegisterBuiltinFunction("tileset_get_name", F_TilesetGetName, 1, 0);
    layer_builtins::Register("tileset_get_texture", F_TilesetGetTexture);
    layer_builtins::Register("tileset_get_uvs", F_TilesetGetUvs);
}
