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
// The script-level recorder: nothing is recorded, saved or played back.
void IO_StartRecording(int32_t flags);
void IO_SaveRecording(const char* fileName);
void IO_StartPlayback(const char* fileName);
void IO_BeginPlayback();
bool InputRecorder_IsPlaying();
void InputRecorder_RecordFrame();
void InputRecorder_PlayFrame();

// ---- virtual keys (minimal) ---------------------------------------------------
// One on-screen key. flags: bit 0 active (hit-tested), bit 1 visible; 0 is a
// free record. right and bottom are x + w and y + h.
struct VirtualKey {
    uint16_t flags;
    int16_t id;
    int32_t x, y, right, bottom, w, h;
    int32_t u, v;
    int32_t key;
    int32_t button;
};
static_assert(sizeof(VirtualKey) == 44);
// The table: null and 0 until a table is made (none is made yet).
extern VirtualKey* g_VirtualKeys;
extern int32_t g_VirtualKeyCount;
// The first record whose flags are 0; null when none is free.
VirtualKey* VirtualKey_FindFree();
// Frees record `index` (0..count-1; nothing otherwise).
void VirtualKey_Delete(int32_t index);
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
