// Stand-in until the debugger link is built: no client can connect, so
// nothing waits for one and errors are never handed to a debugger.
#pragma once

#include <cstdint>

// A debugger client is connected.
bool Debug_IsConnected();
// Sent to the client while set.
extern const char* DebugErrorText;

// Microseconds of the link's last service (Debug_Tick updates it).
extern int64_t DebugLastServiceTime;

// Services the link while the game is paused; returns when it may go on.
void Debug_PausedLoop();
// Services the link once.
void Debug_Tick();
// The link's "wait for the debugger" request is still on, or the debugger has
// not yet signalled that it is ready; false, no link exists.
bool Debug_HoldsGameStart();

// The profiler is told that the game stopped at a breakpoint (or went on).
// The profiler only keeps the flag until it is built.
extern bool ProfilerPaused;
void Profiler_SetPaused(bool paused);
