// Stand-in until input is built: with no devices there is nothing to update or
// deliver each frame.
#pragma once

void IO_Update();
void HandleKeyboardEvents();
void HandleJoystickEvents();
void HandleMouseEvents();
void VirtualKeys_Draw();
// Posts the "gamepad discovered" system events again (after a restart).
void Gamepads_PostDiscoveredEvents();
