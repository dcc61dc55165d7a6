// The keyboard and mouse steps of the frame and their instance passes: the
// frame's key and button tables turned into keyboard (5), key-press (9),
// key-release (10) and mouse (6) events, and the queued gesture events (13).
//
// Every pass takes the pass counter's value N and advances it; it walks the
// objects listed for its event (the list's count read again before every
// step, a missing definition passed over) and each object's own instances,
// the next link read before the event runs so an event may remove the
// current instance; destroyed and deactivated instances and those whose pass
// mark is above N (created during the pass) are passed over. Passes walk only
// the listed objects, never every instance. Main thread only.
#pragma once

#include <cstdint>

inline constexpr int32_t kEventKeyboard = 5;
inline constexpr int32_t kEventMouse = 6;
inline constexpr int32_t kEventKeyPress = 9;
inline constexpr int32_t kEventKeyRelease = 10;
inline constexpr int32_t kEventGesture = 13;
// Subtypes of the keyboard events without a key code ("vk_nokey", "vk_anykey").
inline constexpr int32_t kSubtypeNoKey = 0;
inline constexpr int32_t kSubtypeAnyKey = 1;
// Mouse subtypes.
inline constexpr int32_t kMouseNoButton = 3;
inline constexpr int32_t kMouseEnter = 10;
inline constexpr int32_t kMouseLeave = 11;
inline constexpr int32_t kMouseGlobalPress = 12;
inline constexpr int32_t kMouseGlobalRelease = 13;
inline constexpr int32_t kMouseWheelUp = 60;
inline constexpr int32_t kMouseWheelDown = 61;

// The window-visible byte: no mouse or gesture event runs while it is clear.
extern uint8_t WindowVisibleFlag;

void HandleKeyboardEvents();
void HandleMouseEvents();

void KeyboardEventPass(int32_t subtype);
void KeyPressEventPass(int32_t subtype);
void KeyReleaseEventPass(int32_t subtype);
// (6, subtype) on every instance that has it.
void GlobalMouseEventPass(int32_t subtype);
// The legacy joystick events take the same pass.
inline void JoystickEventPass(int32_t subtype) { GlobalMouseEventPass(subtype); }
// (6, subtype) on the instances under the mouse event position.
void MouseEventPass(int32_t subtype);
// Enter and leave events for the instances whose mouse-over state changed.
void MouseEnterLeavePass();
// The queued gesture events, local then global.
void GestureEventPass();

// The room position of mouse device 0 taken by this frame's mouse step.
void MouseEvent_Position(int32_t* x, int32_t* y);
