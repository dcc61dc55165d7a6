/*
 * Stops a run that has used up its native stack: one path raises a runtime error while there is
 * still room, the other writes the same text with the running code's name from a signal handler.
 */
#include "vm/stack_guard.h"

#include <cstdio>

#include "core/console.h"
#include "platform/stack_guard.h"
#include "vm/context_code.h"
#include "vm/interpreter.h"
#include "vm/runtime_error.h"

void StackOverflowExit(const char* codeName)
{
    std::fputs("Stack Overflow detected!!! exiting...\n", stdout);
    std::fflush(stdout);
    DebugConsole->Output("Stack Overflow detected!!! exiting...\n");
    RaiseRuntimeError("Stack overflow detected - %s", codeName ? codeName : "<unknown>");
    throw QvZSLException(RValue{{0.0}, 0, VALUE_UNDEFINED});  // errors suppressed: still cannot go deeper
}

namespace {

// Runs in the signal handler: only signal-safe writes.
void ReportOverflow()
{
    // Written in pieces because printf-style formatting is not signal-safe.
    Platform_SignalSafeWrite("Stack Overflow detected!!! exiting...\nStack overflow detected - ");
    const VMExecContext* c = VMCurrentContext;
    Platform_SignalSafeWrite(c ? VM_ContextName(c) : "<unknown>");
    Platform_SignalSafeWrite("\n");
}

}  // namespace

void StackGuard_Install() { Platform_InstallStackGuard(ReportOverflow); }
