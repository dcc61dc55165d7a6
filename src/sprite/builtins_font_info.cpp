// The font built-ins: queries with their answers for a missing font, the
// anti-aliasing switch for fonts added later, and fonts made, replaced and
// deleted at run time (TrueType files or sprite frames).
#include "sprite/builtins_sprite_info.h"

#include "sprite/font.h"
#include "sprite/font_table.h"
#include "vm/arg_getters.h"
#include "sprite/sprite_table.h"
#include "vm/builtin_registry.h"
#include "vm/runtime_error.h"
#include "vm/string_values.h"

namespace {

// Null for a missing font. The getters below test for it and give their own fallback value, so a
// query on a bad index raises no error here.
const CFontKV* FontArg(RValue* args) { return Font_Data(GetArgInt32(args, 0)); }

void F_FontExists(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    SetReal(result, Font_Exists(GetArgInt32(args, 0)) ? 1 : 0);
}

void F_FontGetName(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    // Goes by the index alone, so the answer for a missing font is chosen by Font_GetName, unlike
    // the getters that use FontArg.
    CreateStringValue(&result, Font_GetName(GetArgInt32(args, 0)));
}

void F_FontGetFontName(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    const CFontKV* font = FontArg(args);
    CreateStringValue(&result, font != nullptr ? font->GetFontName() : "");
}

void F_FontGetSize(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    const CFontKV* font = FontArg(args);
    SetReal(result, font != nullptr ? font->GetSize() : 0);
}

void F_FontGetBold(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    const CFontKV* font = FontArg(args);
    // The && binds tighter than ?:, so this reads as (font exists and is bold) ? 1 : 0, and
    // GetBold is never called on null.
    SetReal(result, font != nullptr && font->GetBold() ? 1 : 0);
}

void F_FontGetItalic(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    const CFontKV* font = FontArg(args);
    SetReal(result, font != nullptr && font->GetItalic() ? 1 : 0);
}

void F_FontGetFirst(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    const CFontKV* font = FontArg(args);
    // The fallback is -1 where size and style use 0, so a script can tell a missing font from one
    // whose first value really is 0.
    SetReal(result, font != nullptr ? font->GetFirst() : -1);
}

void F_FontGetLast(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    const CFontKV* font = FontArg(args);
    SetReal(result, font != nullptr ? font->GetLast() : -1);
}

void F_FontAddEnableAA(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    // Only stores the flag that font_add_get_enable_aa reads back; no existing font is touched and
    // no result is written.
    g_FontAddAntialias = GetArgBool(args, 0);
}

void F_FontAddGetEnableAA(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    SetReal(result, g_FontAddAntialias ? 1 : 0);
}

void F_FontAdd(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    // The size is read as a float, so a fractional size such as 10.5 reaches Font_Add uncut. Its
    // return value goes to the script as it is, with no check of the arguments here.
    SetReal(result, Font_Add(GetArgString(args, 0), GetArgFloat(args, 1), GetArgBool(args, 2), GetArgBool(args, 3),
                             GetArgInt32(args, 4), GetArgInt32(args, 5)));
}

// Raises `message` (false) unless argument i names a sprite.
bool SpriteArgExists(RValue* args, int i, const char* message)
{
    if (Sprite_Lookup(GetArgInt32(args, i)) != nullptr) return true;
    // The message goes through "%s" so that a percent sign in it would be printed and not taken as
    // a format.
    RaiseRuntimeError("%s", message);
    return false;
}

void F_FontAddSprite(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    // Set before the check so that the early return still leaves a defined answer. The new font's
    // index replaces it when the sprite exists.
    SetReal(result, -1);
    if (!SpriteArgExists(args, 0, "Trying to create font from non-existing sprite.")) return;
    SetReal(result, Font_AddSprite(GetArgInt32(args, 0), GetArgInt32(args, 1), GetArgBool(args, 2),
                                   GetArgInt32(args, 3)));
}

void F_FontAddSpriteExt(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    SetReal(result, -1);
    if (!SpriteArgExists(args, 0, "Trying to create font from non-existing sprite.")) return;
    // Argument 1 is a string here, where font_add_sprite takes an integer in the same place; the
    // other three arguments are read alike.
    SetReal(result, Font_AddSpriteExt(GetArgInt32(args, 0), GetArgString(args, 1), GetArgBool(args, 2),
                                      GetArgInt32(args, 3)));
}

// The font, then the sprite, must exist.
bool ReplaceAccepted(RValue* args)
{
    // The font is checked first and ends the test, so when both the font and the sprite are
    // missing only the font's message is raised.
    if (!Font_Exists(GetArgInt32(args, 0))) {
        RaiseRuntimeError("Trying to replace non-existing font.");
        return false;
    }
    return SpriteArgExists(args, 1, "Trying to replace font from non-existing sprite.");
}

void F_FontReplaceSprite(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    // The answer is 0 or 1 for failure or success, not an index, because the font keeps the index
    // the script passed in.
    SetReal(result, 0);
    if (!ReplaceAccepted(args)) return;
    // The arguments are those of font_add_sprite moved up by one: 0 is the font to replace, 1 the
    // sprite, and 2 to 4 the rest.
    SetReal(result, Font_ReplaceSprite(GetArgInt32(args, 0), GetArgInt32(args, 1), GetArgInt32(args, 2),
                                       GetArgBool(args, 3), GetArgInt32(args, 4))
                        ? 1
                        : 0);
}

void F_FontReplaceSpriteExt(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    SetReal(result, 0);
    if (!ReplaceAccepted(args)) return;
    // As in the add pair, the string stands where the plain version has an integer, here at
    // argument 2.
    SetReal(result, Font_ReplaceSpriteExt(GetArgInt32(args, 0), GetArgInt32(args, 1), GetArgString(args, 2),
                                          GetArgBool(args, 3), GetArgInt32(args, 4))
                        ? 1
                        : 0);
}

void F_FontDelete(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    SetReal(result, 0);
    // Read once, so the existence test and the deletion work on the same index.
    const int32_t index = GetArgInt32(args, 0);
    if (!Font_Exists(index)) {
        RaiseRuntimeError("Trying to delete non-existing font.");
        return;
    }
    SetReal(result, Font_Delete(index) ? 1 : 0);
}

}  // namespace

