// The pointer-device built-ins (device 0..9: the mouse and touch points)
// and the GUI size built-ins, with the platform functions the gesture code
// shares: the raw window position of a device and the window-to-GUI
// transform.
#include <cmath>

#include "gfx/mouse_mapping.h"
#include "gfx/surface.h"
#include "input/builtins_interaction.h"
#include "input/device_point.h"
#include "input/io_state.h"
#include "net/os_services.h"
#include "net/platform_families.h"
#include "room/room_draw.h"
#include "vm/arg_getters.h"

namespace {

// Script calls enter through the two row tables near the end, which bind names to the handlers
// above them. The mouse handlers read a device index and pass it to the input functions; the GUI
// coordinate pair goes further and runs the raw window point through the window-to-GUI transform.
// The GUI size handlers share one record, g_RoomDraw.gui. The setters overwrite its size, scale,
// offset and maximise fields together and then try to apply them, while the getters read the same
// record back, with a negative size standing for the application surface's size.
bool KnownDevice(int32_t device) { return device >= 0 && device < kMouseDeviceCount; }

// The mouse checks of the input area on one device; a device outside the
// table answers 0 for every button code.
template <int32_t (*Query)(int32_t, int32_t)>
void F_DeviceCheckButton(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 2)) return;
    const int32_t device = GetArgInt32(args, 0);
    const int32_t button = GetArgInt32(args, 1);
    // Scripts pass the device first, but Query takes the button first. Both are int32_t, so
    // swapping them back would still compile and would test the wrong button on the wrong device.
    SetReal(result, KnownDevice(device) ? Query(button, device) : 0.0);
}

void F_DeviceMouseX(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 1)) return;
    // The index is not tested with KnownDevice here, so the answer for a number outside the table
    // is whatever Mouse_DeviceRoomX gives.
    SetReal(result, Mouse_DeviceRoomX(GetArgInt32(args, 0)));
}

void F_DeviceMouseY(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 1)) return;
    SetReal(result, Mouse_DeviceRoomY(GetArgInt32(args, 0)));
}

void F_DeviceMouseRawX(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 1)) return;
    SetReal(result, DeviceMouseRawX(GetArgInt32(args, 0)));
}

void F_DeviceMouseRawY(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 1)) return;
    SetReal(result, DeviceMouseRawY(GetArgInt32(args, 0)));
}

// The device's raw point through the window-to-GUI transform, floored;
// another device leaves the result as it was.
void DeviceToGui(RValue& result, int32_t argc, RValue* args, bool wantY)
{
    if (!NeedArgs(argc, 1)) return;
    const int32_t device = GetArgInt32(args, 0);
    if (!KnownDevice(device)) return;
    float x = 0, y = 0;
    // The transform takes and returns a whole point, so both axes are computed even though wantY
    // picks only one.
    TransformDevicePoint(static_cast<float>(DeviceMouseRawX(device)), static_cast<float>(DeviceMouseRawY(device)), &x,
                         &y);
    // Floor, not truncation: -0.25 becomes -1, so points just left of or above the GUI origin do
    // not share coordinate 0 with those inside.
    SetReal(result, std::floor(static_cast<double>(wantY ? y : x)));
}

void F_DeviceMouseXToGui(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    DeviceToGui(result, argc, args, false);
}

void F_DeviceMouseYToGui(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    DeviceToGui(result, argc, args, true);
}

// ---- GUI size ---------------------------------------------------------------

// The GUI view is applied at once only while the GUI pass is drawing;
// otherwise the next GUI pass takes the new settings.
void ApplyGuiWhenReady()
{
    if (RoomDraw_InGUIPass()) GUI_ApplySize();
}

void F_GuiWidth(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    const GUISettings& g = g_RoomDraw.gui;
    // Any negative width means none was set, while 0 is a real setting. After a maximise, which
    // stores -1, a 1280 wide application surface makes this return 1280.
    SetReal(result, g.width >= 0 ? g.width : g_AppSurface.width);
}

