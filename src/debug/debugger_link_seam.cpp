#include "debug/debugger_link_seam.h"

const char* DebugErrorText = nullptr;
int64_t DebugLastServiceTime = 0;
bool ProfilerPaused = false;

bool Debug_IsConnected() { return false; }
void Debug_PausedLoop() {}
void Debug_Tick() {}
bool Debug_HoldsGameStart() { return false; }

void Profiler_SetPaused(bool paused) { ProfilerPaused = paused; }
