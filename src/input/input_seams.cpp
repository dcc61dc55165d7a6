#include "input/input_seams.h"

#include "game/command_line.h"
#include "input/gamepad_device.h"
#include "input/input_event_passes.h"

void IO_ReadFrameBlock(std::FILE*) {}
void IO_WriteFrameBlock(std::FILE*) {}
bool InputRecorder_IsRecording() { return false; }
bool InputRecorder_IsPlaying() { return false; }
void InputRecorder_RecordFrame() {}
void InputRecorder_PlayFrame() {}

GamepadSeamServices g_GamepadSeamServices;

namespace {

void Call(void (*fn)())
{
    if (fn) fn();
}

}  // namespace

void DInput_CreatePadSlots() { Call(g_GamepadSeamServices.createPadSlots); }

void DInput_Init()
{
    Call(g_GamepadSeamServices.initDevices);
    Gamepad_CreatePads(g_CommandLine.noDirectInput ? 0 : kGamepadDirectSlots);
}

void DInput_RefreshDevices() { Call(g_GamepadSeamServices.refreshDevices); }
void DInput_AssignPads(GamepadDevice**, int32_t) {}
void DInput_Poll() {}
void DInput_Shutdown() {}
void Joystick_Poll() { Call(g_GamepadSeamServices.pollJoysticks); }
void HandleJoystickEvents() {}

void VirtualKey_CreateTable() {}
void VirtualKey_FreeTable() {}
void VirtualKey_Update() {}
void VirtualKey_DrawAll() {}

void Gesture_Update() { GestureEventPass(); }
int32_t Gesture_QueuedCount() { return 0; }
const GestureEvent* Gesture_QueuedEvent(int32_t) { return nullptr; }

int32_t Gesture_KindToSubtype(int32_t kind, bool global)
{
    if (kind < 0 || kind > 12) return -1;
    return global ? 64 + kind : kind;
}
