// Stand-ins until the debugger's game data, views, breakpoint list, watches
// and variable edits are built: each reads the parameters it is given (none
// here) and appends its reply body (nothing, or the failure word).
#pragma once

#include <cstdint>

class IBuffer;
class CInstance;
class QvObjectBase;

void DebugView_WriteInstance(IBuffer* reply, CInstance* instance);
void DebugView_WritePausedState(IBuffer* reply, int32_t flags);
void DebugView_WritePixels(IBuffer* reply, IBuffer* request);
void Breakpoint_ReadList(IBuffer* request);
void Watch_WriteResults(IBuffer* reply, IBuffer* request);
// Writes u32 1 on success, 0 otherwise (always 0 here).
void Variable_Edit(IBuffer* reply, IBuffer* request);
