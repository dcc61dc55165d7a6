/*
 * Supplies inert versions of the debugger link's functions: nothing connects, waits, pauses or
 * handles packets, and just the profiler's paused flag is stored.
 */
#include "debug/debugger_link_seam.h"

const char* DebugErrorText = nullptr;
int64_t DebugLastServiceTime = 0;
bool ProfilerPaused = false;

bool Debug_IsConnected() { return false; }
void Debug_PausedLoop() {}
void Debug_Tick() {}
bool Debug_HoldsGameStart() { return false; }

void Profiler_SetPaused(bool paused) { ProfilerPaused = paused; }

void DebuggerDestroyIPSocket() {}
void Debug_SetConnected(bool) {}
void Breakpoint_Reset() {}
void Debug_SetPaused(bool) {}
void ProcessDebugPacket(qvSocket*, IBuffer*, const uint8_t*, int32_t) {}
