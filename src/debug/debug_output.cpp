#include "debug/debug_output.h"

bool ConsoleForwarding = false;

// Until the debugger link is built, forwarding is never switched on and
// there is no buffer to append to.
void Debug_CaptureOutput(const char*) {}
