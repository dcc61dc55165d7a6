// The sprite query built-ins with their answers for a missing sprite, the
// origin and bounding-box setters (which mark the sprite's users for a box
// update), the speed built-ins of layer mode, and the cache-size stubs.
#include "sprite/builtins_sprite_info.h"

#include "core/console.h"
#include "core/header_flags.h"
#include "game/sprite_users.h"
#include "sequence/sequence_asset.h"
#include "sprite/background_table.h"
#include "sprite/sprite.h"
#include "sprite/sprite_table.h"
#include "vm/arg_getters.h"
#include "vm/builtin_registry.h"
#include "vm/string_values.h"

namespace {

// Answers script questions about a sprite and changes its origin, box and speed directly on the
// CSprite found by index. Plain integer fields share one template handler, while fields of other
// types or with a second source have their own. The origin and box setters change the sprite first
// and then call Sprite_MarkInstancesDirty, so its users pick up the new values. Speed lives both
// in the sprite and in its embedded sequence, and the setter keeps the two equal. The setters
// leave the result untouched.
CSprite* SpriteArg(RValue* args, int i) { return Sprite_Lookup(GetArgInt32(args, i)); }

// A query of one field, -1 for a missing sprite.
template <int32_t CSprite::*Field>
void F_SpriteField(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    const CSprite* sprite = SpriteArg(args, 0);
    // Field is a compile-time member pointer, so each registered field gets its own function with
    // no lookup by name. An origin or box edge may itself be -1, so that answer alone does not
    // prove the sprite is missing; sprite_exists does.
    SetReal(result, sprite != nullptr ? sprite->*Field : -1);
}

// Answers 0 for a bad index, unlike the field queries with their -1.
void F_SpriteExists(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    SetReal(result, Sprite_IsValid(GetArgInt32(args, 0)) ? 1 : 0);
}

// The index goes on unchecked, so the name given for a missing sprite is whatever Sprite_GetName
// supplies.
void F_SpriteGetName(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    CreateStringValue(&result, Sprite_GetName(GetArgInt32(args, 0)));
}

void F_SpriteGetBBoxMode(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    const CSprite* sprite = SpriteArg(args, 0);
    // The cast makes both branches double. With an unsigned field and no cast, -1 would be
    // converted to 4294967295.
    SetReal(result, sprite != nullptr ? static_cast<double>(sprite->bboxMode) : -1);
}

// Reads neither of its two arguments and answers 0 even for a missing sprite.
void F_SpriteGetTpe(RValue& result, CInstance*, CInstance*, int32_t, RValue*) { SetReal(result, 0); }

// Speed and its type come from the embedded sequence when the sprite has one.
void SpeedQuery(RValue& result, RValue* args, bool type)
{
    const int32_t index = GetArgInt32(args, 0);
    const CSprite* sprite = Sprite_Lookup(index);
    if (sprite == nullptr) {
        DebugConsole->Output("Sprite id %d not found\n", index);
        SetReal(result, -1);
        return;
    }
    // The sequence takes precedence over the sprite's own fields, so a speed stored only in the
    // sprite would not be seen here.
    if (sprite->sequence != nullptr)
        SetReal(result, type ? sprite->sequence->playbackSpeedType : sprite->sequence->playbackSpeed);
    else
        SetReal(result, type ? static_cast<double>(sprite->speedType) : sprite->speed);
}

void F_SpriteGetSpeed(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    SpeedQuery(result, args, false);
}

void F_SpriteGetSpeedType(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    SpeedQuery(result, args, true);
}

// Takes the speed and its type together; there is no way to change one and keep the other.
void F_SpriteSetSpeed(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    const int32_t index = GetArgInt32(args, 0);
    CSprite* sprite = Sprite_Lookup(index);
    if (sprite == nullptr) {
        DebugConsole->Output("Sprite id %d not found\n", index);
        return;
    }
    sprite->speed = GetArgFloat(args, 1);
    sprite->speedType = static_cast<uint32_t>(GetArgInt32(args, 2));
    // SpeedQuery reads the sequence when there is one, so the new values must be copied there as
    // well. The copy is taken from the sprite's fields, after they were set.
    if (sprite->sequence != nullptr) {
        sprite->sequence->playbackSpeed = sprite->speed;
        sprite->sequence->playbackSpeedType = static_cast<int32_t>(sprite->speedType);
    }
}

// Changes the origin without limiting it to the sprite's size, so negative and outside positions
// are accepted.
void F_SpriteSetOffset(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    const int32_t index = GetArgInt32(args, 0);
    CSprite* sprite = Sprite_Lookup(index);
    if (sprite == nullptr) return;
    sprite->xOrigin = GetArgInt32(args, 1);
    sprite->yOrigin = GetArgInt32(args, 2);
    // The cull radius is recomputed after both origin coordinates are in place and before the
    // users are marked.
    sprite->ComputeCullRadius();
    Sprite_MarkInstancesDirty(index);
}

void F_SpriteSetBBoxMode(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    const int32_t index = GetArgInt32(args, 0);
    CSprite* sprite = Sprite_Lookup(index);
    if (sprite == nullptr) return;
    // The argument is not range-checked here; a negative mode reaches SetBBoxMode as a large
    // unsigned number.
    sprite->SetBBoxMode(static_cast<uint32_t>(GetArgInt32(args, 1)));
    Sprite_MarkInstancesDirty(index);
}

// Passes the four edges on in argument order. SetBBox decides what is stored, and the users are
// marked even if the box stays the same.
void F_SpriteSetBBox(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    const int32_t index = GetArgInt32(args, 0);
    CSprite* sprite = Sprite_Lookup(index);
    if (sprite == nullptr) return;
    sprite->SetBBox(GetArgInt32(args, 1), GetArgInt32(args, 2), GetArgInt32(args, 3), GetArgInt32(args, 4));
    Sprite_MarkInstancesDirty(index);
}

// One handler serves three names with different argument counts, which works because it reads no
// arguments.
void F_CacheSizeStub(RValue& result, CInstance*, CInstance*, int32_t, RValue*) { SetReal(result, 0); }

}  // namespace

