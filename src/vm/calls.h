// The call operation: built-ins, scripts, extension functions and method
// values, from bytecode (DoCall and the pre-decoded direct handlers) and from
// native code (CallMethod).
//
// Function indices: 0..99,999 built-ins, 100,000..499,999 scripts (499,999
// takes the script index from the first argument), 500,000 and above
// extension function (index - 500,000); 500,000 itself is an extension
// function everywhere, as the name lookup gives it out.
//
// A script call pushes a VMCallFrame below the arguments and switches the
// context; it never recurses natively. Arguments handed to built-ins and
// scripts are 8-byte aligned: a call whose arguments lie 4 bytes off moves
// them down first (the result still ends where the arguments ended).
#pragma once

#include <cstdint>

#include "core/builtin_handler.h"

struct RValue;
struct VMExecContext;
class CInstance;
class CScript;
class QvObjectBase;

// Pushes the frame and enters the script; returns the new stack pointer.
uint8_t* VMCallScript(CScript* script, int32_t argc, uint8_t* sp, VMExecContext* context, QvObjectBase* locals,
                      QvObjectBase* argumentsObject);

// Calls a callable value from native code; result receives what it returns.
void CallMethod(CInstance* self, CInstance* other, RValue& result, int32_t argc, const RValue& callee,
                RValue** args);

// While a built-in called from bytecode runs: where its arguments ended on
// the stack before any realignment moved them, i.e. where the stack stands
// once they are popped. Null outside such a call.
const uint8_t* VM_CallerArgumentsEnd();

// The handler of script_execute (null until it is registered). A call of it
// from bytecode whose first argument is a script id with code enters that
// script in place with the further arguments, as a direct call would (its
// frame, argument count and errors are those of a script call); any other
// first argument goes to the handler.
extern BuiltinFunctionHandler VMScriptExecuteHandler;

// "VMBadRefsIgnore" / "VMBadRefsCrash": skip calls of values that are not
// callable instead of raising.
extern bool VMBadRefsIgnore;

// The extension layer's call entry (extension function id, not the index),
// set when the extension packages are defined; while unset the result stays
// undefined.
extern void (*ExtensionCallFunctionHook)(CInstance* self, CInstance* other, int32_t id, int32_t argc, RValue* args,
                                         RValue* result);
