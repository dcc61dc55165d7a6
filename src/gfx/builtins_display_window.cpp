// The display and window built-ins: display size, depth and frequency, mode
// changes (each followed by a display reset whatever the outcome), frame
// timing options, the cursor on the screen and in the window, and the game
// window's caption, colour, cursor, full screen, place, size and limits.
// Setters of window options other platforms have are accepted and ignored;
// their getters answer 0.
#include <cstdint>
#include <iterator>
#include <vector>

#include "core/timing.h"
#include "game/main_loop.h"
#include "gfx/builtins_graphic.h"
#include "gfx/display.h"
#include "gfx/game_window.h"
#include "gfx/mouse_mapping.h"
#include "input/input_event_passes.h"
#include "vm/arg_getters.h"
#include "vm/array_values.h"
#include "vm/string_values.h"

namespace {

// Width and height are read from the shared g_Display at the moment of the call, so a script that
// calls again after a mode change sees whatever g_Display holds by then.
void F_DisplayGetWidth(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    SetReal(result, g_Display.displayWidth);
}

void F_DisplayGetHeight(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    SetReal(result, g_Display.displayHeight);
}

void F_DisplayGetColordepth(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    // Depth and frequency are asked of the Graphics layer on each call instead of being read from
    // g_Display, so this handler holds no copy that would have to be kept in step.
    SetReal(result, Graphics::GetDisplayBitsPerPixel());
}

void F_DisplayGetFrequency(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    SetReal(result, Graphics::GetDisplayFrequency());
}

// Desktop platforms have no orientation.
void F_Zero(RValue& result, CInstance*, CInstance*, int32_t, RValue*) { SetReal(result, 0.0); }

// A mode change answers whether the system took it; the surfaces and the
// swap chain are rebuilt either way, as the request may have half-applied.
void ModeChanged(RValue& result, bool changed)
{
    // The answer is stored before the reset and the reset does not look at it: a refused request
    // answers 0 and still resets the display.
    SetReal(result, changed ? 1.0 : 0.0);
    Graphics_ResetDisplay();
}

// The script passes width, then height, but height is fetched first. Two getters written inside
// one call could run in either order, because C++ leaves the evaluation order of function
// arguments unspecified; the named locals fix it.
void F_DisplaySetSize(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    // The 0 is in place before any argument is read, so the result already holds a number if a
    // getter does not come back. ModeChanged overwrites it with the outcome.
    SetReal(result, 0.0);
    const int32_t height = GetArgInt32(args, 1);
    const int32_t width = GetArgInt32(args, 0);
    ModeChanged(result, Graphics::SetDisplaySize(width, height));
}

void F_DisplaySetColordepth(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    SetReal(result, 0.0);
    // The inner call is evaluated before ModeChanged is entered, so the mode request comes first
    // and the display reset after it.
    ModeChanged(result, Graphics::SetDisplayColourDepth(GetArgInt32(args, 0)));
}

void F_DisplaySetFrequency(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    SetReal(result, 0.0);
    ModeChanged(result, Graphics::SetDisplayFrequency(GetArgInt32(args, 0)));
}

// The four numbers of a display mode, shared by the handlers that set and test one. The fields
// stand in the order of the script's arguments: width 0, height 1, frequency 2, bits 3.
struct ModeArgs {
    int32_t width, height, frequency, bits;
};
// Fills the fields from argument 3 down to argument 0, one statement each so that the order is
// fixed. For display_set_all(1920, 1080, 60, 32) it gives bits 32, frequency 60, height 1080 and
// width 1920.
ModeArgs ReadModeArgs(RValue* args)
{
    ModeArgs m{};
    m.bits = GetArgInt32(args, 3);
    m.frequency = GetArgInt32(args, 2);
    m.height = GetArgInt32(args, 1);
    m.width = GetArgInt32(args, 0);
    return m;
}

void F_DisplaySetAll(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    SetReal(result, 0.0);
    const ModeArgs m = ReadModeArgs(args);
    // All four fields are int32_t, so swapping two of them in this call would still compile; the
    // order has to be width, height, frequency, bits.
    ModeChanged(result, Graphics::SetDisplayMode(m.width, m.height, m.frequency, m.bits));
}

// Takes the same four arguments as display_set_all but only asks. The answer does not go through
// ModeChanged, so no display reset follows and a script can try several modes in a row.
void F_DisplayTestAll(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    SetReal(result, 0.0);
    const ModeArgs m = ReadModeArgs(args);
    SetReal(result, Graphics::TestDisplayMode(m.width, m.height, m.frequency, m.bits) ? 1.0 : 0.0);
}

// The level is kept only when the device supports that sample count; the
// next frame re-creates the swap chain with it.
void F_DisplayReset(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, 0.0);
    // Only the low 8 bits of the level are kept: 4 stays 4, 256 becomes 0, 260 becomes 4 and -1
    // becomes 255.
    const int32_t level = GetArgInt32(args, 0) & 0xFF;
    // argc is tested before argument 1 is touched. When the script gives only a level, the current
    // VsyncEnabled is handed back to SetVsync, so the call asks for no change of vsync.
    const bool vsync = argc > 1 ? GetArgBool(args, 1) : VsyncEnabled;
    Graphics::SetMultisample(level);
    Graphics::SetVsync(vsync);
    // The countdown is armed once both settings have been passed on. Unlike the mode setters, this
    // handler does not call Graphics_ResetDisplay itself.
    WindowSizeCountdown = 1;
}

