// The event passes of the frame step: step events, alarms, timelines, and the
// "other" events for leaving the room, touching its boundary and the legacy
// views.
//
// Common rule of a pass: it takes the pass counter's value V and advances the
// counter; it walks the objects that have the event (own or inherited), in
// list order, and each object's own instances (the next instance taken before
// the event runs); it skips destroyed and deactivated instances and those
// stamped after V (created during this pass). Main thread only.
#pragma once

#include <cstdint>
#include <type_traits>

#include "game/instance.h"
#include "game/instance_access.h"
#include "game/object_definitions.h"

inline constexpr int32_t kStepNormal = 0;
inline constexpr int32_t kStepBegin = 1;
inline constexpr int32_t kStepEnd = 2;

// What a walk's dispatch keeps for the object whose own instances are being
// walked: made afresh for each object.
struct EventObjectLookup {
    uint64_t generation = UINT64_MAX;  // ObjectEventsGeneration when the record was found (never this)
    CObjectEvent* record = nullptr;
};

// Runs fn(instance) for every instance the common rule selects for the event;
// fn(instance, object, object index, lookup) when fn takes the object whose
// own instances are being walked.
template <class Fn>
void ForEachEventInstance(int32_t type, int32_t subtype, Fn&& fn)
{
    const uint64_t pass = EventPassCounter++;
    int32_t count = 0;
    EventObjectList_Items(type, subtype, &count);
    for (int32_t k = 0; k < count; ++k) {
        // The list is read again for every object: an event that changes a
        // parent rebuilds the lists in place, and one that grows past its
        // room moves. The count taken first still bounds the walk (a list
        // only moves when it grew).
        int32_t now = 0;
        const int32_t* objects = EventObjectList_Items(type, subtype, &now);
        if (!objects) break;
        const int32_t index = objects[k];
        CObjectDef* object = ObjectTable_Lookup(index);
        if (!object) continue;
        EventObjectLookup lookup;
        for (ObjectInstanceNode* node = object->ownInstances.first; node && node->element;) {
            ObjectInstanceNode* next = node->next;
            CInstance* i = node->element;
            if (!(i->flags & (kInstDestroyed | kInstDeactivated)) && i->creationStamp <= pass) {
                if constexpr (std::is_invocable_v<Fn&, CInstance*, CObjectDef*, int32_t, EventObjectLookup&>)
                    fn(i, object, index, lookup);
                else
                    fn(i);
            }
            node = next;
        }
    }
}

// subtype: kStepNormal, kStepBegin or kStepEnd.
void HandleStepEvents(int32_t subtype);
void HandleAlarmEvents();
void HandleTimelines();
void HandleOtherEvents();