void F_GuiHeight(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    const GUISettings& g = g_RoomDraw.gui;
    // Height falls back on its own: after display_set_gui_size(-1, 360) the width comes from the
    // surface and the height is 360.
    SetReal(result, g.height >= 0 ? g.height : g_AppSurface.height);
}

void F_SetGuiSize(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 2)) return;
    GUISettings& g = g_RoomDraw.gui;
    g.width = GetArgInt32(args, 0);
    g.height = GetArgInt32(args, 1);
    g.maximise = false;
    // Offsets and scales left by an earlier maximise would otherwise carry over into the fixed
    // size.
    g.offsetX = g.offsetY = kGUIOffsetUnset;
    g.scaleX = g.scaleY = 1.0f;
    // Has to follow all the assignments: during the GUI pass the settings are applied right here.
    ApplyGuiWhenReady();
    SetReal(result, 0.0);
}

void F_SetGuiMaximise(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    GUISettings& g = g_RoomDraw.gui;
    g.maximise = true;
    // Defaults go in first and the given arguments then replace them. A call with the single
    // argument 2 ends with scaleX 2, scaleY 1 and both offsets unset.
    g.scaleX = g.scaleY = 1.0f;
    g.offsetX = g.offsetY = kGUIOffsetUnset;
    g.width = g.height = -1;
    // Each argument is read only when argc covers it, so no argument is required.
    if (argc > 0) g.scaleX = GetArgFloat(args, 0);
    if (argc > 1) g.scaleY = GetArgFloat(args, 1);
    if (argc > 2) g.offsetX = GetArgFloat(args, 2);
    if (argc > 3) g.offsetY = GetArgFloat(args, 3);
    ApplyGuiWhenReady();
}

// Most handlers are listed under two names, and both must point at the same one to stay aliases.
constexpr PlatformBuiltinRow kMouseRows[] = {
    {"Pellix_MouseCheckButton", F_DeviceCheckButton<Mouse_CheckButton>, 2},
    {"device_mouse_check_button", F_DeviceCheckButton<Mouse_CheckButton>, 2},
    {"Pellix_MouseCheckButtonPressed", F_DeviceCheckButton<Mouse_CheckButtonPressed>, 2},
    {"device_mouse_check_button_pressed", F_DeviceCheckButton<Mouse_CheckButtonPressed>, 2},
    {"Pellix_MouseCheckButtonReleased", F_DeviceCheckButton<Mouse_CheckButtonReleased>, 2},
    {"device_mouse_check_button_released", F_DeviceCheckButton<Mouse_CheckButtonReleased>, 2},
    {"Pellix_MouseX", F_DeviceMouseX, 1},
    {"device_mouse_x", F_DeviceMouseX, 1},
    {"Pellix_MouseY", F_DeviceMouseY, 1},
    {"device_mouse_y", F_DeviceMouseY, 1},
    {"Pellix_MouseXRaw", F_DeviceMouseRawX, 1},
    {"device_mouse_raw_x", F_DeviceMouseRawX, 1},
    {"Pellix_MouseYRaw", F_DeviceMouseRawY, 1},
    {"device_mouse_raw_y", F_DeviceMouseRawY, 1},
    {"device_mouse_x_to_gui", F_DeviceMouseXToGui, 1},
    {"device_mouse_y_to_gui", F_DeviceMouseYToGui, 1},
};

constexpr PlatformBuiltinRow kGuiRows[] = {
    {"display_get_gui_width", F_GuiWidth, 0},
    {"display_get_gui_height", F_GuiHeight, 0},
    {"display_set_gui_size", F_SetGuiSize, 2},
    {"display_set_gui_maximise", F_SetGuiMaximise, 2},
    {"display_set_gui_maximize", F_SetGuiMaximise, 2},
};

}  // namespace


void RegisterDeviceMouseRows() { RegisterPlatformRows(kMouseRows); }
void RegisterGuiSizeRows() { RegisterPlatformRows(kGuiRows); }
