// The operating system's debug-output channel ("-outputdebugstring").
#pragma once

// Linux has no debugger message channel; the text goes to standard error.
void Platform_DebugOutput(const char* text);
