/*
 * Each function here does nothing or answers false; DebuggerPaused merely starts out false.
 */
#include "debug/startup_seam.h"

bool DebuggerPaused = false;

bool DebugServer_Start(const char*, int32_t) { return false; }
bool DebugServer_Exists() { return false; }
void DebugServer_Destroy() {}
void DebugServer_Announce() {}
void Profiler_WriteFinalDump() {}
void Profiler_Shutdown() {}
