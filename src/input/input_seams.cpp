#include "input/input_seams.h"

#include "input/input_event_passes.h"

void Gesture_Update() { GestureEventPass(); }
int32_t Gesture_QueuedCount() { return 0; }
const GestureEvent* Gesture_QueuedEvent(int32_t) { return nullptr; }

int32_t Gesture_KindToSubtype(int32_t kind, bool global)
{
    if (kind < 0 || kind > 12) return -1;
    return global ? 64 + kind : kind;
}
