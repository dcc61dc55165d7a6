// The debugger's stepping state, which the debugging loop and the break trap
// read and reset, and the evaluation of a breakpoint's condition.
#pragma once

#include <cstdint>

#include "vm/script_debug_hooks.h"

class CCode;
struct RValue;
struct VMExecContext;

// The stepping state (DebugStepState): step mode -1 none, 0, 1 or 2; the
// code, line and total call depth remembered when stepping began; the
// break-next flag (stop before the next instruction) and the single-step
// flag (the break trap leaves the break words removed). The mode and the two
// flags, which the interpreter's loops read, are the script engine's
// (vm/script_debug_hooks.h).
extern const CCode* DebugStepCode;
extern int32_t DebugStepLine;
extern int32_t DebugStepDepth;

// Reads a breakpoint's condition (a compiled expression, debug_expression.h)
// and evaluates it on the executing context with errors suppressed, into
// result (undefined when it left none). An evaluation that raised, and a
// condition that does not fit its code (not run), set SuppressedErrorRaised
// and leave result undefined.
void Debug_EvalBreakCondition(RValue* result, const uint8_t* code, int32_t size);

// ---- where a step stands and where it stops ----------------------------------
//
// A step compares positions: it ends at the first instruction that may end a
// step and stands at a new position (another code, or another position in
// the step's code), by the mode's depth rule. What a position is follows what
// the code carries:
//   - a line table and source text: the source line; every instruction may
//     end a step;
//   - a line table without source text: the line-table entry holding the
//     instruction (named by its code offset); only the instruction that
//     starts an entry may end a step;
//   - no line table (no debug-information file): the instruction's offset;
//     only the code's first instruction and its returns may end a step.
// A step that ends in code without source text tells the debugger where it
// stopped and why (a typed message, kind 1).
enum class StepLines { Source, Table, None };
struct StepPlace {
    int32_t position = -1;
    bool mayStop = false;
    StepLines lines = StepLines::None;
};
// The place of the context's current instruction, whose word is given.
StepPlace Debug_StepPlace(const VMExecContext* c, uint32_t word);
// The call depth stepping counts: the sum over the context chain of each
// context's call depth plus one.
int32_t Debug_StepDepth(const VMExecContext* c);
// Whether the step in progress ends at the context's current instruction
// (its word given); when it does, the debugger is told of a stop in code
// without source text.
bool Debug_StepEndsHere(const VMExecContext* c, uint32_t word);
