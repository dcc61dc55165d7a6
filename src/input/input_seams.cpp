/*
 * Gives callers of the recording, virtual-key and gesture functions something to link to while
 * doing almost none of that work. The recorder always reports itself idle, the key table stays
 * null with a count of 0, and the gesture queue is empty. Gesture_Update still runs
 * GestureEventPass, and the virtual-key part of a save is still written and read.
 */
#include "input/input_seams.h"

#include "data/save_record_io.h"
#include "input/input_event_passes.h"

void IO_ReadFrameBlock(std::FILE*) {}
void IO_WriteFrameBlock(std::FILE*) {}
bool InputRecorder_IsRecording() { return false; }
bool InputRecorder_IsPlaying() { return false; }
void InputRecorder_RecordFrame() {}
void IO_StartRecording(int32_t) {}
void IO_SaveRecording(const char*) {}
void IO_StartPlayback(const char*) {}
void IO_BeginPlayback() {}
void InputRecorder_PlayFrame() {}

VirtualKey* g_VirtualKeys = nullptr;
int32_t g_VirtualKeyCount = 0;

VirtualKey* VirtualKey_FindFree()
{
    for (int32_t i = 0; i < g_VirtualKeyCount; ++i)
        if (g_VirtualKeys[i].flags == 0) return &g_VirtualKeys[i];
    return nullptr;
}

void VirtualKey_Delete(int32_t index)
{
    if (index >= 0 && index < g_VirtualKeyCount) g_VirtualKeys[index].flags = 0;
}

void VirtualKey_CreateTable() {}
void VirtualKey_FreeTable() {}
void VirtualKey_Update() {}
void VirtualKey_DrawAll() {}

namespace {
constexpr int32_t kVirtualKeySaveVersion = 852;
constexpr int32_t kVirtualKeyFields = 11;
constexpr int32_t kMaxSavedVirtualKeys = 1 << 16;
}  // namespace

void IO_WriteVirtualKeys(IBuffer* buffer)
{
    SaveWriter w(buffer);
    w.S32(kVirtualKeySaveVersion);
    w.S32(0);
}

bool IO_ReadVirtualKeys(SaveReader& r)
{
    if (r.S32() != kVirtualKeySaveVersion || !r.Ok()) {
        r.Fail();
        return false;
    }
    // A saved key takes 11 * 4 = 44 bytes, so a count of 3 means 33 values read and dropped. That
    // leaves the reader at whatever follows the keys; a failed read ends the loop early.
    const int32_t count = r.Count(kVirtualKeyFields * 4, kMaxSavedVirtualKeys);
    for (int32_t k = 0; k < count * kVirtualKeyFields && r.Ok(); ++k) r.S32();
    return r.Ok();
}

void Gesture_Update() { GestureEventPass(); }
int32_t Gesture_QueuedCount() { return 0; }
const GestureEvent* Gesture_QueuedEvent(int32_t) { return nullptr; }

int32_t Gesture_KindToSubtype(int32_t kind, bool global)
{
    // Kind 3 gives 3 locally and 67 globally; kinds below 0 give -1 as well.
    if (kind < 0 || kind > 12) return -1;
    return global ? 64 + kind : kind;
}
