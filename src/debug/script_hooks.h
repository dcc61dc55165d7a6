// The debugger's and the profiler's side of the script engine's debug hooks
// (vm/script_debug_hooks.h): measurements, the link and its service, steps,
// the pause, breakpoint conditions, the debugger string table and the error
// shown to a connected debugger.
#pragma once

void Debug_InstallScriptHooks();
