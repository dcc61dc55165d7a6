// Stand-in until the debugger link and the profiler are built: no link can be
// made, so starting the debug server fails and the start-up logs it.
#pragma once

#include <cstdint>

// The debugger has paused the game.
extern bool DebuggerPaused;

// Makes the link and opens its server on the address and port; false here
// (no link exists), nothing is opened.
bool DebugServer_Start(const char* bindAddress, int32_t port);
bool DebugServer_Exists();
void DebugServer_Destroy();
// Makes the datagram socket that announces the game (nothing here).
void DebugServer_Announce();
// The profiler's final dump, and its tables.
void Profiler_WriteFinalDump();
void Profiler_Shutdown();
