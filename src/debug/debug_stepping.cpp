#include "debug/debug_stepping.h"

#include <cstring>

#include "core/memory_manager.h"
#include "core/value.h"
#include "vm/code.h"
#include "vm/interpreter.h"
#include "vm/runtime_error.h"
#include "vm/vm_buffer.h"

int32_t DebugStepMode = -1;
const char* DebugStepSource = nullptr;
int32_t DebugStepLine = -1;
int32_t DebugStepDepth = 0;
bool DebugBreakNext = false;
bool DebugSingleStep = false;

void Debug_EvalBreakCondition(RValue* result, const uint8_t* code, int32_t size)
{
    result->i64 = 0;
    result->flags = 0;
    result->kind = VALUE_UNDEFINED;
    if (!code || size <= 0) return;

    // A code object of its own over a private copy of the bytes:
    // the dispatch tables are shared per code pointer, and the copy dies
    // with this run, so no stale tables can outlive it.
    CCode condition(0x7FFFFFFF, 0);
    condition.name = "breakpoint condition";
    condition.codeBuffer = std::make_unique<VMBuffer>();
    auto* bytes = static_cast<uint8_t*>(KV_ALLOC(static_cast<size_t>(size) + 4, true));
    std::memcpy(bytes, code, static_cast<size_t>(size));
    condition.codeBuffer->code = bytes;
    condition.codeBuffer->ownsCode = true;
    condition.codeBuffer->size = size;

    VMExecContext* current = VMCurrentContext;
    struct Suppress {
        bool saved = ErrorsSuppressed;
        Suppress() { ErrorsSuppressed = true; }
        ~Suppress() { ErrorsSuppressed = saved; }
    } suppress;
    try {
        VMExec(&condition, current ? current->self : nullptr, current ? current->other : nullptr, result, nullptr, 0,
               nullptr, 0, nullptr);
    } catch (const QvZSLException&) {
        // A script throw out of the condition counts as an error.
        SuppressedErrorRaised = true;
    }
}
