// The fields of a context that follow from its running code object: code
// buffer, line table, source and name. Set together whenever the running
// code changes (a run's entry, a call, a return), so that a call frame need
// only save the caller's code object.
#pragma once

#include "vm/code.h"
#include "vm/interpreter.h"

// The name a running code goes by.
inline const char* VM_RunningCodeName(const CCode* code)
{
    return code->name ? code->name : "<unknown>";
}

inline void VM_SetRunningCode(VMExecContext* c, CCode* code)
{
    c->code = code;
    c->buffer = code->codeBuffer.get();
    c->lineTable = code->lineTable.get();
    c->source = code->source;
    c->name = VM_RunningCodeName(code);
}
