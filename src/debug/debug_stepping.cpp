#include "debug/debug_stepping.h"

#include "core/value.h"
#include "debug/debug_expression.h"
#include "vm/runtime_error.h"

int32_t DebugStepMode = -1;
const CCode* DebugStepCode = nullptr;
int32_t DebugStepLine = -1;
int32_t DebugStepDepth = 0;
bool DebugBreakNext = false;
bool DebugSingleStep = false;

void Debug_EvalBreakCondition(RValue* result, const uint8_t* code, int32_t size)
{
    result->i64 = 0;
    result->flags = 0;
    result->kind = VALUE_UNDEFINED;
    DebugByteCursor in{code, code != nullptr ? size : 0, 0, false};
    DebugExpression condition;
    Debug_ReadExpression(&in, DebugExpressionKind::Condition, &condition);
    if (!condition.valid) {
        // A condition that does not fit its code is not run; it pauses as an
        // evaluation error does.
        SuppressedErrorRaised = true;
        return;
    }
    if (Debug_EvaluateExpression(&condition, result)) {
        ReleaseValue(result);
        result->i64 = 0;
        result->flags = 0;
        result->kind = VALUE_UNDEFINED;
        SuppressedErrorRaised = true;
    }
}
