// Event dispatch: the one road by which an object's event runs, with its
// nesting guard, the filter that applies while a room change is pending, and
// the current-event state that event_type, event_number and event_object read
// (CurrentEventType, CurrentEventSubtype and CurrentEventObject, declared with
// the error context).
//
// When event code throws, the exception passes through PerformEvent without
// restoring the depth or the current-event state; whoever catches it (an event
// pass through PerformEventSafe, a script try, the frame) carries on from
// there. Main thread only.
#pragma once

#include <cstdint>

class CInstance;

inline constexpr int32_t kEventNestingLimit = 32;
// Type of the pseudo event a timeline moment runs as.
inline constexpr int32_t kTimelineEventType = 100000;

// The current nesting depth of PerformEvent.
extern int32_t EventNestingDepth;
// argument_relative of the code being run; cleared while an event runs.
extern bool ArgumentRelative;

// Runs the event (own or inherited) of the given object on self with other.
void PerformEvent(CInstance* self, CInstance* other, int32_t objectIndex, int32_t type, int32_t subtype);
// PerformEvent with self's object; a script exception is reported as unhandled.
void PerformEventSafe(CInstance* self, CInstance* other, int32_t type, int32_t subtype);
// Every live instance of the room's active list, each as self and other.
void PerformEventAll(int32_t type, int32_t subtype);
// Without the room and pending-change filters (asynchronous deliveries).
void PerformEventDirect(CInstance* self, CInstance* other, int32_t objectIndex, int32_t type, int32_t subtype);
