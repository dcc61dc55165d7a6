// Minimal: the per-frame input services the frame loop calls, until input is
// built. With no devices there is nothing to update, no key, joystick or
// mouse event to deliver, no virtual key to draw and no gamepad to announce.
#pragma once

void IO_Update();
void HandleKeyboardEvents();
void HandleJoystickEvents();
void HandleMouseEvents();
void VirtualKeys_Draw();
// Posts the "gamepad discovered" system events again (after a restart).
void Gamepads_PostDiscoveredEvents();
