// The script call stack as error reports and call-stack texts walk it.
//
// Innermost first: for each interpreter context from the current one to the
// oldest, the context's own position (the instruction being executed), then
// one position per script frame inside it, each frame naming its caller (the
// pc it saved, and the name, line table and source of the code it saved). A frame whose magic word is wrong
// means the stack is corrupt: the process stops at once.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "vm/context_code.h"
#include "vm/interpreter.h"

class VMBuffer;

struct CallStackPosition {
    const char* name;          // the code's name
    const VMBuffer* lineTable; // null without debug information
    const char* source;
    int32_t pc;
    bool isFrame;              // false for a context's current instruction
};

[[noreturn]] inline void CallStack_Corrupt()
{
    std::fputs("interpreter stack corrupt: call frame magic mismatch\n", stderr);
    std::abort();
}

// visit(const CallStackPosition&) for every position, innermost first.
template <class Visit>
void CallStack_Walk(Visit&& visit)
{
    for (VMExecContext* c = VMCurrentContext; c; c = c->previous) {
        visit(CallStackPosition{VM_ContextName(c), VM_ContextLineTable(c), VM_ContextSource(c), c->currentOffset,
                                false});
        VMCallFrame* f = c->frame;
        for (int32_t depth = 0; f && depth < c->callDepth; ++depth) {
            if (f->magic != kCallFrameMagic) CallStack_Corrupt();
            const CCode* code = f->code;
            if (!code) break;  // the base frame of the run
            visit(CallStackPosition{VM_RunningCodeName(code), code->lineTable.get(), code->source, f->pc, true});
            f = f->callerFrame;
        }
    }
}

// One script frame as the debugger shows it: the code and position the frame
// saved (its caller's), the caller's self, other, arguments and Locals.
struct CallStackFrameView {
    const CCode* code;
    int32_t pc;
    CInstance* self;
    CInstance* other;
    const uint8_t* args;  // argCount stack items of 16 bytes (read with VM_LoadValue)
    int32_t argCount;
    QvObjectBase* locals;
};

// visit(const CallStackFrameView&) for the script frames inside one context,
// newest first, at most `limit`, stopping at the run's base frame. Read only;
// a frame with a wrong magic word ends the walk.
template <class Visit>
void CallStack_ContextFrames(const VMExecContext* c, int32_t limit, Visit&& visit)
{
    const VMCallFrame* f = c->frame;
    for (int32_t depth = 0; f && depth < c->callDepth && depth < limit; ++depth) {
        if (f->magic != kCallFrameMagic || f->code == nullptr) break;
        const uint8_t* callerArgs = f->callerFrame ? VM_FrameArgs(f->callerFrame) : nullptr;
        visit(CallStackFrameView{f->code, f->pc, f->self, f->other, callerArgs, f->argCount, f->locals});
        f = f->callerFrame;
    }
}
