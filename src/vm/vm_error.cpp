/*
 * A raise first sets the flag, then either ends the run or formats into a stack buffer and throws.
 */
#include "vm/vm_error.h"

#include <cstdarg>
#include <cstdio>

#include "vm/error_report.h"
#include "vm/runtime_error.h"
#include "vm/interpreter.h"

void VM_Error(VMExecContext* context, const char* format, ...)
{
    SuppressedErrorRaised = true;
    if (ErrorsSuppressed) {
        VM_EndRun(context);
        return;
    }
    char message[kRuntimeErrorBufferSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof(message), format, args);
    va_end(args);
    ReportRuntimeError(message);  // throws: never returns
}

int RaiseRuntimeErrorText(const char* text)
{
    // Passing the text through "%s" keeps its percent signs literal; null becomes an empty
    // message.
    return RaiseRuntimeError("%s", text ? text : "");
}
