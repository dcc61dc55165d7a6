// The font query built-ins with their answers for a missing font, and the
// anti-aliasing switch for fonts added later.
#include "sprite/builtins_sprite_info.h"

#include "sprite/font.h"
#include "sprite/font_table.h"
#include "vm/arg_getters.h"
#include "vm/builtin_registry.h"
#include "vm/string_values.h"

namespace {

void SetReal(RValue& result, double value)
{
    result.kind = VALUE_REAL;
    result.flags = 0;
    result.real = value;
}

const CFontKV* FontArg(RValue* args) { return Font_Data(GetArgInt32(args, 0)); }

void F_FontExists(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    SetReal(result, Font_Exists(GetArgInt32(args, 0)) ? 1 : 0);
}

void F_FontGetName(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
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
    SetReal(result, font != nullptr ? font->GetFirst() : -1);
}

void F_FontGetLast(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    const CFontKV* font = FontArg(args);
    SetReal(result, font != nullptr ? font->GetLast() : -1);
}

void F_FontAddEnableAA(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    g_FontAddAntialias = GetArgBool(args, 0);
}

void F_FontAddGetEnableAA(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    SetReal(result, g_FontAddAntialias ? 1 : 0);
}

}  // namespace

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
}
