// The debugger's watch list (command 10): each watch is a compiled
// expression (debug_expression.h), read, evaluated, answered and freed
// before the next is read.
#pragma once

class IBuffer;

// Request: u32 n, then n x {u32 watch id, compiled expression}. Reply body:
// u32 n, then per watch u32 id and its value; "Unable to evaluate" for a
// watch that raised or does not fit its code.
void Debug_CompileWatches(IBuffer* reply, IBuffer* request);
