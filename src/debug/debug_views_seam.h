// Stand-ins until the debugger's breakpoint list, watches and variable edits
// are built: each reads the parameters it is given (none
// here) and appends its reply body (nothing, or the failure word).
#pragma once

#include <cstdint>

class IBuffer;

void Breakpoint_ReadList(IBuffer* request);
void Watch_WriteResults(IBuffer* reply, IBuffer* request);
// Writes u32 1 on success, 0 otherwise (always 0 here).
void Variable_Edit(IBuffer* reply, IBuffer* request);
