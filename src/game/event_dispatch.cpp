#include "game/event_dispatch.h"

#include "core/value.h"
#include "game/game_loop_state.h"
#include "game/instance.h"
#include "game/instance_access.h"
#include "game/object_definitions.h"
#include "game/run_state.h"
#include "vm/code.h"
#include "vm/error_report.h"
#include "vm/runtime_error.h"
#include "vm/unhandled_exception.h"

int32_t EventNestingDepth = 0;
bool ArgumentRelative = false;

namespace {

// The body of CObjectEvent::Execute, inlined into the dispatch: an event pass
// runs it once per instance.
[[gnu::always_inline]] inline void ExecuteRecord(CObjectEvent* record, CInstance* self, CInstance* other)
{
    const bool savedRelative = ArgumentRelative;
    ArgumentRelative = false;
    RValue result;
    result.i64 = 0;
    result.flags = 0;
    result.kind = VALUE_UNDEFINED;
    ExecuteCodeReportingErrors(self, other, record->code, &result, true);
    ReleaseValue(&result);
    ArgumentRelative = savedRelative;
}

}  // namespace

void CObjectEvent::Execute(CInstance* self, CInstance* other)
{
    ExecuteRecord(this, self, other);
}

namespace {

// Types that still run for persistent instances (or in a persistent room)
// while a room change is pending: create, destroy, alarm, other, pre-create.
bool RunsDuringRoomChange(int32_t type)
{
    return type == 0 || type == 1 || type == 2 || type == 7 || type == 14;
}

[[gnu::always_inline]] inline void Run(CInstance* self, CInstance* other, int32_t objectIndex, int32_t type,
                                       int32_t subtype)
{
    // The game's own table, not the script layer's indirect lookup.
    CObjectDef* d = ObjectTable_Lookup(objectIndex);
    if (!d) return;
    CObjectEvent* record = d->FindEventHinted(type, subtype);
    if (!record) return;
    if (++EventNestingDepth > kEventNestingLimit) {
        RaiseRuntimeError("PerformEvent recursion depth failure - check for infinite loops, check objects for parenting");
        --EventNestingDepth;  // errors are suppressed: give up this event
        return;
    }
    // Restored also when an exception leaves the event: a script try around
    // event_perform_object or event_inherited catches it and the game goes
    // on, so a depth left raised would end every later event at the limit.
    struct Restore {
        int32_t type = CurrentEventType, subtype = CurrentEventSubtype, object = CurrentEventObject;
        ~Restore()
        {
            --EventNestingDepth;
            CurrentEventType = type;
            CurrentEventSubtype = subtype;
            CurrentEventObject = object;
        }
    } restore;
    CurrentEventSubtype = subtype;
    CurrentEventObject = record->ownerIndex;
    CurrentEventType = type;
    ExecuteRecord(record, self, other);
}

[[gnu::always_inline]] inline void PerformFiltered(CInstance* self, CInstance* other, int32_t objectIndex, int32_t type,
                                                   int32_t subtype)
{
    CRoom* room = g_RunState.currentRoom;
    if (!room) return;
    if (type == 12) {
        if (LastErrorOccurred) return;
    } else if (RoomChangeRequest != kRoomChangeNone) {
        const bool persistent = (self && (self->flags & kInstPersistent)) || Room_IsPersistent(room);
        if (!persistent || !RunsDuringRoomChange(type)) return;
    }
    Run(self, other, objectIndex, type, subtype);
}

}  // namespace

void PerformEvent(CInstance* self, CInstance* other, int32_t objectIndex, int32_t type, int32_t subtype)
{
    PerformFiltered(self, other, objectIndex, type, subtype);
}

void PerformEventSafe(CInstance* self, CInstance* other, int32_t type, int32_t subtype)
{
    if (!self) return;
    try {
        PerformFiltered(self, other, self->i_objindex, type, subtype);
    } catch (const QvZSLException& e) {
        HandleUnhandledException(e);
    }
}

void PerformEventAll(int32_t type, int32_t subtype)
{
    CRoom* room = g_RunState.currentRoom;
    if (RoomChangeRequest != kRoomChangeNone || !room) return;
    for (CInstance* i = Room_FirstActive(room); i;) {
        CInstance* next = i->roomNext;
        if ((i->flags & (kInstDestroyed | kInstDeactivated)) == 0) PerformEvent(i, i, i->i_objindex, type, subtype);
        i = next;
    }
}

void PerformEventDirect(CInstance* self, CInstance* other, int32_t objectIndex, int32_t type, int32_t subtype)
{
    Run(self, other, objectIndex, type, subtype);
}