void F_DisplayMouseGetX(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    // This is the pointer's place on the screen; window_mouse_get_x goes through Window_GetMouseX
    // instead.
    SetReal(result, Graphics::GetMouseScreenX());
}

void F_DisplayMouseGetY(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    SetReal(result, Graphics::GetMouseScreenY());
}

void F_DisplayMouseSet(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    SetReal(result, 0.0);
    // y goes into a local so that it is read before x; with both getters in the call below, the
    // order would be up to the compiler.
    const int32_t y = GetArgInt32(args, 1);
    Graphics::SetMousePosition(GetArgInt32(args, 0), y);
}

void F_DisplaySetSleepMargin(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    SetReal(result, 0.0);
    // The number is kept in the shared SleepMargin, and display_get_sleep_margin reads that same
    // variable, so a value written to it from elsewhere shows up there too.
    SleepMargin = GetArgInt32(args, 0);
}

void F_DisplayGetSleepMargin(RValue& result, CInstance*, CInstance*, int32_t, RValue*) { SetReal(result, SleepMargin); }

// 0: the frame sleeps out its time; 1: the vertical blank paces it.
void F_DisplaySetTimingMethod(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    SetReal(result, 0.0);
    const int32_t method = GetArgInt32(args, 0);
    // The flag runs opposite to the script's number: method 0 stores 1 and method 1 stores 0. Any
    // other number, such as 2, matches neither test and leaves the current method in place.
    if (method == 0) SleepTimingFlag = 1;
    if (method == 1) SleepTimingFlag = 0;
}

void F_DisplayGetTimingMethod(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    // Undoes the reversal made by the setter: a non-zero flag answers 0 and a zero flag answers 1,
    // so a method that was set reads back as the same number.
    SetReal(result, SleepTimingFlag ? 0.0 : 1.0);
}

// Accepted and ignored: nothing is read.
void F_Ignored(RValue& result, CInstance*, CInstance*, int32_t, RValue*) { SetReal(result, 0.0); }

void F_WindowSetCaption(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    SetReal(result, 0.0);
    const char* text = GetArgString(args, 0);
    // A null text is replaced by an empty string, so Window_SetCaption is never given null from
    // here.
    Window_SetCaption(text ? text : "", false);
}

void F_WindowGetCaption(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    const char* caption = Window_GetCaption();
    // There is no preset number in this handler: the result is written once, as a string. A null
    // caption becomes an empty string, so the script does not have to deal with a second kind of
    // answer.
    CreateStringValue(&result, caption ? caption : "");
}

void F_WindowSetColour(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    SetReal(result, 0.0);
    // The colour is read as an unsigned 32-bit number and is not masked here, so bits above the
    // lower three bytes are passed along as the script gave them.
    Window_SetColour(GetArgUInt32(args, 0));
}

void F_WindowGetColour(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    SetReal(result, Window_GetColour());
}

void F_WindowSetCursor(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    SetReal(result, 0.0);
    Window_SetCursor(GetArgInt32(args, 0));
}

void F_WindowGetCursor(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    SetReal(result, Window_GetCursor());
}

void F_WindowSetFullscreen(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    SetReal(result, 0.0);
    // Switching to or from full screen is left wholly to Window_SetFullscreen; no ModeChanged step
    // follows here, and the script always gets 0 rather than an outcome.
    Window_SetFullscreen(GetArgBool(args, 0));
}

