// Minimal stand-ins for the input pieces that are not built yet: the
// "-record"/"-playback" frame blocks and the script-level recorder, the
// virtual keys and the touch gestures. Each does the documented "nothing"
// case: no block is read or written, no virtual key exists and no gesture is
// recognised.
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

// ---- virtual keys (minimal) ---------------------------------------------------
void VirtualKey_CreateTable();
void VirtualKey_FreeTable();
void VirtualKey_Update();
void VirtualKey_DrawAll();
// The saved-game part of the virtual-key table: the value 852 and a count of
// 0, the form of an empty table. Reading checks the value and steps over any
// saved keys (11 words each), since no key can be made here.
class IBuffer;
class SaveReader;
void IO_WriteVirtualKeys(IBuffer* buffer);
[[nodiscard]] bool IO_ReadVirtualKeys(SaveReader& reader);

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
