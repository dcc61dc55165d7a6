// Registration of the miscellaneous group, and its two smallest families:
// the window handles and the clipboard.
//
// The registration is one ordered table (the date names are registered by
// their own file at their place); a row's group decides once, at
// registration, whether it exists in this game.
#include "game/builtins_misc.h"

#include <string>

#include "core/header_flags.h"
#include "game/builtins_alarm_speed.h"
#include "game/builtins_date.h"
#include "game/builtins_debug.h"
#include "game/builtins_event.h"
#include "game/builtins_extension_options.h"
#include "game/builtins_external.h"
#include "game/builtins_gif.h"
#include "game/builtins_gc.h"
#include "game/builtins_variable.h"
#include "game/header_flags.h"
#include "game/main_window.h"
#include "gfx/gpu_device.h"
#include "platform/clipboard.h"
#include "vm/arg_getters.h"
#include "vm/string_values.h"
#include "vm/unhandled_exception.h"

namespace {

// ---- window handles ------------------------------------------------------------------

void SetPointer(RValue& result, void* pointer)
{
    // The old value is released before its fields are overwritten, or a string or object it held
    // would lose its last pointer without being freed.
    ReleaseValue(&result);
    result.ptr = pointer;
    result.flags = 0;
    result.kind = VALUE_PTR;
}

// Null while there is no window; the device reads as null until the graphics
// device exists.
void F_WindowHandle(RValue& result, CInstance*, CInstance*, int32_t, RValue*) { SetPointer(result, MainWindow_Handle()); }
// The drawing device (null without one).
void F_WindowDevice(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    SetPointer(result, Graphics::Device());
}

// ---- clipboard -------------------------------------------------------------------------

void F_ClipboardHasText(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    SetReal(result, Clipboard_HasText() ? 1.0 : 0.0);
}

void F_ClipboardGetText(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    // The local string keeps the characters alive while the script value is made from them. An
    // embedded zero character ends the text there, since only the pointer is passed.
    const std::string text = Clipboard_GetText();
    CreateStringValue(&result, text.c_str());
}

void F_ClipboardSetText(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 1)) return;
    // A string value without a text yields nothing: the clipboard is left as is.
    if (args[0].Kind() == VALUE_STRING && (args[0].str == nullptr || args[0].str->text == nullptr)) {
        // This path answers 0, while a text that is set leaves the result untouched.
        SetReal(result, 0.0);
        return;
    }
    Clipboard_SetText(GetArgString(args, 0));
}

// ---- registration ---------------------------------------------------------------------

enum class Group : uint8_t {
    Always,
    NotSteam,  // not in Steam mode
    Version2,  // only with the version-2 header flag
};

// One row of the registration tables. The group is used only while registering; the registry
// itself gets the name, the handler and the argument count.
struct MiscBuiltin {
    const char* name;
    BuiltinFunctionHandler handler;
    int32_t argumentCount;
    Group group;
};