void F_WindowGetFullscreen(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    SetReal(result, Window_GetFullscreen() ? 1.0 : 0.0);
}

void F_WindowSetPosition(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    SetReal(result, 0.0);
    const int32_t y = GetArgInt32(args, 1);
    Window_SetPosition(GetArgInt32(args, 0), y);
}

void F_WindowSetSize(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    SetReal(result, 0.0);
    const int32_t height = GetArgInt32(args, 1);
    Window_SetSize(GetArgInt32(args, 0), height);
}

void F_WindowSetRectangle(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    SetReal(result, 0.0);
    // The arguments are x, y, width and height, fetched from height back to x. The fetch of x can
    // stay inside the call because by then it is the only getter left to run.
    const int32_t height = GetArgInt32(args, 3);
    const int32_t width = GetArgInt32(args, 2);
    const int32_t y = GetArgInt32(args, 1);
    Window_SetRectangle(GetArgInt32(args, 0), y, width, height);
}

void F_WindowCenter(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    SetReal(result, 0.0);
    Window_Center();
}

// One handler body for the four size limits. The setter is a template argument, so each table row
// gets a function of its own with the common handler signature. A new limit needs a setter that
// takes one int32_t and returns nothing, plus a row.
template <void (*Set)(int32_t)>
void F_WindowSetLimit(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    SetReal(result, 0.0);
    Set(GetArgInt32(args, 0));
}

// The reading counterpart of F_WindowSetLimit, used for the window's position, client size and
// mouse place. The getter must take nothing and return int32_t, a range that a double holds
// exactly.
template <int32_t (*Get)()>
void F_WindowGetInt(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    SetReal(result, Get());
}

// Answers one flat array of numbers, not one array per rectangle, so a script has to step through
// it by the size of a rectangle record. The corners are read as reals, from argument 3 down to 0,
// and passed on as x1, y1, x2, y2.
void F_WindowGetVisibleRects(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    const double y2 = GetArgReal(args, 3);
    const double x2 = GetArgReal(args, 2);
    const double y1 = GetArgReal(args, 1);
    const double x1 = GetArgReal(args, 0);
    const std::vector<VisibleRect> rects = Window_GetVisibleRects(x1, y1, x2, y2);
    std::vector<double> reals;
    // Sets aside room for 8 numbers per rectangle, so 3 rectangles reserve 24. This is only
    // capacity: the length of the answer comes from what the loop below inserts.
    reals.reserve(rects.size() * 8);
    for (const VisibleRect& r : rects) reals.insert(reals.end(), r.begin(), r.end());
    // The length counts numbers, not rectangles. With no visible rectangle it is 0 and the script
    // gets an empty array; the data pointer may then be null.
    NewArrayValue(&result, static_cast<int32_t>(reals.size()), reals.data());
}

void F_WindowMouseSet(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    SetReal(result, 0.0);
    const int32_t y = GetArgInt32(args, 1);
    Window_SetMousePos(GetArgInt32(args, 0), y);
}

void F_WindowViewMouseGetX(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    SetReal(result, Mouse_WindowToViewX(GetArgInt32(args, 0)));
}

void F_WindowViewMouseGetY(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    SetReal(result, Mouse_WindowToViewY(GetArgInt32(args, 0)));
}

void F_WindowViewsMouseGetX(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    // This handler takes no argument, unlike window_view_mouse_get_x, and asks for the room
    // position of device 0.
    SetReal(result, Mouse_DeviceRoomX(0));
}

void F_WindowViewsMouseGetY(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    SetReal(result, Mouse_DeviceRoomY(0));
}

void F_WindowGetVisible(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    // The flag is only read here. window_set_visible is bound to F_Ignored in the table below, so
    // a script cannot change this answer through that built-in.
    SetReal(result, WindowVisibleFlag ? 1.0 : 0.0);
}

