// The interaction family's own handlers and its registration order (function
// indices follow it, so the order is fixed).
#include "input/builtins_interaction.h"

#include <iterator>

#include "core/console.h"
#include "core/header_flags.h"
#include "core/value.h"
#include "game/builtins_misc.h"
#include "game/entry.h"
#include "game/startup.h"
#include "gfx/game_window.h"
#include "input/builtins_dialog.h"
#include "input/builtins_gesture.h"
#include "input/builtins_highscore.h"
#include "input/io_state.h"
#include "platform/window_keys.h"
#include "vm/arg_getters.h"
#include "vm/builtin_registry.h"
#include "vm/runtime_error.h"

SplashSettings g_SplashSettings;

namespace {

bool s_mouseDoubleClick = true;  // stored only: nothing reads it on this platform

// 0: no key held; 1: any key; 2..255: that key; anything else: 0.
double KeyQuery(int32_t key, const uint8_t* table, bool (*one)(int32_t))
{
    if (key == 0 || key == 1) {
        bool any = false;
        for (int32_t k = 0; k < kKeyCount && !any; ++k) any = table[k] != 0;
        return (key == 1) == any ? 1 : 0;
    }
    if (key < 2 || key >= kKeyCount) return 0;
    return one(key) ? 1 : 0;
}

int32_t MouseQuery(int32_t button, int32_t device, bool (*one)(int32_t, int32_t))
{
    if (button == 0 || button == -1) {
        bool any = false;
        for (int32_t b = 1; b <= kMouseButtonCount && !any; ++b) any = one(b, device);
        return (button == -1) == any ? 1 : 0;
    }
    if (button < 1 || button > kMouseButtonCount) return 0;
    return one(button, device) ? 1 : 0;
}

void F_KeyboardCheck(RValue& r, CInstance*, CInstance*, int32_t, RValue* a) { SetReal(r, KeyQuery(GetArgInt32(a, 0), g_KeyHeld, IO_IsKeyHeld)); }
void F_KeyboardCheckPressed(RValue& r, CInstance*, CInstance*, int32_t, RValue* a) { SetReal(r, KeyQuery(GetArgInt32(a, 0), g_KeyPressed, IO_IsKeyPressed)); }
void F_KeyboardCheckReleased(RValue& r, CInstance*, CInstance*, int32_t, RValue* a) { SetReal(r, KeyQuery(GetArgInt32(a, 0), g_KeyReleased, IO_IsKeyReleased)); }
void F_KeyboardCheckDirect(RValue& r, CInstance*, CInstance*, int32_t, RValue* a) { SetReal(r, Window_IsKeyDownNow(GetArgInt32(a, 0)) ? 1 : 0); }
void F_KeyboardGetNumlock(RValue& r, CInstance*, CInstance*, int32_t, RValue*) { SetReal(r, Window_NumLockOn() ? 1 : 0); }

void F_KeyboardSetNumlock(RValue&, CInstance*, CInstance*, int32_t, RValue* a)
{
    constexpr int32_t kVkNumLock = 144;
    if (GetArgBool(a, 0) == Window_NumLockOn()) return;
    Window_InjectKey(kVkNumLock, true);
    Window_InjectKey(kVkNumLock, false);
}

void F_KeyboardKeyPress(RValue&, CInstance*, CInstance*, int32_t, RValue* a) { Window_InjectKey(GetArgInt32(a, 0), true); }
void F_KeyboardKeyRelease(RValue&, CInstance*, CInstance*, int32_t, RValue* a) { Window_InjectKey(GetArgInt32(a, 0), false); }
void F_KeyboardSetMap(RValue&, CInstance*, CInstance*, int32_t, RValue* a) { IO_SetKeyMap(GetArgInt32(a, 0), GetArgInt32(a, 1)); }
void F_KeyboardGetMap(RValue& r, CInstance*, CInstance*, int32_t, RValue* a) { SetReal(r, IO_GetKeyMap(GetArgInt32(a, 0))); }
void F_KeyboardUnsetMap(RValue&, CInstance*, CInstance*, int32_t, RValue*) { IO_ResetKeyMap(); }

void F_KeyboardClear(RValue&, CInstance*, CInstance*, int32_t, RValue* a)
{
    const int32_t key = GetArgInt32(a, 0);
    ProcessMessages();
    IO_ClearKey(key);
}

void F_MouseCheck(RValue& r, CInstance*, CInstance*, int32_t, RValue* a) { SetReal(r, Mouse_CheckButton(GetArgInt32(a, 0), 0)); }
void F_MouseCheckPressed(RValue& r, CInstance*, CInstance*, int32_t, RValue* a) { SetReal(r, Mouse_CheckButtonPressed(GetArgInt32(a, 0), 0)); }
void F_MouseCheckReleased(RValue& r, CInstance*, CInstance*, int32_t, RValue* a) { SetReal(r, Mouse_CheckButtonReleased(GetArgInt32(a, 0), 0)); }
void F_MouseWheelUp(RValue& r, CInstance*, CInstance*, int32_t, RValue*) { SetReal(r, IO_GetMouseWheelUp(0) ? 1 : 0); }
void F_MouseWheelDown(RValue& r, CInstance*, CInstance*, int32_t, RValue*) { SetReal(r, IO_GetMouseWheelDown(0) ? 1 : 0); }

void F_MouseClear(RValue&, CInstance*, CInstance*, int32_t, RValue* a)
{
    const int32_t button = GetArgInt32(a, 0);
    ProcessMessages();
    if (button == -1) {
        for (int32_t b = 1; b <= kMouseButtonCount; ++b) IO_ClearMouseButton(b, 0);
    } else {
        IO_ClearMouseButton(button, 0);
    }
}

void F_IoClear(RValue&, CInstance*, CInstance*, int32_t, RValue*)
{
    ProcessMessages();
    IO_Clear();
}

void F_MouseDbClickEnable(RValue&, CInstance*, CInstance*, int32_t argc, RValue* a)
{
    if (argc > 0) s_mouseDoubleClick = GetArgBool(a, 0);
}

void F_InteractionNothing(RValue&, CInstance*, CInstance*, int32_t, RValue*) { }

void F_ShowInfo(RValue&, CInstance*, CInstance*, int32_t, RValue*)
{
    DebugConsole->Output("show_info(str) not supported\n");
    IO_Clear();
}

void F_LoadInfo(RValue& r, CInstance*, CInstance*, int32_t, RValue*)
{
    DebugConsole->Output("load_info(str) not supported\n");
    SetReal(r, 0);
}

void Shown(bool ok, const char* failure)
{
    if (!ok) RaiseRuntimeError("%s", failure);
    IO_Clear();
}

constexpr char kImageMissing[] = "Image file not found.";
constexpr char kTextMissing[] = "Text file not found.";
constexpr char kVideoMissing[] = "Video file not found (or name too long).";

void F_ShowImage(RValue&, CInstance*, CInstance*, int32_t, RValue* a)
{
    (void)GetArgString(a, 0);
    g_SplashSettings.fullscreen = GetArgBool(a, 1);
    (void)GetArgInt32(a, 2);
    Shown(Splash_ShowImage(), kImageMissing);
}

void F_ShowText(RValue&, CInstance*, CInstance*, int32_t, RValue* a)
{
    (void)GetArgString(a, 0);
    g_SplashSettings.fullscreen = GetArgBool(a, 1);
    g_SplashSettings.colour = GetArgInt32(a, 2);
    (void)GetArgInt32(a, 3);
    Shown(Splash_ShowText(), kTextMissing);
}

void F_ShowVideo(RValue&, CInstance*, CInstance*, int32_t, RValue* a)
{
    (void)GetArgString(a, 0);
    g_SplashSettings.fullscreen = GetArgBool(a, 1);
    (void)GetArgBool(a, 2);
    Shown(Splash_ShowVideo(), kVideoMissing);
}

void F_SplashShowImage(RValue&, CInstance*, CInstance*, int32_t, RValue* a)
{
    (void)GetArgString(a, 0);
    (void)GetArgInt32(a, 1);
    Shown(Splash_ShowImage(), kImageMissing);
}

void F_SplashShowText(RValue&, CInstance*, CInstance*, int32_t, RValue* a)
{
    (void)GetArgString(a, 0);
    (void)GetArgInt32(a, 1);
    Shown(Splash_ShowText(), kTextMissing);
}

void F_SplashShowVideo(RValue&, CInstance*, CInstance*, int32_t, RValue* a)
{
    (void)GetArgString(a, 0);
    (void)GetArgBool(a, 1);
    Shown(Splash_ShowVideo(), kVideoMissing);
}

template <bool SplashSettings::*Field>
void F_SplashSetBool(RValue&, CInstance*, CInstance*, int32_t, RValue* a) { g_SplashSettings.*Field = GetArgBool(a, 0); }

void F_SplashSetCaption(RValue&, CInstance*, CInstance*, int32_t, RValue* a)
{
    const char* text = GetArgString(a, 0);
    g_SplashSettings.caption = text ? text : "";
}

void F_SplashSetSize(RValue&, CInstance*, CInstance*, int32_t, RValue* a)
{
    g_SplashSettings.width = GetArgInt32(a, 0);
    g_SplashSettings.height = GetArgInt32(a, 1);
}

void F_SplashSetColour(RValue&, CInstance*, CInstance*, int32_t, RValue* a) { g_SplashSettings.colour = GetArgInt32(a, 0); }
void F_SplashSetScale(RValue&, CInstance*, CInstance*, int32_t, RValue* a) { g_SplashSettings.scale = GetArgReal(a, 0); }

void F_Win8Stub(RValue& r, CInstance*, CInstance*, int32_t, RValue*)
{
    SetReal(r, 0);
    DebugConsole->Output("Windows8 functionality not supported\n");
}

void F_UwpStub(RValue& r, CInstance*, CInstance*, int32_t, RValue*)
{
    SetReal(r, 0);
    DebugConsole->Output("Windows UWP functionality not supported\n");
}

struct Named {
    const char* name;
    BuiltinFunctionHandler handler;
    int32_t argumentCount;
};

void RegisterAll(const Named* rows, size_t count)
{
    for (size_t i = 0; i < count; ++i) RegisterBuiltinFunction(rows[i].name, rows[i].handler, rows[i].argumentCount, 0);
}

template <size_t N>
void RegisterAll(const Named (&rows)[N]) { RegisterAll(rows, N); }

const Named kSplashAndShow[] = {
    {"splash_set_caption", F_SplashSetCaption, 1},
    {"splash_set_fullscreen", F_SplashSetBool<&SplashSettings::fullscreen>, 1},
    {"splash_set_border", F_SplashSetBool<&SplashSettings::border>, 1},
    {"splash_set_size", F_SplashSetSize, 2},
    {"splash_set_adapt", F_SplashSetBool<&SplashSettings::adapt>, 1},
    {"splash_set_top", F_SplashSetBool<&SplashSettings::top>, 1},
    {"splash_set_color", F_SplashSetColour, 1},
    {"splash_set_main", F_SplashSetBool<&SplashSettings::main>, 1},
    {"splash_set_scale", F_SplashSetScale, 1},
    {"splash_set_cursor", F_SplashSetBool<&SplashSettings::cursor>, 1},
    {"splash_set_interrupt", F_SplashSetBool<&SplashSettings::interrupt>, 1},
    {"splash_set_stop_key", F_SplashSetBool<&SplashSettings::stopKey>, 1},
    {"splash_set_stop_mouse", F_SplashSetBool<&SplashSettings::stopMouse>, 1},
    {"splash_show_video", F_SplashShowVideo, 2},
    {"splash_show_image", F_SplashShowImage, 2},
    {"splash_show_text", F_SplashShowText, 2},
    {"show_image", F_ShowImage, 3},
    {"show_video", F_ShowVideo, 3},
    {"show_text", F_ShowText, 4},
};

const Named kInfo[] = {
    {"show_info", F_ShowInfo, 0},
    {"load_info", F_LoadInfo, 1},
};

const Named kKeysAndMouse[] = {
    {"keyboard_get_numlock", F_KeyboardGetNumlock, 0},
    {"keyboard_set_numlock", F_KeyboardSetNumlock, 1},
    {"keyboard_key_press", F_KeyboardKeyPress, 1},
    {"keyboard_key_release", F_KeyboardKeyRelease, 1},
    {"keyboard_set_map", F_KeyboardSetMap, 2},
    {"keyboard_get_map", F_KeyboardGetMap, 1},
    {"keyboard_unset_map", F_KeyboardUnsetMap, 0},
    {"keyboard_check", F_KeyboardCheck, 1},
    {"keyboard_check_pressed", F_KeyboardCheckPressed, 1},
    {"keyboard_check_released", F_KeyboardCheckReleased, 1},
    {"keyboard_check_direct", F_KeyboardCheckDirect, 1},
    {"mouse_check_button", F_MouseCheck, 1},
    {"mouse_check_button_pressed", F_MouseCheckPressed, 1},
    {"mouse_check_button_released", F_MouseCheckReleased, 1},
    {"mouse_wheel_up", F_MouseWheelUp, 0},
    {"mouse_wheel_down", F_MouseWheelDown, 0},
};

const Named kVirtualKeyboard[] = {
    {"keyboard_virtual_show", F_InteractionNothing, 4},
    {"keyboard_virtual_hide", F_InteractionNothing, 0},
    {"keyboard_virtual_status", F_InteractionNothing, 0},
    {"keyboard_virtual_height", F_InteractionNothing, 0},
};

const Named kClears[] = {
    {"keyboard_clear", F_KeyboardClear, 1},
    {"mouse_clear", F_MouseClear, 1},
    {"io_clear", F_IoClear, 0},
    {"device_mouse_dbclick_enable", F_MouseDbClickEnable, 0},
    {"browser_input_capture", F_InteractionNothing, 1},
};

const Named kWin8[] = {
    {"win8_livetile_tile_notification", F_Win8Stub, 4}, {"win8_livetile_tile_clear", F_Win8Stub, 0},
    {"win8_livetile_badge_notification", F_Win8Stub, 1}, {"win8_livetile_badge_clear", F_Win8Stub, 0},
    {"win8_livetile_queue_enable", F_Win8Stub, 1}, {"win8_appbar_enable", F_Win8Stub, 1},
    {"win8_appbar_add_element", F_Win8Stub, 6}, {"win8_appbar_remove_element", F_Win8Stub, 1},
    {"win8_share_image", F_Win8Stub, 3}, {"win8_share_screenshot", F_Win8Stub, 2},
    {"win8_share_file", F_Win8Stub, 3}, {"win8_share_url", F_Win8Stub, 3},
    {"win8_share_text", F_Win8Stub, 3}, {"win8_settingscharm_add_entry", F_Win8Stub, 2},
    {"win8_settingscharm_add_html_entry", F_Win8Stub, 3}, {"win8_settingscharm_add_xaml_entry", F_Win8Stub, 4},
    {"win8_settingscharm_set_xaml_property", F_Win8Stub, 4}, {"win8_settingscharm_get_xaml_property", F_Win8Stub, 3},
    {"win8_settingscharm_remove_entry", F_Win8Stub, 1}, {"win8_search_enable", F_Win8Stub, 1},
    {"win8_search_disable", F_Win8Stub, 0}, {"win8_search_add_suggestions", F_Win8Stub, 1},
    {"win8_device_touchscreen_available", F_Win8Stub, 0}, {"win8_secondarytile_pin", F_Win8Stub, 8},
    {"win8_secondarytile_delete", F_Win8Stub, 1}, {"win8_secondarytile_badge_notification", F_Win8Stub, 2},
    {"win8_livetile_notification_begin", F_Win8Stub, 1}, {"win8_livetile_notification_secondary_begin", F_Win8Stub, 2},
    {"win8_livetile_notification_expiry", F_Win8Stub, 1}, {"win8_livetile_notification_tag", F_Win8Stub, 1},
    {"win8_livetile_notification_text_add", F_Win8Stub, 1}, {"win8_livetile_notification_image_add", F_Win8Stub, 1},
    {"win8_livetile_notification_end", F_Win8Stub, 0},
};

const Named kUwp[] = {
    {"uwp_livetile_tile_clear", F_UwpStub, 0}, {"uwp_livetile_badge_notification", F_UwpStub, 1},
    {"uwp_livetile_badge_clear", F_UwpStub, 0}, {"uwp_livetile_queue_enable", F_UwpStub, 1},
    {"uwp_secondarytile_pin", F_UwpStub, 8}, {"uwp_secondarytile_delete", F_UwpStub, 1},
    {"uwp_secondarytile_badge_notification", F_UwpStub, 2}, {"uwp_secondarytile_tile_clear", F_UwpStub, 1},
    {"uwp_secondarytile_badge_clear", F_UwpStub, 1}, {"uwp_livetile_notification_begin", F_UwpStub, 1},
    {"uwp_livetile_notification_secondary_begin", F_UwpStub, 2}, {"uwp_livetile_notification_expiry", F_UwpStub, 1},
    {"uwp_livetile_notification_tag", F_UwpStub, 1}, {"uwp_livetile_notification_text_add", F_UwpStub, 1},
    {"uwp_livetile_notification_image_add", F_UwpStub, 1}, {"uwp_livetile_notification_end", F_UwpStub, 0},
    {"uwp_livetile_notification_template_add", F_UwpStub, 1}, {"uwp_appbar_enable", F_UwpStub, 1},
    {"uwp_appbar_add_element", F_UwpStub, 7}, {"uwp_appbar_remove_element", F_UwpStub, 1},
    {"uwp_device_touchscreen_available", F_UwpStub, 0},
};

static_assert(std::size(kWin8) == 33 && std::size(kUwp) == 21);

}  // namespace

int32_t Mouse_CheckButton(int32_t button, int32_t device) { return MouseQuery(button, device, IO_IsMouseButtonDown); }
int32_t Mouse_CheckButtonPressed(int32_t button, int32_t device) { return MouseQuery(button, device, IO_IsMouseButtonPressed); }
int32_t Mouse_CheckButtonReleased(int32_t button, int32_t device) { return MouseQuery(button, device, IO_IsMouseButtonReleased); }

void RegisterInteractionBuiltins()
{
    Window_SetCaption("Made with Korvelt: Plonko", false);
    RegisterAll(kSplashAndShow);
    RegisterDialogMessageBuiltins();
    RegisterAll(kInfo);
    RegisterHighScoreBuiltins();
    RegisterDialogInputBuiltins();
    RegisterAll(kKeysAndMouse);
    if (GameVersion2Flag) RegisterAll(kVirtualKeyboard);
    RegisterAll(kClears);
    RegisterGestureBuiltins();  // version 2 or more only, checked inside
}

void RegisterWin8Stubs()
{
    RegisterAll(kWin8);
    RegisterAll(kUwp);
}
