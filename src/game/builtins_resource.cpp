#include "game/builtins_resource.h"

#include "core/header_flags.h"
#include "game/builtins_asset.h"
#include "game/builtins_object.h"
#include "game/builtins_timeline.h"
#include "gfx/builtins_fx.h"
#include "gfx/builtins_texture_group.h"
#include "physics/builtins_path.h"
#include "room/builtins_room.h"
#include "sequence/builtins_animcurve.h"
#include "sequence/builtins_sequence.h"
#include "sequence/builtins_sequence_props.h"
#include "sequence/builtins_sequence_track.h"
#include "sprite/builtins_sprite_info.h"
#include "vm/builtins_script.h"

// The order is the order of the function indices: never reorder.
void InitResourceFunctions()
{
    InitAssetFunctions();
    if (GameVersion2Flag) InitTextureGroupFunctions();
    InitSpriteInfoFunctions();  // the speed built-ins in layer mode only
    InitSpriteTextureFunctions();
    InitSpriteTableFunctions();
    InitSpriteCreateFunctions();
    InitFontInfoFunctions();
    InitPathFunctions();
    InitTimelineFunctions();
    InitObjectFunctions();
    InitRoomFunctions();  // the view and camera built-ins in layer mode only
    InitSequenceFunctions();  // layer mode only, checked inside
    InitSequencePropertyFunctions();  // layer mode only, as the ones below
    InitSequenceTrackFunctions();
    InitAnimCurveFunctions();
    InitFxFunctions();
    InitScriptFunctions();
}
