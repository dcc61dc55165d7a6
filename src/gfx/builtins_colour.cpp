// The colour built-ins: colour values from red, green and blue or from hue,
// saturation and value, their channels and components, and the blend of two.
// Arguments are read from the last to the first.
#include <iterator>

#include "core/colour.h"
#include "gfx/builtins_graphic.h"
#include "vm/arg_getters.h"

namespace {

// Red 255, green 128, blue 0 gives 255 + 32768 = 33023. Red 300 gives 300, which reads back as red
// 44 and green 1. The sum is unsigned so that negative or huge arguments wrap instead of
// overflowing a signed integer.
void F_MakeColourRGB(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    const int32_t blue = GetArgInt32(args, 2);
    const int32_t green = GetArgInt32(args, 1);
    const int32_t red = GetArgInt32(args, 0);
    // 32-bit arithmetic without clamping: excess runs into the next channel.
    const uint32_t sum = uint32_t(red) + uint32_t(green) * 256u + uint32_t(blue) * 65536u;
    SetReal(result, static_cast<int32_t>(sum));
}

void F_MakeColourHSV(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    const float value = GetArgFloat(args, 2);
    const float saturation = GetArgFloat(args, 1);
    const float hue = GetArgFloat(args, 0);
    SetReal(result, Colour_FromHSV(Colour_MakeHSV(hue, saturation, value)));
}

void F_ColourGetRed(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    SetReal(result, uint32_t(GetArgInt32(args, 0)) & 0xFF);
}

void F_ColourGetGreen(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    // The cast comes before the shift so that a negative argument is shifted as plain bits: -1
    // gives 255. For 33023 the shift leaves 128.
    SetReal(result, (uint32_t(GetArgInt32(args, 0)) >> 8) & 0xFF);
}

void F_ColourGetBlue(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    // The mask drops bits 24 to 31, so a word with alpha works too: 0xFF336699 gives 0x33 = 51.
    SetReal(result, (uint32_t(GetArgInt32(args, 0)) >> 16) & 0xFF);
}

void F_ColourGetHue(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    // A colour word holds no hue, so it is derived anew on each call, as saturation and value are
    // below.
    SetReal(result, Colour_ToHSV(uint32_t(GetArgInt32(args, 0))).hue);
}

void F_ColourGetSaturation(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    SetReal(result, Colour_ToHSV(uint32_t(GetArgInt32(args, 0))).saturation);
}

void F_ColourGetValue(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    SetReal(result, Colour_ToHSV(uint32_t(GetArgInt32(args, 0))).value);
}

void F_MergeColour(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    const float amount = GetArgFloat(args, 2);
    const uint32_t second = uint32_t(GetArgInt32(args, 1));
    const uint32_t first = uint32_t(GetArgInt32(args, 0));
    // The amount is passed on as given, with no clamping to 0 to 1 here.
    SetReal(result, Colour_Merge(first, second, amount));
}

// Both spellings share one function. The functions ignore the argument count they are called with,
// so the last field must cover the highest index they read: 3 for args[2].
const GraphicFunctionRow kColourRows[] = {
    {"make_colour_rgb", F_MakeColourRGB, 3},
    {"make_color_rgb", F_MakeColourRGB, 3},
    {"make_colour_hsv", F_MakeColourHSV, 3},
    {"make_color_hsv", F_MakeColourHSV, 3},
    {"colour_get_red", F_ColourGetRed, 1},
    {"color_get_red", F_ColourGetRed, 1},
    {"colour_get_green", F_ColourGetGreen, 1},
    {"color_get_green", F_ColourGetGreen, 1},
    {"colour_get_blue", F_ColourGetBlue, 1},
    {"color_get_blue", F_ColourGetBlue, 1},
    {"colour_get_hue", F_ColourGetHue, 1},
    {"color_get_hue", F_ColourGetHue, 1},
    {"colour_get_saturation", F_ColourGetSaturation, 1},
    {"color_get_saturation", F_ColourGetSaturation, 1},
    {"colour_get_value", F_ColourGetValue, 1},
    {"color_get_value", F_ColourGetValue, 1},
    {"merge_colour", F_MergeColour, 3},
    {"merge_color", F_MergeColour, 3},
};

}  // namespace

// Hands out a pointer to the static table, not a copy; the count follows the table when rows are
// added.
GraphicFunctionRows ColourFunctionRows() { return {kColourRows, std::size(kColourRows)}; }
