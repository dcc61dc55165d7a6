#include "game/room_transition_seams.h"

#include "game/instance.h"

uint8_t DebuggerStepFlag = 0;

bool Extension_RunInitFunctions() { return true; }
bool Extension_RunFinalFunctions() { return true; }
void MemoryManager_ReportUsage() {}

