#include "debug/debug_output.h"

bool ConsoleForwarding = false;

// Minimal: no debugger link exists yet, so forwarding is never switched on
// and there is no buffer to append to.
void Debug_CaptureOutput(const char*) {}
