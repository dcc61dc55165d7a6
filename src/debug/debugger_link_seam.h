// Minimal: what the script engine's error display, script preparation and
// break trap ask of the debugger link, until it is built. No client can
// connect, so nothing waits for one and errors are never handed to a
// debugger. The stepping state is real state: the debugging loop and the
// break trap read and reset it.
#pragma once

#include <cstdint>

struct RValue;

// A debugger client is connected.
bool Debug_IsConnected();
// Sent to the client while set.
extern const char* DebugErrorText;

// The stepping state (DebugStepState): step mode -1 none, 0, 1 or 2; the
// source text, line and total call depth remembered when stepping began; the
// break-next flag (stop before the next instruction) and the single-step
// flag (the break trap leaves the break words removed).
extern int32_t DebugStepMode;
extern const char* DebugStepSource;
extern int32_t DebugStepLine;
extern int32_t DebugStepDepth;
extern bool DebugBreakNext;
extern bool DebugSingleStep;
// Microseconds of the link's last service (Debug_Tick updates it).
extern int64_t DebugLastServiceTime;

// Services the link while the game is paused; returns when it may go on.
void Debug_PausedLoop();
// Services the link once.
void Debug_Tick();
// The link's "wait for the debugger" request is still on, or the debugger has
// not yet signalled that it is ready. Minimal: false, no link exists.
bool Debug_HoldsGameStart();

// Runs a breakpoint's condition bytecode in a temporary run on the current
// self and other with errors suppressed, and writes its result (undefined
// when it left none). Errors show only through SuppressedErrorRaised.
void Debug_EvalBreakCondition(RValue* result, const uint8_t* code, int32_t size);

// The profiler is told that the game stopped at a breakpoint (or went on).
// Minimal: the profiler only keeps the flag.
extern bool ProfilerPaused;
void Profiler_SetPaused(bool paused);
