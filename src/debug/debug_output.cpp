#include "debug/debug_output.h"

#include "core/console.h"

bool ConsoleForwarding = false;

// Until the debugger link is built, forwarding is never switched on and
// there is no buffer to append to.
void Debug_CaptureOutput(const char*) {}

namespace {

void CaptureWhileForwarding(const char* text)
{
    if (ConsoleForwarding) Debug_CaptureOutput(text);
}

}  // namespace

void DebugOutput_InstallConsoleCapture() { ConsoleCaptureHook = CaptureWhileForwarding; }
