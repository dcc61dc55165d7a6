// Touch gestures: tap, double tap, drag, flick, pinch and rotate, for games
// of major version 2 or more. Each finger is one of the ten pointer devices,
// down while its button 1 is held. Once a frame the mouse step calls
// Gesture_Update: the fingers are sampled into touch records, the
// recognisers advance and queue events with a ds_map of details, and
// GestureEventPass delivers the queue. Queued events (and their maps) live
// until the next step. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

// Event kinds: 0 tap, 1 double tap, 2 drag start, 3 dragging, 4 drag end,
// 5 flick, 6 pinch start, 7 pinch in, 8 pinch out, 9 pinch end, 10 rotate
// start, 11 rotating, 12 rotate end.
inline constexpr int32_t kGestureEventType = 13;

struct GestureEvent {
    int32_t kind = 0;
    int32_t mapIndex = -1;  // the ds_map of details; -1 none
    std::vector<int32_t> touched;  // ids of the instances the gesture touched
};

// The frame's gesture step; it ends by delivering its queue through
// GestureEventPass.
void Gesture_Update();
// Every recogniser, touch record and queued event freed (exit).
void Gesture_Shutdown();
int32_t Gesture_QueuedCount();
// Null outside 0..count-1.
const GestureEvent* Gesture_QueuedEvent(int32_t index);
// The local subtype (the kind) or the global one (64 + kind); -1 outside
// 0..12.
int32_t Gesture_KindToSubtype(int32_t kind, bool global);

// ---- test hooks ----------------------------------------------------------
// The clock the gestures read (microseconds); null goes back to the real one.
void Gesture_SetClockForTests(int64_t (*clock)());
// Shutdown, the id counters back to 0 and the once-per-process count of the
// gesture object lists taken again.
void Gesture_ResetForTests();
int32_t Gesture_TouchRecordCount();
int32_t Gesture_RecogniserCount();
// The step without its delivery: the queued events and their maps stay
// readable until the next step.
void Gesture_UpdateWithoutDelivery();
