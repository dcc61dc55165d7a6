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
        visit(CallStackPosition{c->name ? c->name : "<unknown>", c->lineTable, c->source, c->currentOffset, false});
        VMCallFrame* f = c->frame;
        for (int32_t depth = 0; f && depth < c->callDepth; ++depth) {
            if (f->magic != kCallFrameMagic) CallStack_Corrupt();
            const CCode* code = f->code;
            if (!code) break;  // the base frame of the run
            visit(CallStackPosition{VM_RunningCodeName(code), code->lineTable.get(), code->source, f->pc, true});
            f = f->framePosition < 0 ? nullptr : reinterpret_cast<VMCallFrame*>(VM_StackAt(c, f->framePosition));
        }
    }
}
