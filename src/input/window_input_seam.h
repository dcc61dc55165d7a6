// Stand-in until the keyboard, mouse and gamepad state is built: the window
// procedure's input entries call the table installed in g_WindowInputServices
// and do nothing when there is none (tests install a recorder).
#pragma once

#include <cstdint>

struct WindowInputServices {
    void (*keyDown)(int32_t key, uint32_t modifiers, bool repeated) = nullptr;
    void (*keyUp)(int32_t key, uint32_t modifiers) = nullptr;
    void (*character)(uint32_t codePoint) = nullptr;
    void (*mouseDown)(int32_t button, int32_t x, int32_t y) = nullptr;
    void (*mouseUp)(int32_t button, int32_t x, int32_t y) = nullptr;
    // True when the input layer took the wheel step; the modifiers carry the
    // Shift/Alt/Control bits and the held-button bits.
    bool (*wheelUp)(uint32_t modifiers) = nullptr;
    bool (*wheelDown)(uint32_t modifiers) = nullptr;
    void (*mouseWindowPosition)(int32_t device, int32_t x, int32_t y) = nullptr;
    void (*clearKeyboard)() = nullptr;
    void (*resetMouseDevice)(int32_t device) = nullptr;
    void (*createPadSlots)() = nullptr;
    void (*initDevices)() = nullptr;
    void (*refreshDevices)() = nullptr;
    void (*scanPads)() = nullptr;
    void (*pollJoysticks)() = nullptr;
};
extern WindowInputServices g_WindowInputServices;

void IO_OnKeyDown(int32_t key, uint32_t modifiers, bool repeated);
void IO_OnKeyUp(int32_t key, uint32_t modifiers);
void IO_OnChar(uint32_t codePoint);
void IO_OnMouseDown(int32_t button, int32_t x, int32_t y);
void IO_OnMouseUp(int32_t button, int32_t x, int32_t y);
bool IO_OnMouseWheelUp(uint32_t modifiers);
bool IO_OnMouseWheelDown(uint32_t modifiers);
// The window position of a mouse device (0 is the system mouse); devices
// 0-9 are also kept in MouseWindowPositions for the mouse mapping.
void IO_SetMouseWindowPosition(int32_t device, int32_t x, int32_t y);
inline constexpr int32_t kMouseDeviceCount = 10;
extern int32_t MouseWindowPositions[kMouseDeviceCount][2];
void IO_ClearKeyboard();
void IO_ResetMouseDevice(int32_t device);
// The 8 gamepad slots.
void DInput_CreatePadSlots();
void DInput_Init();
void DInput_RefreshDevices();
void XInput_Scan();
void Joystick_Poll();