// Each row holds the script name, the handler and the argument count it is registered with. The
// colour and color spellings share a handler, so the two cannot drift apart. F_Ignored stands
// behind setters such as window_set_stayontop and F_Zero behind their getters; giving one of these
// a real effect means changing both of its rows.
const GraphicFunctionRow kDisplayWindowRows[] = {
    {"display_get_width", F_DisplayGetWidth, 0},
    {"display_get_height", F_DisplayGetHeight, 0},
    {"display_get_colordepth", F_DisplayGetColordepth, 0},
    {"display_get_frequency", F_DisplayGetFrequency, 0},
    {"display_get_orientation", F_Zero, 0},
    {"display_set_size", F_DisplaySetSize, 2},
    {"display_set_colordepth", F_DisplaySetColordepth, 1},
    {"display_set_frequency", F_DisplaySetFrequency, 1},
    {"display_set_all", F_DisplaySetAll, 4},
    {"display_test_all", F_DisplayTestAll, 4},
    {"display_reset", F_DisplayReset, 1},
    {"display_mouse_get_x", F_DisplayMouseGetX, 0},
    {"display_mouse_get_y", F_DisplayMouseGetY, 0},
    {"display_mouse_set", F_DisplayMouseSet, 2},
    {"display_set_sleep_margin", F_DisplaySetSleepMargin, 1},
    {"display_get_sleep_margin", F_DisplayGetSleepMargin, 0},
    {"display_set_timing_method", F_DisplaySetTimingMethod, 1},
    {"display_get_timing_method", F_DisplayGetTimingMethod, 0},
    {"display_set_ui_visibility", F_Ignored, 1},
    {"display_set_windows_alternate_sync", F_Ignored, 1},
    {"window_set_caption", F_WindowSetCaption, 1},
    {"window_get_caption", F_WindowGetCaption, 0},
    {"window_set_colour", F_WindowSetColour, 1},
    {"window_set_color", F_WindowSetColour, 1},
    {"window_get_colour", F_WindowGetColour, 0},
    {"window_get_color", F_WindowGetColour, 0},
    {"window_set_cursor", F_WindowSetCursor, 1},
    {"window_get_cursor", F_WindowGetCursor, 0},
    {"window_set_fullscreen", F_WindowSetFullscreen, 1},
    {"window_get_fullscreen", F_WindowGetFullscreen, 0},
    {"window_set_position", F_WindowSetPosition, 2},
    {"window_set_size", F_WindowSetSize, 2},
    {"window_set_rectangle", F_WindowSetRectangle, 4},
    {"window_center", F_WindowCenter, 0},
    {"window_default", F_Ignored, 0},
    {"window_set_min_width", F_WindowSetLimit<Window_SetMinWidth>, 1},
    {"window_set_max_width", F_WindowSetLimit<Window_SetMaxWidth>, 1},
    {"window_set_min_height", F_WindowSetLimit<Window_SetMinHeight>, 1},
    {"window_set_max_height", F_WindowSetLimit<Window_SetMaxHeight>, 1},
    {"window_get_x", F_WindowGetInt<Window_GetX>, 0},
    {"window_get_y", F_WindowGetInt<Window_GetY>, 0},
    {"window_get_width", F_WindowGetInt<Window_GetClientWidth>, 0},
    {"window_get_height", F_WindowGetInt<Window_GetClientHeight>, 0},
    {"window_get_visible_rects", F_WindowGetVisibleRects, 4},
    {"window_mouse_get_x", F_WindowGetInt<Window_GetMouseX>, 0},
    {"window_mouse_get_y", F_WindowGetInt<Window_GetMouseY>, 0},
    {"window_mouse_set", F_WindowMouseSet, 2},
    {"window_view_mouse_get_x", F_WindowViewMouseGetX, 1},
    {"window_view_mouse_get_y", F_WindowViewMouseGetY, 1},
    {"window_views_mouse_get_x", F_WindowViewsMouseGetX, 0},
    {"window_views_mouse_get_y", F_WindowViewsMouseGetY, 0},
    {"window_set_visible", F_Ignored, 1},
    {"window_set_showborder", F_Ignored, 1},
    {"window_set_showicons", F_Ignored, 1},
    {"window_set_stayontop", F_Ignored, 1},
    {"window_set_sizeable", F_Ignored, 1},
    {"window_get_showborder", F_Zero, 0},
    {"window_get_showicons", F_Zero, 0},
    {"window_get_stayontop", F_Zero, 0},
    {"window_get_sizeable", F_Zero, 0},
    {"window_get_visible", F_WindowGetVisible, 0},
    {"window_view_mouse_set", F_Ignored, 3},
    {"window_views_mouse_set", F_Ignored, 2},
};

}  // namespace

// std::size takes the count from the array itself, so adding or removing a row needs no change
// here.
GraphicFunctionRows DisplayWindowFunctionRows() { return {kDisplayWindowRows, std::size(kDisplayWindowRows)}; }
