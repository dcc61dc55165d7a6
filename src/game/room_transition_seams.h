// Stand-in until extensions, physics
// and audio are built: what room changes and game end call of them.
#pragma once

#include <cstdint>

class CInstance;

// The extensions' init and final functions; false when one failed.
bool Extension_RunInitFunctions();
bool Extension_RunFinalFunctions();
// Set by the debugger link while it restarts or single-steps the game;
// GameEnd does nothing while it is set.
extern uint8_t DebuggerStepFlag;
// The memory manager's usage report after the first room is entered.
void MemoryManager_ReportUsage();

