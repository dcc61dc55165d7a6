// The sprite built-ins that make or change images: from files, from surface
// rectangles, the alpha of another sprite and rebuilt collision masks. The
// long argument forms (8 for sprite_add, 9 for sprite_replace, 11 for
// sprite_create_from_surface) take every flag; the short forms derive them.
// Counts that only script_execute can produce give -1 without reading
// arguments that were not passed.
#include "sprite/builtins_sprite_info.h"

#include <memory>

#include "gfx/bitmap_tbitmap.h"
#include "gfx/surface.h"
#include "sprite/sprite.h"
#include "sprite/sprite_table.h"
#include "sprite/sprite_table_ops.h"
#include "vm/arg_getters.h"
#include "vm/builtin_registry.h"
#include "vm/runtime_error.h"

namespace {

void SetReal(RValue& result, double value)
{
    result.kind = VALUE_REAL;
    result.flags = 0;
    result.real = value;
}

bool Flag(RValue* args, int i) { return GetArgReal(args, i) > 0; }

bool IsVectorOrSkeleton(const CSprite* sprite)
{
    return sprite->kind == SPRITE_KIND_VECTOR || sprite->kind == SPRITE_KIND_SKELETON;
}

void F_SpriteAdd(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1);
    if (argc == 6) {
        SetReal(result, Sprite_Add(GetArgString(args, 0), GetArgInt32(args, 1), false, Flag(args, 2), Flag(args, 3),
                                   false, GetArgInt32(args, 4), GetArgInt32(args, 5)));
    } else if (argc == 8) {
        SetReal(result, Sprite_Add(GetArgString(args, 0), GetArgInt32(args, 1), Flag(args, 2), Flag(args, 3),
                                   Flag(args, 4), Flag(args, 5), GetArgInt32(args, 6), GetArgInt32(args, 7)));
    }
}

void F_SpriteReplace(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1);
    if (argc != 7 && argc != 9) return;
    const int32_t index = GetArgInt32(args, 0);
    if (Sprite_Lookup(index) == nullptr) return;
    bool done;
    if (argc == 7)
        done = Sprite_Replace(index, GetArgString(args, 1), GetArgInt32(args, 2), true, Flag(args, 3), Flag(args, 4),
                              true, GetArgInt32(args, 5), GetArgInt32(args, 6));
    else
        done = Sprite_Replace(index, GetArgString(args, 1), GetArgInt32(args, 2), Flag(args, 3), Flag(args, 4),
                              Flag(args, 5), Flag(args, 6), GetArgInt32(args, 7), GetArgInt32(args, 8));
    SetReal(result, done ? 1 : 0);
}

// The rectangle (x, y, w, h) of the surface at args[first] as an image; null
// when the surface cannot give one.
std::unique_ptr<TBitmap> Grab(RValue* args, int first)
{
    return std::unique_ptr<TBitmap>(Surface_GrabBitmap(GetArgInt32(args, first), GetArgInt32(args, first + 1),
                                                       GetArgInt32(args, first + 2), GetArgInt32(args, first + 3),
                                                       GetArgInt32(args, first + 4)));
}

void F_SpriteCreateFromSurface(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1);
    if (argc != 9 && argc != 11) return;
    const int32_t index = Sprite_New();
    SetReal(result, index);
    std::unique_ptr<TBitmap> image = Grab(args, 0);
    CSprite* sprite = Sprite_Lookup(index);
    if (!image || sprite == nullptr) return;
    if (argc == 11) {
        sprite->CreateFromImage(image.get(), Flag(args, 5), Flag(args, 6), Flag(args, 7), Flag(args, 8),
                                GetArgInt32(args, 9), GetArgInt32(args, 10), true);
    } else {
        const bool removeBackground = Flag(args, 5);
        sprite->CreateFromImage(image.get(), true, removeBackground, Flag(args, 6), false, GetArgInt32(args, 7),
                                GetArgInt32(args, 8), !removeBackground);
    }
}

void F_SpriteAddFromSurface(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    CSprite* sprite = Sprite_Lookup(GetArgInt32(args, 0));
    if (sprite == nullptr) return;
    if (IsVectorOrSkeleton(sprite)) {
        RaiseRuntimeError("sprite_add_from_surface: not supported with vector sprites");
        return;
    }
    if (sprite->frameImages.empty()) {
        RaiseRuntimeError("sprite_add_from_surface() requires the destination sprite to have been duplicated");
        return;
    }
    std::unique_ptr<TBitmap> image = Grab(args, 1);
    if (!image) return;
    const bool removeBackground = Flag(args, 6);
    sprite->AddFrameFromImage(image.get(), removeBackground, Flag(args, 7), !removeBackground);
}

void F_SpriteSetAlphaFromSprite(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    CSprite* sprite = Sprite_Lookup(GetArgInt32(args, 0));
    const CSprite* source = Sprite_Lookup(GetArgInt32(args, 1));
    if (sprite == nullptr || source == nullptr) return;
    if (IsVectorOrSkeleton(sprite)) {
        RaiseRuntimeError("sprite_set_alpha_from_sprite: not supported with vector sprites - sprite to change is a "
                          "vector sprite");
        return;
    }
    if (IsVectorOrSkeleton(source)) {
        RaiseRuntimeError("sprite_set_alpha_from_sprite: not supported with vector sprites - sprite to derive "
                          "transparency from is a vector sprite");
        return;
    }
    sprite->SetAlphaFromSprite(source);
}

void F_SpriteCollisionMask(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    CSprite* sprite = Sprite_Lookup(GetArgInt32(args, 0));
    if (sprite == nullptr || sprite->frameCount <= 0) return;
    if (IsVectorOrSkeleton(sprite)) {
        RaiseRuntimeError("sprite_collision_mask: not supported for vector sprites");
        return;
    }
    sprite->precise = true;
    sprite->SetCollisionMask(Flag(args, 1), GetArgInt32(args, 2), GetArgInt32(args, 3), GetArgInt32(args, 4),
                             GetArgInt32(args, 5), GetArgInt32(args, 6), GetArgInt32(args, 7),
                             static_cast<uint32_t>(GetArgInt32(args, 8)) << 24);
}

}  // namespace

void InitSpriteCreateFunctions()
{
    RegisterBuiltinFunction("sprite_collision_mask", F_SpriteCollisionMask, 9, 0);
    RegisterBuiltinFunction("sprite_set_alpha_from_sprite", F_SpriteSetAlphaFromSprite, 2, 0);
    RegisterBuiltinFunction("sprite_add", F_SpriteAdd, 6, 0);
    RegisterBuiltinFunction("sprite_replace", F_SpriteReplace, 7, 0);
    RegisterBuiltinFunction("sprite_create_from_surface", F_SpriteCreateFromSurface, 9, 0);
    RegisterBuiltinFunction("sprite_add_from_surface", F_SpriteAddFromSurface, 8, 0);
}
