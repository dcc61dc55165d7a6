#include "debug/debug_stepping.h"

#include "core/value.h"
#include "debug/debug_event_log.h"
#include "debug/debug_expression.h"
#include "vm/context_code.h"
#include "vm/line_tables.h"
#include "vm/opcodes.h"
#include "vm/runtime_error.h"
#include "vm/vm_buffer.h"

const CCode* DebugStepCode = nullptr;
int32_t DebugStepLine = -1;
int32_t DebugStepDepth = 0;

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

StepPlace Debug_StepPlace(const VMExecContext* c, uint32_t word)
{
    StepPlace place;
    const VMBuffer* table = VM_ContextLineTable(c);
    const int32_t offset = c->currentOffset;
    if (table == nullptr || table->size < 8) {
        const uint8_t op = vm::HandlerIndex(word);
        place.position = offset;
        place.mayStop = offset == 0 || op == vm::kOpRet || op == vm::kOpExit;
        return place;
    }
    const LineTableEntry* entry = FindLineEntry(table, offset);
    const char* source = VM_ContextSource(c);
    if (source != nullptr && *source != '\0') {
        place.lines = StepLines::Source;
        place.position = LineNumberForEntry(entry, source);
        place.mayStop = true;
        return place;
    }
    place.lines = StepLines::Table;
    place.position = entry != nullptr ? entry->CodeOffset() : -1;
    place.mayStop = entry != nullptr && entry->CodeOffset() == offset;
    return place;
}

int32_t Debug_StepDepth(const VMExecContext* c)
{
    int32_t depth = 0;
    for (; c != nullptr; c = c->previous) depth += c->callDepth + 1;
    return depth;
}

namespace {

void TellWhereTheStepStopped(const VMExecContext* c, const StepPlace& place, uint32_t word)
{
    static constexpr char kTableRule[] = "no source text, so steps stop where its line table starts a line";
    static constexpr char kNoTableRule[] = "no line table, so steps stop at its first instruction and its returns";
    const char* name = VM_ContextName(c);
    const int32_t offset = c->currentOffset;
    if (place.lines == StepLines::Table) {
        Debug_LogEvent(1, "Step stopped in %s at offset %d: %s", name, offset, kTableRule);
    } else if (offset == 0) {
        Debug_LogEvent(1, "Step stopped in %s at its first instruction: %s", name, kNoTableRule);
    } else {
        const char* what = vm::HandlerIndex(word) == vm::kOpExit ? "exit" : "return";
        Debug_LogEvent(1, "Step stopped in %s at the %s at offset %d: %s", name, what, offset, kNoTableRule);
    }
}

}  // namespace

// A step ends at a place that may end one and stands somewhere new, by the
// step mode: 0 at any depth; 1 no deeper than where it began; 2 no deeper and
// in another code. A step begun with no code running (paused between frames)
// began above every depth, so it ends at the first such place run whatever
// its mode.
bool Debug_StepEndsHere(const VMExecContext* c, uint32_t word)
{
    const StepPlace place = Debug_StepPlace(c, word);
    if (!place.mayStop) return false;
    const bool otherCode = c->code != DebugStepCode;
    if (!otherCode && place.position == DebugStepLine) return false;
    const bool ends = DebugStepMode == kDebugStepInto || DebugStepCode == nullptr ||
                      (Debug_StepDepth(c) <= DebugStepDepth && (DebugStepMode != kDebugStepOut || otherCode));
    if (ends && place.lines != StepLines::Source) TellWhereTheStepStopped(c, place, word);
    return ends;
}
