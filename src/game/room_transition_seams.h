// Stand-in until the debugger's stepping and the memory manager's usage report
// are built: what room changes and game end call of them.
#pragma once

#include <cstdint>

class CInstance;

// Set by the debugger link while it restarts or single-steps the game;
// GameEnd does nothing while it is set.
extern uint8_t DebuggerStepFlag;
// The memory manager's usage report after the first room is entered.
void MemoryManager_ReportUsage();

