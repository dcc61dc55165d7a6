// The guard page of the main thread's stack.
//
// A fault within 64 KB of the stack's end is a stack overflow: a SIGSEGV
// handler on an alternate stack calls the reporter there and ends the process
// with code 1, since nothing can safely continue on that stack. Any other
// fault takes the default action, as if no handler were installed.
#pragma once

#include <cstdint>

// Runs on the alternate stack inside the signal handler: it may only call
// async-signal-safe functions (Platform_SignalSafeWrite).
using StackOverflowReporter = void (*)();

// Installs the handler once, on the calling thread's stack (not under
// AddressSanitizer, which owns the signal itself, and not over a handler
// someone else installed).
void Platform_InstallStackGuard(StackOverflowReporter reporter);

// The lowest address the main thread's stack may grow to (its top less the
// stack size limit), when the caller is the main thread and the limit is
// finite and at most 64 MB; false otherwise.
bool Platform_MainStackLow(uintptr_t* low);

// Writes the text to standard error with one write call; safe in a signal
// handler.
void Platform_SignalSafeWrite(const char* text);
