// The game loop's running state that the events, the room code and the
// runtime error reporter share: the event being run, the pending room
// change, and the instances waiting to leave or travel between rooms.
#pragma once

#include <cstdint>

#include "game/instance_access.h"
#include "vm/error_context.h"

// The room-change request: a room index (0 and up) to go to, or one of the
// codes below. The frame step stops early while one is pending and the frame
// loop carries it out.
extern int32_t RoomChangeRequest;
inline constexpr int32_t kRoomChangeNone = -1;
inline constexpr int32_t kRoomChangeEndGame = -100;
inline constexpr int32_t kRoomChangeRestart = -200;
inline constexpr int32_t kRoomChangeLoadGame = -300;  // the queued saved game
inline constexpr int32_t kRoomChangeAbort = -400;     // the end after an error
// The event being run (CurrentEventType, CurrentEventSubtype and
// CurrentEventObject) and AllErrorsFatal are the error report's context,
// declared in vm/error_context.h.

// Makes (owner, type, subtype) the event being run for a scope, as a report
// raised inside it names the event.
class EventContextScope {
public:
    EventContextScope(int32_t owner, int32_t type, int32_t subtype)
        : object_(CurrentEventObject), type_(CurrentEventType), subtype_(CurrentEventSubtype)
    {
        CurrentEventObject = owner;
        CurrentEventType = type;
        CurrentEventSubtype = subtype;
    }
    ~EventContextScope()
    {
        CurrentEventObject = object_;
        CurrentEventType = type_;
        CurrentEventSubtype = subtype_;
    }
    EventContextScope(const EventContextScope&) = delete;
    EventContextScope& operator=(const EventContextScope&) = delete;

private:
    int32_t object_, type_, subtype_;
};

// The game waits for a debugger before entering the first room.
extern bool WaitForDebugger;

// Instances destroyed during the frame and not yet taken out of their room.
extern InstanceQueue DestroyedInstanceQueue;
// Destroyed instances waiting for CRoom::RemoveDestroyedInstances; raised by
// the instance destruction code.
extern int32_t PendingDeletionCount;
// Persistent instances carried from the room being left into the next one.
extern InstanceQueue CarriedOverInstances;
