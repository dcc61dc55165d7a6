/*
 * Every body is empty, so calling these in any order changes nothing.
 */
#include "input/frame_input_seam.h"

void IO_Update() {}
void HandleKeyboardEvents() {}
void HandleJoystickEvents() {}
void HandleMouseEvents() {}
void VirtualKeys_Draw() {}
void Gamepads_PostDiscoveredEvents() {}
