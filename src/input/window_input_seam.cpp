/*
 * Forwards keyboard, mouse and gamepad entry points to the function pointers in
 * g_WindowInputServices, so the caller needs no knowledge of who handles them. Void entries go
 * through Call, which skips a null pointer; the two wheel entries test the pointer themselves
 * because they return an answer. Apart from that table, the state held here is
 * MouseWindowPositions.
 */
#include "input/window_input_seam.h"

WindowInputServices g_WindowInputServices;

namespace {

template <typename Fn, typename... Args>
void Call(Fn fn, Args... args)
{
    if (fn) fn(args...);
}

}  // namespace

void IO_OnKeyDown(int32_t key, uint32_t modifiers, bool repeated) { Call(g_WindowInputServices.keyDown, key, modifiers, repeated); }
void IO_OnKeyUp(int32_t key, uint32_t modifiers) { Call(g_WindowInputServices.keyUp, key, modifiers); }
void IO_OnChar(uint32_t codePoint) { Call(g_WindowInputServices.character, codePoint); }
void IO_OnMouseDown(int32_t button, int32_t x, int32_t y) { Call(g_WindowInputServices.mouseDown, button, x, y); }
void IO_OnMouseUp(int32_t button, int32_t x, int32_t y) { Call(g_WindowInputServices.mouseUp, button, x, y); }
// With no handler installed this yields false, meaning the wheel step was not taken.
bool IO_OnMouseWheelUp(uint32_t modifiers) { return g_WindowInputServices.wheelUp && g_WindowInputServices.wheelUp(modifiers); }
bool IO_OnMouseWheelDown(uint32_t modifiers)
{
    return g_WindowInputServices.wheelDown && g_WindowInputServices.wheelDown(modifiers);
}
int32_t MouseWindowPositions[kMouseDeviceCount][2] = {};

void IO_SetMouseWindowPosition(int32_t device, int32_t x, int32_t y)
{
    // The range check guards only the array write: device 10 stores nothing, yet its position
    // still reaches the service below.
    if (device >= 0 && device < kMouseDeviceCount) {
        MouseWindowPositions[device][0] = x;
        MouseWindowPositions[device][1] = y;
    }
    Call(g_WindowInputServices.mouseWindowPosition, device, x, y);
}
void IO_ClearKeyboard() { Call(g_WindowInputServices.clearKeyboard); }
void IO_ResetMouseDevice(int32_t device) { Call(g_WindowInputServices.resetMouseDevice, device); }
void DInput_CreatePadSlots() { Call(g_WindowInputServices.createPadSlots); }
void DInput_Init() { Call(g_WindowInputServices.initDevices); }
void DInput_RefreshDevices() { Call(g_WindowInputServices.refreshDevices); }
void XInput_Scan() { Call(g_WindowInputServices.scanPads); }
void Joystick_Poll() { Call(g_WindowInputServices.pollJoysticks); }