// Kept outside the unnamed namespace because the header declares it for use elsewhere. It reads
// the background table, not the sprite table.
void F_TilesetGetName(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    CreateStringValue(&result, Background_GetName(GetArgInt32(args, 0)));
}

void InitSpriteInfoFunctions()
{
    RegisterBuiltinFunction("sprite_exists", F_SpriteExists, 1, 0);
    RegisterBuiltinFunction("sprite_get_name", F_SpriteGetName, 1, 0);
    RegisterBuiltinFunction("sprite_get_number", F_SpriteField<&CSprite::frameCount>, 1, 0);
    RegisterBuiltinFunction("sprite_get_width", F_SpriteField<&CSprite::width>, 1, 0);
    RegisterBuiltinFunction("sprite_get_height", F_SpriteField<&CSprite::height>, 1, 0);
    RegisterBuiltinFunction("sprite_get_xoffset", F_SpriteField<&CSprite::xOrigin>, 1, 0);
    RegisterBuiltinFunction("sprite_get_yoffset", F_SpriteField<&CSprite::yOrigin>, 1, 0);
    RegisterBuiltinFunction("sprite_get_bbox_mode", F_SpriteGetBBoxMode, 1, 0);
    RegisterBuiltinFunction("sprite_get_bbox_left", F_SpriteField<&CSprite::bboxLeft>, 1, 0);
    RegisterBuiltinFunction("sprite_get_bbox_top", F_SpriteField<&CSprite::bboxTop>, 1, 0);
    RegisterBuiltinFunction("sprite_get_bbox_right", F_SpriteField<&CSprite::bboxRight>, 1, 0);
    RegisterBuiltinFunction("sprite_get_bbox_bottom", F_SpriteField<&CSprite::bboxBottom>, 1, 0);
    RegisterBuiltinFunction("sprite_get_tpe", F_SpriteGetTpe, 2, 0);
    RegisterBuiltinFunction("sprite_set_offset", F_SpriteSetOffset, 3, 0);
    RegisterBuiltinFunction("sprite_set_bbox_mode", F_SpriteSetBBoxMode, 2, 0);
    RegisterBuiltinFunction("sprite_set_bbox", F_SpriteSetBBox, 5, 0);
    // The flag is read once, at registration, so it must be set before this function runs. When it
    // is off, the three speed names are not registered here.
    if (GameVersion2Flag) {
        RegisterBuiltinFunction("sprite_set_speed", F_SpriteSetSpeed, 3, 0);
        RegisterBuiltinFunction("sprite_get_speed_type", F_SpriteGetSpeedType, 1, 0);
        RegisterBuiltinFunction("sprite_get_speed", F_SpriteGetSpeed, 1, 0);
    }
    RegisterBuiltinFunction("sprite_set_cache_size", F_CacheSizeStub, 2, 0);
    RegisterBuiltinFunction("sprite_set_cache_size_ext", F_CacheSizeStub, 3, 0);
    RegisterBuiltinFunction("font_set_cache_size", F_CacheSizeStub, 2, 0);
}