// The rows registered ahead of the date names. Some handlers serve two names:
// variable_instance_get and variable_struct_get both lead to F_VariableGet, so a change there
// reaches instances and structs alike. In Steam mode the external_ rows drop out, and without the
// version-2 flag the gif_ and gc_ rows do.
constexpr MiscBuiltin kBeforeDates[] = {
    {"event_inherited", F_EventInherited, 0, Group::Always},
    {"event_perform", F_EventPerform, 2, Group::Always},
    {"event_perform_async", F_EventPerformAsync, 2, Group::Always},
    {"event_user", F_EventUser, 1, Group::Always},
    {"event_perform_object", F_EventPerformObject, 3, Group::Always},
    {"external_define", F_ExternalDefine, -1, Group::NotSteam},
    {"external_call", F_ExternalCall, -1, Group::NotSteam},
    {"external_free", F_ExternalFree, 1, Group::NotSteam},
    {"window_handle", F_WindowHandle, 0, Group::Always},
    {"window_device", F_WindowDevice, 0, Group::Always},
    {"show_debug_message", F_ShowDebugMessage, 1, Group::Always},
    {"show_debug_overlay", F_ShowDebugOverlay, 1, Group::Always},
    {"debug_event", F_DebugEvent, 1, Group::Always},
    {"debug_get_callstack", F_DebugGetCallstack, 0, Group::Always},
    {"gif_add_surface", F_GifAddSurface, 3, Group::Version2},
    {"gif_save", F_GifSave, 2, Group::Version2},
    {"gif_save_buffer", F_GifSaveBuffer, 1, Group::Version2},
    {"gif_open", F_GifOpen, -1, Group::Version2},
    {"alarm_set", F_AlarmSet, 2, Group::Always},
    {"alarm_get", F_AlarmGet, 1, Group::Always},
    {"variable_global_exists", F_VariableGlobalExists, 1, Group::Always},
    {"variable_global_get", F_VariableGlobalGet, 1, Group::Always},
    {"variable_global_set", F_VariableGlobalSet, 2, Group::Always},
    {"variable_instance_exists", F_VariableExists, 2, Group::Always},
    {"variable_instance_get", F_VariableGet, 2, Group::Always},
    {"variable_instance_set", F_VariableSet, 3, Group::Always},
    {"variable_instance_get_names", F_VariableGetNames, 1, Group::Always},
    {"variable_instance_names_count", F_VariableNamesCount, 1, Group::Always},
    {"variable_struct_exists", F_VariableExists, 2, Group::Always},
    {"variable_struct_get", F_VariableGet, 2, Group::Always},
    {"variable_struct_set", F_VariableSet, 3, Group::Always},
    {"variable_struct_set_pre", F_VariableStructSetPre, 3, Group::Always},
    {"variable_struct_set_post", F_VariableStructSetPost, 3, Group::Always},
    {"variable_struct_get_names", F_VariableGetNames, 1, Group::Always},
    {"variable_struct_names_count", F_VariableNamesCount, 1, Group::Always},
    {"variable_struct_remove", F_VariableStructRemove, 2, Group::Always},
    {"gc_collect", F_GCCollect, 0, Group::Version2},
    {"gc_enable", F_GCEnable, 1, Group::Version2},
    {"gc_is_enabled", F_GCIsEnabled, 0, Group::Version2},
    {"gc_get_stats", F_GCGetStats, 0, Group::Version2},
    {"gc_target_frame_time", F_GCTargetFrameTime, 1, Group::Version2},
    {"gc_get_target_frame_time", F_GCGetTargetFrameTime, 1, Group::Version2},  // reads no argument
    {"clipboard_has_text", F_ClipboardHasText, 0, Group::Always},
    {"clipboard_set_text", F_ClipboardSetText, 1, Group::Always},
    {"clipboard_get_text", F_ClipboardGetText, 0, Group::Always},
};

// Kept apart from the first table only because the date names have to come between the two.
constexpr MiscBuiltin kAfterDates[] = {
    {"game_set_speed", F_GameSetSpeed, 2, Group::Always},
    {"game_get_speed", F_GameGetSpeed, 2, Group::Always},
    {"extension_get_string", F_ExtensionGetString, 2, Group::Always},
};

// Decides from the two header flags whether a row is registered. With Steam mode on, for example,
// NotSteam gives false and external_call is left out.
bool GroupPresent(Group group)
{
    switch (group) {
    case Group::NotSteam: return !SteamFlag;
    case Group::Version2: return GameVersion2Flag;
    // Leaves the switch for the shared true below. A group added without a case of its own would
    // end there too, and its rows would exist in every game.
    case Group::Always: break;
    }
    return true;
}

// Taking the array by reference lets the compiler work out N, so tables of different lengths need
// no separate count.
template <size_t N>
void RegisterRows(const MiscBuiltin (&rows)[N])
{
    // A row whose group is absent is not registered at all, so its name is never handed to the
    // registry, instead of failing when called.
    for (const MiscBuiltin& b : rows)
        if (GroupPresent(b.group)) RegisterBuiltinFunction(b.name, b.handler, b.argumentCount, 0);
}

}  // namespace

// The flags are read during these calls and not again, so they must already hold the game's
// values. Changing one later neither adds nor removes a name.
void InitMiscFunctions()
{
    RegisterRows(kBeforeDates);
    // Runs between the two tables so that the date names keep their place in the registration
    // order.
    InitDateFunctions();
    RegisterRows(kAfterDates);
}
