// The debugger's view of the running game's state (read command 11 while the
// game runs): global variables, data-structure pool sizes and the room's
// instances.
#pragma once

#include <cstdint>

class IBuffer;

// u32 count, then per set global variable (not a function, method or
// resource proxy, not a null object): s32 (id - 100,000), value. Not asked:
// the count 0 only.
void Debug_WriteGlobals(IBuffer* reply, bool asked);
// u32 count, then per instance of the current room's active list: u32 id,
// u32 object_index. Without a room or when not asked: the count 0 only.
void Debug_WriteInstances(IBuffer* reply, bool asked);
// Globals (flag bit 3), the pool sizes, the room's instances (flag bit 0).
void Debug_WriteGlobalState(IBuffer* reply, int32_t flags);
