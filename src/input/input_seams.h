// Minimal stand-ins for the input pieces that are not built yet: the
// "-record"/"-playback" frame blocks and the script-level recorder, the raw
// gamepads and the legacy joysticks, the virtual keys and the touch gestures.
// Each does the documented "nothing" case: no block is read or written, no
// raw pad is attached, no virtual key exists and no gesture is recognised.
#pragma once

#include <cstdint>
#include <cstdio>

// ---- input recording (minimal) ----------------------------------------------
// One frame's block of the "-playback" file into the frame tables.
void IO_ReadFrameBlock(std::FILE* file);
// One frame's block onto the "-record" file.
void IO_WriteFrameBlock(std::FILE* file);
bool InputRecorder_IsRecording();
bool InputRecorder_IsPlaying();
void InputRecorder_RecordFrame();
void InputRecorder_PlayFrame();

// ---- raw gamepads and joysticks (minimal) -----------------------------------
// The window procedure's device calls go through this table when a test
// installs one; otherwise they do nothing.
struct GamepadSeamServices {
    void (*createPadSlots)() = nullptr;
    void (*initDevices)() = nullptr;
    void (*refreshDevices)() = nullptr;
    void (*pollJoysticks)() = nullptr;
};
extern GamepadSeamServices g_GamepadSeamServices;

// The 8 raw-pad slots.
void DInput_CreatePadSlots();
// Creates the gamepad slots (Gamepad_CreatePads) with no raw pad attached.
void DInput_Init();
void DInput_RefreshDevices();
// Leaves the n raw slots empty.
class GamepadDevice;
void DInput_AssignPads(GamepadDevice** slots, int32_t n);
void DInput_Poll();
void DInput_Shutdown();
void Joystick_Poll();
// The legacy joystick events of the frame step.
void HandleJoystickEvents();

// ---- virtual keys (minimal) ---------------------------------------------------
void VirtualKey_CreateTable();
void VirtualKey_FreeTable();
void VirtualKey_Update();
void VirtualKey_DrawAll();

// ---- touch gestures (minimal) -------------------------------------------------
struct GestureEvent {
    int32_t kind = 0;
    int32_t mapIndex = -1;
    const int32_t* touched = nullptr;
    int32_t touchedCount = 0;
};
// The frame's gesture step; it ends by delivering its queue through
// GestureEventPass.
void Gesture_Update();
int32_t Gesture_QueuedCount();
// Null outside 0..count-1.
const GestureEvent* Gesture_QueuedEvent(int32_t index);
// The local subtype (the kind) or the global one (64 + kind); -1 above 12.
int32_t Gesture_KindToSubtype(int32_t kind, bool global);
