// The running code of a context: its code object and code buffer, set
// together whenever the running code changes (a run's entry, a call, a
// return), so that a call frame need only save the caller's code object. The
// name, source and line table are the code object's, read from it when an
// error or the debugger needs them.
#pragma once

#include "vm/code.h"
#include "vm/interpreter.h"
#include "vm/opcodes.h"

// The name a running code goes by.
inline const char* VM_RunningCodeName(const CCode* code)
{
    return code->name ? code->name : "<unknown>";
}

// The running code's bytes and tables are its code buffer's, read from it
// (a call or return switches only the code and the buffer).
inline const uint8_t* VM_CodeBytes(const VMExecContext* c)
{
    return c->buffer->code;
}
inline int32_t VM_CodeSize(const VMExecContext* c)
{
    return c->buffer->size;
}
inline const DispatchEntry* VM_HandlerTable(const VMExecContext* c)
{
    return static_cast<const DispatchEntry*>(c->buffer->handlerTable);
}
inline const int32_t* VM_InstructionIndex(const VMExecContext* c)
{
    return c->buffer->instructionIndex;
}

// Moves the running code to a branch word's target.
inline void VM_JumpTo(uint32_t word, VMExecContext* c)
{
    c->pc = c->currentOffset + 4 * vm::BranchOffset(word);
    c->ordinal = VM_InstructionIndex(c)[c->pc / 4];
}

inline void VM_SetRunningCode(VMExecContext* c, CCode* code)
{
    c->code = code;
    c->buffer = code->codeBuffer.get();
}

inline const char* VM_ContextName(const VMExecContext* c)
{
    return c->code ? VM_RunningCodeName(c->code) : "<unknown>";
}
inline const char* VM_ContextSource(const VMExecContext* c)
{
    return c->code ? c->code->source : nullptr;
}
inline const VMBuffer* VM_ContextLineTable(const VMExecContext* c)
{
    return c->code ? c->code->lineTable.get() : nullptr;
}
