// The game loop's running state that the events, the room code and the
// runtime error reporter share: the event being run, the pending room
// change, and the instances waiting to leave or travel between rooms.
#pragma once

#include <cstdint>

#include "game/instance_access.h"

// The room-change request: -100 ends the game, -400 aborts it.
extern int32_t RoomChangeRequest;
// The event being run: -2 room creation code, 100,000 a timeline moment, -1 a
// shader compilation report, otherwise the event type (0 before any event).
extern int32_t CurrentEventType;
extern int32_t CurrentEventSubtype;  // or the moment's time step
extern int32_t CurrentEventObject;   // the object index, or the timeline index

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

// The options' "every shown error ends the game" bit.
extern bool AllErrorsFatal;

// The game waits for a debugger before entering the first room.
extern bool WaitForDebugger;

// Instances destroyed during the frame and not yet taken out of their room.
extern InstanceQueue DestroyedInstanceQueue;
// Destroyed instances waiting for CRoom::RemoveDestroyedInstances; raised by
// the instance destruction code.
extern int32_t PendingDeletionCount;
// Persistent instances carried from the room being left into the next one.
extern InstanceQueue CarriedOverInstances;
