// The sprite table built-ins (delete, duplicate, assign, merge) with their
// refusals for vector and skeleton sprites, and the nine-slice built-ins.
#include "sprite/builtins_sprite_info.h"

#include "core/console.h"
#include "sprite/nine_slice.h"
#include "sprite/sprite.h"
#include "sprite/sprite_table.h"
#include "sprite/sprite_table_ops.h"
#include "vm/arg_getters.h"
#include "vm/builtin_registry.h"
#include "vm/runtime_error.h"

namespace {

// Turns script calls into sprite table operations and manages the nine-slice object attached to a
// sprite. Table operations check that the sprites exist and are of a supported kind before
// anything is changed; sprite_assign and sprite_merge share that check in PairAccepted. Nine-slice
// data is a script object: it is created on its own or on first query, and attached or removed
// through CSprite::SetNineSlice. Misuse is reported in two ways, as a raised runtime error or as a
// console line after which the script goes on.
void F_SpriteDelete(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    const int32_t index = GetArgInt32(args, 0);
    // The lookup separates the two failures: -1 means there was no such sprite, 0 that the
    // deletion itself failed, and 1 that it succeeded.
    SetReal(result, Sprite_Lookup(index) == nullptr ? -1 : Sprite_Delete(index) ? 1 : 0);
}

// The result is the value of Sprite_Duplicate, or -1 for a missing or refused sprite. A missing
// sprite is silent, while the unsupported kinds raise an error.
void F_SpriteDuplicate(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    SetReal(result, -1);
    const int32_t index = GetArgInt32(args, 0);
    const CSprite* sprite = Sprite_Lookup(index);
    if (sprite == nullptr) return;
    if (sprite->kind == SPRITE_KIND_VECTOR) {
        RaiseRuntimeError("sprite_duplicate: not supported for vector sprites");
        return;
    }
    if (sprite->kind == SPRITE_KIND_SKELETON) {
        RaiseRuntimeError("sprite_duplicate: not supported for skeleton based sprites");
        return;
    }
    SetReal(result, Sprite_Duplicate(index));
}

// The refusals shared by sprite_assign and sprite_merge, in their order;
// false when one was raised.
bool PairAccepted(const char* builtin, const char* verb, const CSprite* destination, const CSprite* source)
{
    // Must come before the table below, whose loop dereferences both pointers. This message uses
    // the verb, the later ones the built-in's name.
    if (destination == nullptr || source == nullptr) {
        RaiseRuntimeError("Cannot %s to or from non-existing sprite", verb);
        return false;
    }
    struct Check {
        const CSprite* sprite;
        int32_t kind;
        const char* text;
    } checks[] = {
        {destination, SPRITE_KIND_VECTOR, "not supported for vector sprites - destination sprite is a vector sprite"},
        {source, SPRITE_KIND_VECTOR, "not supported for vector sprites - source sprite is a vector sprite"},
        {destination, SPRITE_KIND_SKELETON,
         "not supported for skeleton based sprites - destination sprite is a skeleton sprite"},
        {source, SPRITE_KIND_SKELETON, "not supported for skeleton based sprites - source sprite is a skeleton sprite"},
    };
    // The first matching row wins, so vector checks go before skeleton checks. With a skeleton
    // destination and a vector source, row two matches before row three, and the message is about
    // the source. Reordering the rows changes which error a script sees.
    for (const Check& c : checks) {
        if (c.sprite->kind != c.kind) continue;
        RaiseRuntimeError("%s: %s", builtin, c.text);
        return false;
    }
    return true;
}

// Works on table indices, as Sprite_Assign takes those; the pointers are looked up only for the
// check. A failure after the check raises a second, general error.
void F_SpriteAssign(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    const int32_t destination = GetArgInt32(args, 0), source = GetArgInt32(args, 1);
    if (!PairAccepted("sprite_assign", "assign", Sprite_Lookup(destination), Sprite_Lookup(source))) return;
    if (!Sprite_Assign(destination, source)) RaiseRuntimeError("Error assigning a sprite.");
}

// Works on the looked-up sprites directly and changes only through the destination's Merge, which
// reports nothing back.
void F_SpriteMerge(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    CSprite* destination = Sprite_Lookup(GetArgInt32(args, 0));
    CSprite* source = Sprite_Lookup(GetArgInt32(args, 1));
    if (!PairAccepted("sprite_merge", "merge", destination, source)) return;
    destination->Merge(source);
}

// A query that can change the sprite: one without nine-slice data gets a default object attached,
// so the script receives an object to edit and not an empty answer. Later calls find that object
// and create no other.
void F_SpriteGetNineSlice(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (argc != 1) {
        RaiseRuntimeError("Invalid number of arguments to sprite_get_nineslice() - should be 1 argument");
        return;
    }
    const int32_t index = GetArgInt32(args, 0);
    CSprite* sprite = Sprite_Lookup(index);
    if (sprite == nullptr) {
        DebugConsole->Output("Sprite id %d not found\n", index);
        SetReal(result, -1);
        return;
    }
    if (sprite->nineSlice == nullptr) sprite->SetNineSlice(new CNineSliceData());
    // Read back from the sprite, so the script gets the attached object whether or not it was just
    // created.
    SetObject(result, sprite->nineSlice);
}

// Recognises -1 in the numeric kinds a script value may have, choosing the member that matches the
// kind. Bool shares the real member. Text such as "-1" is not converted and gives false.
bool IsMinusOne(const RValue& value)
{
    switch (value.Kind()) {
    case VALUE_REAL:
    case VALUE_BOOL: return value.real == -1.0;
    case VALUE_INT32: return value.i32 == -1;
    case VALUE_INT64: return value.i64 == -1;
    default: return false;
    }
}

// Accepts a nine-slice object to attach or -1 to remove the present one. Other values leave the
// sprite as it was.
void F_SpriteSetNineSlice(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1);
    if (argc != 2) {
        RaiseRuntimeError("Invalid number of arguments passed to sprite_set_nineslice() - should be 2 arguments");
        return;
    }
    const int32_t index = GetArgInt32(args, 0);
    CSprite* sprite = Sprite_Lookup(index);
    if (sprite == nullptr) {
        DebugConsole->Output("Sprite id %d not found\n", index);
        return;
    }
    const RValue& value = args[1];
    if (value.Kind() == VALUE_OBJECT) {
        // The tag must be tested before the static_cast, which does no run-time check. A null or
        // differently tagged object falls through to the message at the end.
        if (value.obj != nullptr && value.obj->kindTag == kNineSliceKindTag) {
            sprite->SetNineSlice(static_cast<CNineSliceData*>(value.obj));
            return;
        }
    } else if (IsMinusOne(value)) {
        // Null removes the data; a later sprite_get_nineslice then attaches a fresh default
        // object.
        sprite->SetNineSlice(nullptr);
        return;
    }
    DebugConsole->Output("Invalid second argument passed to sprite_set_nineslice() - should be a nineslice object\n");
}

// The new object belongs to no sprite yet. It takes effect on one only after being passed to
// sprite_set_nineslice.
void F_SpriteNineSliceCreate(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    SetObject(result, new CNineSliceData());
}

}  // namespace

void InitSpriteTableFunctions()
{
    RegisterBuiltinFunction("sprite_delete", F_SpriteDelete, 1, 0);
    RegisterBuiltinFunction("sprite_duplicate", F_SpriteDuplicate, 1, 0);
    RegisterBuiltinFunction("sprite_assign", F_SpriteAssign, 2, 0);
    RegisterBuiltinFunction("sprite_merge", F_SpriteMerge, 2, 0);
    RegisterBuiltinFunction("sprite_get_nineslice", F_SpriteGetNineSlice, 1, 0);
    RegisterBuiltinFunction("sprite_set_nineslice", F_SpriteSetNineSlice, 2, 0);
    RegisterBuiltinFunction("sprite_nineslice_create", F_SpriteNineSliceCreate, 0, 0);
}
