// Minimal: what the script engine's error display and script preparation ask
// of the debugger link, until it is built. No client can connect, so nothing
// waits for one and errors are never handed to a debugger.
#pragma once

#include <cstdint>

// A debugger client is connected.
bool Debug_IsConnected();
// Sent to the client while set.
extern const char* DebugErrorText;
// The stepping state's step mode (-1 none).
extern int32_t DebugStepMode;
// Services the link while the game is paused; returns when it may go on.
void Debug_PausedLoop();
// Services the link once.
void Debug_Tick();
// The link's "wait for the debugger" request is still on, or the debugger has
// not yet signalled that it is ready. Minimal: false, no link exists.
bool Debug_HoldsGameStart();
