// PerformEventSafe for the instances of one event pass, inlined into the
// pass's walk (event_passes.h): each as self and other, with the same
// filters, nesting guard, current-event state and result handling, and the
// same report of a script exception that leaves an event.
//
// What every event puts back as it ends (the nesting depth, the current-event
// state and argument_relative) is saved once for the pass and put back once
// after it, instead of around each event: between two events of a pass only
// the walk runs, which reads none of it. Each event still sets its own state
// (code that sets the state for a moment without putting it back on an
// exception, as a timeline moment does, cannot leak it into the next event).
// A script exception first puts the state back, as the event's own unwinding
// did, and then gets the unhandled-exception report; any other exception
// puts it back as it leaves the pass. Main thread only.
#pragma once

#include <cstdint>

#include "core/value.h"
#include "game/event_dispatch.h"
#include "game/event_passes.h"
#include "game/game_loop_state.h"
#include "game/instance.h"
#include "game/object_definitions.h"
#include "game/run_state.h"
#include "vm/code.h"
#include "vm/error_context.h"
#include "vm/error_report.h"
#include "vm/event_entry.h"
#include "vm/instance_access.h"
#include "vm/unhandled_exception.h"

// Run(walk) calls walk(perform) with perform(self, object, objectIndex,
// lookup) the dispatch for an instance the walk found in the own instances of
// `object` (of index objectIndex), lookup what the dispatch keeps for the
// object (event_passes.h).
template <int32_t kType>
class EventPassDispatch {
public:
    explicit EventPassDispatch(int32_t subtype) : subtype_(subtype)
    {
        // Past the limit every event of the pass raises the recursion error;
        // what no run of the pass can change is tested once, and a pass run
        // from inside a run or without code running tests it for every event:
        // the plain dispatch does both.
        direct_ = EventNestingDepth + 1 <= kEventNestingLimit && VM_EventPassFits();
        if (direct_) ++EventNestingDepth;
    }
    ~EventPassDispatch() { Restore(); }
    EventPassDispatch(const EventPassDispatch&) = delete;
    EventPassDispatch& operator=(const EventPassDispatch&) = delete;

    template <class Walk>
    void Run(Walk&& walk)
    {
        const int32_t subtype = subtype_;
        if (!direct_) {
            walk([subtype](CInstance* self, CObjectDef*, int32_t, EventObjectLookup&) {
                PerformEventSafe(self, self, kType, subtype);
            });
            return;
        }
        // Apart from the dispatch: its address goes to the run.
        RValue result;
        result.i64 = 0;
        result.flags = 0;
        result.kind = VALUE_UNDEFINED;
        try {
            PlainRecord plain;
            const int64_t owner = owner_;
            walk([subtype, owner, &result, &plain](CInstance* self, CObjectDef* object, int32_t objectIndex,
                                                   EventObjectLookup& lookup) {
                Perform(self, object, objectIndex, subtype, owner, &result, lookup, plain);
            });
        } catch (const QvZSLException& e) {
            // The result holds nothing: a run hands one out only as it
            // ends normally.
            Restore();
            HandleUnhandledException(e);
        }
    }

private:
    // The state as it was before the pass (once).
    void Restore()
    {
        if (!direct_) return;
        direct_ = false;
        --EventNestingDepth;
        CurrentArrayOwner = owner_;
        ArgumentRelative = relative_;
        CurrentEventType = type_;
        CurrentEventSubtype = eventSubtype_;
        CurrentEventObject = object_;
    }

    // The record whose code VM_PlainEventCodeBuffer found plain, with its
    // code and buffer: what the lookup gives for the walk's object, found
    // again only when the lookup is (records live as long as the event maps'
    // generation, their codes as long as they do).
    struct PlainRecord {
        const CObjectEvent* record = nullptr;
        CCode* code = nullptr;
        VMBuffer* buffer = nullptr;
    };

    // PerformEventSafe(self, self, kType, subtype) but for the exception.
    [[gnu::always_inline]] static void Perform(CInstance* self, CObjectDef* object, int32_t objectIndex,
                                               int32_t subtype, int64_t owner, RValue* result,
                                               EventObjectLookup& lookup, PlainRecord& plain)
    {
        CRoom* room = g_RunState.currentRoom;
        if (!room) return;
        if (kType == 12) {
            if (LastErrorOccurred) return;
        } else if (RoomChangeRequest != kRoomChangeNone) [[unlikely]] {
            if (!(self->flags & kInstPersistent) && !Room_IsPersistent(room)) return;
            if (!(kType == 0 || kType == 1 || kType == 2 || kType == 7 || kType == 14)) return;
        }
        // The walk's object is self's own unless an event changed self's
        // object. Its instances follow each other, and their lookups give the
        // record found for the first while no event map changed. Self's
        // object pointer, which sits in the line the walk reads, stands for
        // its index here: a definition is found only at its own index, and an
        // instance's pointer is always its index's definition or null. Any
        // other self is left to the index test below.
        CObjectEvent* record;
        if (self->object == object && ObjectEventsGeneration == lookup.generation) [[likely]] {
            record = lookup.record;
        } else {
            CObjectDef* d = self->i_objindex == objectIndex ? object : ObjectTable_Lookup(self->i_objindex);
            if (!d) return;
            record = d->FindEventHinted(kType, subtype);
            if (d == object) lookup = {ObjectEventsGeneration, record};
            plain = {};
        }
        if (!record) return;
        CurrentEventSubtype = subtype;
        CurrentEventObject = record->ownerIndex;
        CurrentEventType = kType;
        ArgumentRelative = false;
        bool handedOut;
        if (record == plain.record) [[likely]] {
            handedOut = VM_RunPlainEventCode(self, self, plain.code, plain.buffer, result, owner);
        } else {
            CCode* code = record->code;
            if (VMBuffer* buffer = VM_PlainEventCodeBuffer(code)) {
                VM_WarmEventContextForPass();
                plain = {record, code, buffer};
            }
            handedOut = VM_RunPassEventCode(self, self, code, result, owner);
        }
        if (handedOut && result->kind != VALUE_UNDEFINED) [[unlikely]] {
            ReleaseValue(result);
            StoreUndefined(result);
        }
    }

    int32_t subtype_;
    int32_t type_ = CurrentEventType, eventSubtype_ = CurrentEventSubtype, object_ = CurrentEventObject;
    bool relative_ = ArgumentRelative;
    // Each run of the pass sets it; put back once, after the pass
    // (VM_RunPassEventCode).
    int64_t owner_ = CurrentArrayOwner;
    bool direct_ = false;
};
