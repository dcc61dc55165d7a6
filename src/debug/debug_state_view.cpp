/*
 * Writes the running game's globals and room instances as lists led by a count. Each list first
 * puts down a zero, then appends its entries and patches the count, so a list that is not asked
 * for or has no source is just that zero. Debug_WriteGlobalState joins both with the
 * data-structure counts.
 */
#include "debug/debug_state_view.h"

#include "core/global_object.h"
#include "core/hash_map.h"
#include "core/object_base.h"
#include "core/value.h"
#include "data/buffer.h"
#include "debug/debug_packets.h"
#include "debug/debug_pages.h"
#include "game/instance.h"
#include "game/run_state.h"
#include "room/room.h"
#include "vm/variable_names.h"

namespace {

// Values other than objects are shown unless unset; an object must be non-null and neither a
// script reference nor a container.
bool IsShownGlobal(const RValue& value)
{
    if (value.Kind() == VALUE_UNSET) return false;
    if (value.Kind() != VALUE_OBJECT) return true;
    return value.obj != nullptr && value.obj->kindTag != OBJECT_KIND_SCRIPTREF &&
           value.obj->kindTag != OBJECT_KIND_CONTAINER;
}

}  // namespace

void Debug_WriteGlobals(IBuffer* reply, bool asked)
{
    const int32_t at = reply->position;
    DebugWrite_U32(reply, 0);
    if (!asked || GlobalObject == nullptr || GlobalObject->members == nullptr) return;
    uint32_t count = 0;
    int32_t cursor = -1, id = 0;
    RValue* value = nullptr;
    while (GlobalObject->members->Iterate(&cursor, &id, &value)) {
        // Ids below the base are passed over, so the subtraction cannot go negative: id 100,005 is
        // sent as 5.
        if (value == nullptr || id < kInstanceVariableIdBase || !IsShownGlobal(*value)) continue;
        DebugWrite_U32(reply, static_cast<uint32_t>(id - kInstanceVariableIdBase));
        Debug_WriteValue(value, reply);
        ++count;
    }
    DebugWrite_PatchU32(reply, at, count);
}

void Debug_WriteInstances(IBuffer* reply, bool asked)
{
    const int32_t at = reply->position;
    DebugWrite_U32(reply, 0);
    const CRoom* room = g_RunState.currentRoom;
    if (!asked || room == nullptr) return;
    uint32_t count = 0;
    for (const CInstance* i = room->active.head; i != nullptr; i = i->roomNext) {
        DebugWrite_U32(reply, static_cast<uint32_t>(i->i_id));
        DebugWrite_U32(reply, static_cast<uint32_t>(i->i_objindex));
        ++count;
    }
    DebugWrite_PatchU32(reply, at, count);
}

// The data-structure counts have no flag and are always written, between the two lists.
void Debug_WriteGlobalState(IBuffer* reply, int32_t flags)
{
    Debug_WriteGlobals(reply, (flags & 8) != 0);
    Debug_WriteDSCounts(reply);
    Debug_WriteInstances(reply, (flags & 1) != 0);
}
