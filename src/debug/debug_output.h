// What the consoles need of the debugger link.
#pragma once

// On while the debug server forwards the console to the debugger.
extern bool ConsoleForwarding;

// Hands the capture to the consoles (ConsoleCaptureHook): console text goes to
// Debug_CaptureOutput while ConsoleForwarding is on. Again changes nothing.
void DebugOutput_InstallConsoleCapture();
