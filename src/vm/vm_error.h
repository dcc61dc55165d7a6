// The interpreter's raising entry and the argument-less form of
// RaiseRuntimeError. Both end in the same report and exception as
// RaiseRuntimeError; the difference is what happens while errors are
// suppressed: VM_Error ends the current run instead of letting it go on.
#pragma once

struct VMExecContext;

// Sets SuppressedErrorRaised on every raise. While errors are suppressed it
// ends the context's run and returns; otherwise it throws QvZSLException with
// the message (cut at 1,023 characters) and never returns.
[[gnu::format(printf, 2, 3)]] void VM_Error(VMExecContext* context, const char* format, ...);

// RaiseRuntimeError with a text that is not a format.
int RaiseRuntimeErrorText(const char* text);
