// The debugger's data-structure cell edits (command 17): a list, map,
// stack, queue, priority queue or grid cell gets a string or a number.
#pragma once

#include <cstdint>

class IBuffer;
struct RValue;

// Request: u32 kind (0 list, 1 map, 2 stack, 3 queue, 4 priority, 5 grid),
// u32 structure index, u32 item index (the column for a grid), u32 row,
// u32 value kind (1: a counted string follows, else an f64). Reply body:
// u32 1 when the value was stored, else 0.
void Debug_SetVariable(IBuffer* reply, IBuffer* request);

// Each stores a copy of value in the cell, releasing the old one; false when
// the structure does not exist or the position is outside it.
bool DebugDS_SetListValue(int32_t index, int32_t item, const RValue* value);
bool DebugDS_SetMapValue(int32_t index, int32_t item, const RValue* value);
bool DebugDS_SetStackValue(int32_t index, int32_t item, const RValue* value);
bool DebugDS_SetQueueValue(int32_t index, int32_t item, const RValue* value);
bool DebugDS_SetPriorityValue(int32_t index, int32_t item, const RValue* value);
bool DebugDS_SetGridValue(int32_t index, int32_t column, int32_t row, const RValue* value);
