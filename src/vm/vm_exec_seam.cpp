#include "vm/vm_exec_seam.h"

RValue* VMCurrentArgs = nullptr;
int32_t VMCurrentArgCount = 0;

// Minimal: the interpreter replaces this function.
bool VMExec(CCode*, CInstance*, CInstance*, RValue*, QvObjectBase*, int32_t, RValue*, int32_t, QvObjectBase*)
{
    return false;
}

// Minimal: the interpreter replaces this function.
void VM_EndRun(VMExecContext*) {}
