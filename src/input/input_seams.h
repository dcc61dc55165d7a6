// Minimal stand-in for the touch gestures, which are not built yet: the
// documented "nothing" case, no gesture is recognised.
#pragma once

#include <cstdint>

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
