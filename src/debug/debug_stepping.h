// The debugger's stepping state, which the debugging loop and the break trap
// read and reset, and the evaluation of a breakpoint's condition.
#pragma once

#include <cstdint>

class CCode;
struct RValue;

// The stepping state (DebugStepState): step mode -1 none, 0, 1 or 2; the
// code, line and total call depth remembered when stepping began; the
// break-next flag (stop before the next instruction) and the single-step
// flag (the break trap leaves the break words removed).
extern int32_t DebugStepMode;
inline constexpr int32_t kDebugStepNone = -1, kDebugStepInto = 0, kDebugStepOver = 1, kDebugStepOut = 2;
extern const CCode* DebugStepCode;
extern int32_t DebugStepLine;
extern int32_t DebugStepDepth;
extern bool DebugBreakNext;
extern bool DebugSingleStep;

// Reads a breakpoint's condition (a compiled expression, debug_expression.h)
// and evaluates it on the executing context with errors suppressed, into
// result (undefined when it left none). An evaluation that raised, and a
// condition that does not fit its code (not run), set SuppressedErrorRaised
// and leave result undefined.
void Debug_EvalBreakCondition(RValue* result, const uint8_t* code, int32_t size);
