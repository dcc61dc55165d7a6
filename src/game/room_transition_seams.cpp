/*
 * Supplies a cleared debugger step flag and an empty usage report.
 */
#include "game/room_transition_seams.h"

#include "game/instance.h"

uint8_t DebuggerStepFlag = 0;

void MemoryManager_ReportUsage() {}

