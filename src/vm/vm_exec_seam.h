// Minimal stand-in for the interpreter's entry, until the interpreter is built.
#pragma once

#include <cstdint>

struct RValue;
class CInstance;
class CCode;
class QvObjectBase;

// The arguments of the run in progress, which the argument getters and
// ExecuteCode read; installed by the interpreter and by Script_Execute.
extern RValue* VMCurrentArgs;
extern int32_t VMCurrentArgCount;

// Runs code for self and other and writes its result. Minimal: runs nothing,
// leaves result unchanged and returns false.
bool VMExec(CCode* code, CInstance* self, CInstance* other, RValue* result, QvObjectBase* locals, int32_t argc,
            RValue* args, int32_t unused, QvObjectBase* argumentsObject);

struct VMExecContext;

// Ends the context's run at once (pc = code size, call depth 0). Minimal:
// there are no runs yet, so it does nothing.
void VM_EndRun(VMExecContext* context);