// The handlers ignore the argument count passed to them and read fixed positions, so the first
// number after each handler has to cover the highest position it reads. For example, F_FontAdd
// reads arguments 0 to 5 and is registered with 6, and F_FontReplaceSprite reads 0 to 4 and has 5.
// Change both together when adding an argument.
void InitFontInfoFunctions()
{
    RegisterBuiltinFunction("font_exists", F_FontExists, 1, 0);
    RegisterBuiltinFunction("font_get_name", F_FontGetName, 1, 0);
    RegisterBuiltinFunction("font_get_fontname", F_FontGetFontName, 1, 0);
    RegisterBuiltinFunction("font_get_size", F_FontGetSize, 1, 0);
    RegisterBuiltinFunction("font_get_bold", F_FontGetBold, 1, 0);
    RegisterBuiltinFunction("font_get_italic", F_FontGetItalic, 1, 0);
    RegisterBuiltinFunction("font_get_first", F_FontGetFirst, 1, 0);
    RegisterBuiltinFunction("font_get_last", F_FontGetLast, 1, 0);
    RegisterBuiltinFunction("font_add_enable_aa", F_FontAddEnableAA, 1, 0);
    RegisterBuiltinFunction("font_add_get_enable_aa", F_FontAddGetEnableAA, 0, 0);
    RegisterBuiltinFunction("font_add", F_FontAdd, 6, 0);
    RegisterBuiltinFunction("font_add_sprite", F_FontAddSprite, 4, 0);
    RegisterBuiltinFunction("font_add_sprite_ext", F_FontAddSpriteExt, 4, 0);
    RegisterBuiltinFunction("font_replace_sprite", F_FontReplaceSprite, 5, 0);
    RegisterBuiltinFunction("font_replace_sprite_ext", F_FontReplaceSpriteExt, 5, 0);
    RegisterBuiltinFunction("font_delete", F_FontDelete, 1, 0);
}
