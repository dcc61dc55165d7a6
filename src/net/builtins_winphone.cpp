// The Windows Phone live-tile names: there are no live tiles here, so each
// only says so on the debug console (or prints its usage line when called
// wrongly) and answers with its default.
#include <array>
#include <iterator>
#include <utility>

#include "core/console.h"
#include "net/platform_families.h"
#include "vm/arg_getters.h"
#include "vm/runtime_error.h"

namespace {

constexpr const char* kNotSupported = "Windows Phone functionality not supported on this platform\n";

// The one-text names, each with its own usage line.
struct TileTextName {
    const char* name;
    const char* usage;
};

constexpr TileTextName kTextNames[] = {
    {"winphone_tile_title", "incorrect arguments to winphone_tile_title( title )\n"},
    {"winphone_tile_back_title", "incorrect arguments to winphone_tile_back_title( title )\n"},
    {"winphone_tile_back_content", "incorrect arguments to winphone_tile_back_content( content )\n"},
    {"winphone_tile_back_content_wide", "incorrect arguments to winphone_tile_back_content_wide( content )\n"},
    {"winphone_tile_front_image", "incorrect arguments to winphone_tile_front_image( filename )\n"},
    {"winphone_tile_front_image_small", "incorrect arguments to winphone_tile_front_image_small( filename )\n"},
    {"winphone_tile_front_image_wide", "incorrect arguments to winphone_tile_front_image_wide( filename )\n"},
    {"winphone_tile_back_image", "incorrect arguments to winphone_tile_back_image( filename )\n"},
    {"winphone_tile_back_image_wide", "incorrect arguments to winphone_tile_back_image_wide( filename )\n"},
    {"winphone_tile_icon_image", "incorrect arguments to winphone_tile_icon_image( filename )\n"},
    {"winphone_tile_small_icon_image", "incorrect arguments to winphone_tile_small_icon_image( filename )\n"},
    {"winphone_tile_small_background_image",
     "incorrect arguments to winphone_tile_small_background_image( filename )\n"},
};

// Each text name has its own handler (the registry passes no row), made from
// its index in the table.
template <size_t I>
void F_TileText(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, 0.0);
    if (argc == 1 && args[0].Kind() == VALUE_STRING) DebugConsole->Output("%s", kNotSupported);
    else DebugConsole->Output("%s", kTextNames[I].usage);
}

void F_TileNotSupported(RValue&, CInstance*, CInstance*, int32_t, RValue*)
{
    DebugConsole->Output("%s", kNotSupported);
}

void F_TileWideContent(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    SetReal(result, 0.0);
    DebugConsole->Output("%s", kNotSupported);
}

void F_TileCycleImages(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, 0.0);
    if (argc < 1 || argc > 9 || args[0].Kind() != VALUE_STRING) {
        DebugConsole->Output("%s",
                             "incorrect arguments to winphone_tile_cycle_images( filename1, filename2, ... up to "
                             "filename9 )\n");
        RaiseRuntimeError("Illegal argument count");
        return;
    }
    for (int32_t i = 0; i < argc; ++i)
        if (args[i].Kind() == VALUE_STRING) (void)GetArgString(args, i);
    DebugConsole->Output("%s", kNotSupported);
}

template <size_t... I>
constexpr auto MakeTextRows(std::index_sequence<I...>)
{
    return std::array<PlatformBuiltinRow, sizeof...(I)>{PlatformBuiltinRow{kTextNames[I].name, F_TileText<I>, 1}...};
}

constexpr auto kTextRows = MakeTextRows(std::make_index_sequence<std::size(kTextNames)>{});

constexpr PlatformBuiltinRow kOtherRows[] = {
    {"winphone_tile_count", F_TileNotSupported, 1},
    {"winphone_tile_background_color", F_TileNotSupported, 1},
    {"winphone_tile_background_colour", F_TileNotSupported, 1},
    {"winphone_tile_wide_content", F_TileWideContent, 2},
    {"winphone_tile_cycle_images", F_TileCycleImages, -1},
};

}  // namespace

void RegisterWinPhoneBuiltins()
{
    RegisterPlatformRows(kTextRows.data(), kTextRows.size());
    RegisterPlatformRows(kOtherRows);
}
