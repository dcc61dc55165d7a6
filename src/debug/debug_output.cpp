/*
 * Gates console text on a flag tested at each call, so forwarding can switch without reinstalling
 * the hook.
 */
#include "debug/debug_output.h"

#include "core/console.h"
#include "debug/debugger_link.h"

bool ConsoleForwarding = false;

namespace {

void CaptureWhileForwarding(const char* text)
{
    if (ConsoleForwarding) Debug_CaptureOutput(text);
}

}  // namespace

void DebugOutput_InstallConsoleCapture() { ConsoleCaptureHook = CaptureWhileForwarding; }
