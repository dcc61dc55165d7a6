// Small programs about the stack discipline of bytecode: the ones the
// validation refuses (with the refusal's text) and balanced ones that run.
// The stack-depth tests run them; the bytecode fuzzer's seed writer turns
// them into its first inputs. They call the built-ins arg_count (answers its
// argument count), try_hook, try_unhook, finish_catch and fail.
#pragma once

#include <cstdint>

#include "core/value.h"
#include "objmodel/exceptions.h"
#include "vm/builtin_registry.h"
#include "vm/calls.h"
#include "vm/interpreter.h"
#include "vm/runtime_error.h"

namespace vmtest {

// ---- the built-ins the programs call ---------------------------------------

inline void StackArgCount(RValue& result, CInstance*, CInstance*, int32_t argc, RValue*)
{
    result.real = argc;
    result.kind = VALUE_REAL;
}
// try_hook(catch offset, finally offset) as the compiler's internal built-in.
inline void StackTryHook(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (argc < 2) return;
    const uint8_t* end = VM_CallerArgumentsEnd();
    VM_PushTryRecord(VMCurrentContext, static_cast<int32_t>(args[0].real), static_cast<int32_t>(args[1].real),
                     end ? end : reinterpret_cast<const uint8_t*>(args + argc));
}
inline void StackTryUnhook(RValue&, CInstance*, CInstance*, int32_t, RValue*) { VM_PopTryRecord(VMCurrentContext); }
inline void StackFinishCatch(RValue&, CInstance*, CInstance*, int32_t, RValue*) { ScriptException_FinishCatch(); }
inline void StackFail(RValue&, CInstance*, CInstance*, int32_t, RValue*) { RaiseRuntimeError("failed on purpose"); }

// Their names, in the order RegisterStackProgramBuiltins gives them indices.
inline constexpr const char* kStackBuiltinNames[] = {"arg_count", "try_hook", "try_unhook", "finish_catch", "fail"};
inline constexpr int32_t kStackBuiltinCount = 5;

inline void RegisterStackProgramBuiltins()
{
    const BuiltinFunctionHandler handlers[kStackBuiltinCount] = {StackArgCount, StackTryHook, StackTryUnhook,
                                                                 StackFinishCatch, StackFail};
    for (int32_t i = 0; i < kStackBuiltinCount; ++i) RegisterBuiltinFunction(kStackBuiltinNames[i], handlers[i], 0, 0);
}

// ---- the programs ----------------------------------------------------------

struct RefusedProgram {
    const char* fault;
    const char* source;
    int32_t arguments;
    const char* error;
};

// Each of these pops what it never pushed on some path through the code, or
// holds a word the validation refuses.
inline constexpr RefusedProgram kRefusedPrograms[] = {
    {"popz of a value with nothing pushed, in a script given one argument", "popz.v\nexit.i\n", 1,
     "Invalid bytecode at offset 0x00000000: pops below its stack frame"},
    {"a run of pops past the items pushed", "push.i 1\npopz.i\npopz.i\npopz.i\nexit.i\n", 0,
     "Invalid bytecode at offset 0x00000008: pops below its stack frame"},
    {"a branch join that underflows on the path that skips the push",
     "push.i 1\nbf skip\npush.i 5\nskip:\npopz.i\nexit.i\n", 0,
     "Invalid bytecode at offset 0x0000000c: pops below its stack frame"},
    {"a call with more arguments than values pushed", "push.i 1\nconv.i.v\ncall.i arg_count, 2\npopz.v\nexit.i\n",
     0, "Invalid bytecode at offset 0x00000008: pops below its stack frame"},
    {"a binary operation on one item", "push.i 1\nadd.i.i\npopz.i\nexit.i\n", 0,
     "Invalid bytecode at offset 0x00000004: pops below its stack frame"},
    {"a store of a value built from typed items (a pointer made of their bytes)",
     "push.e 2\npush.d 1.5\npush.i 7\npop.v.v local.x\nexit.i\n", 0,
     "Invalid bytecode at offset 0x00000014: reads a value where a typed item lies"},
    {"a conversion of a value made of int items", "push.i 7\npush.i 8\npush.i 9\npush.i 10\nconv.v.i\npopz.i\nexit.i\n", 0,
     "Invalid bytecode at offset 0x00000010: reads a value where a typed item lies"},
    {"a call whose lower argument is made of typed items",
     "push.d 1.5\npush.i 7\npush.i 8\npush.i 9\nconv.i.v\ncall.i arg_count, 2\npopz.v\nexit.i\n", 0,
     "Invalid bytecode at offset 0x0000001c: reads a value where a typed item lies"},
    {"popz of a value made of typed items", "push.d 1.5\npush.d 2.5\npopz.v\nexit.i\n", 0,
     "Invalid bytecode at offset 0x00000018: reads a value where a typed item lies"},
    {"a comparison of a value with one made of typed items",
     "push.d 1.5\npush.d 2.5\npush.i 7\nconv.i.v\nset.v.v eq\npopz.b\nexit.i\n", 0,
     "Invalid bytecode at offset 0x00000020: reads a value where a typed item lies"},
    {"an element store whose value would be read across its index and a value's bytes",
     "push.i 1\npush.i 1\nconv.i.v\npop.v.v local.a[]\nexit.i\n", 0,
     "Invalid bytecode at offset 0x0000000c: reads a value where a typed item lies"},
    {"a comparison of a value made of typed items with an operand type that has no item",
     "push.e 2\npush.d 1.5\npush.i 7\n.word 0x15B50300\npopz.b\nexit.i\n", 0,
     "Invalid bytecode at offset 0x00000014: reads a value where a typed item lies"},
    {"a comparison of a double with a value made of int items below it",
     "push.i 7\npush.i 8\npush.i 9\npush.i 10\npush.d 1.5\nset.d.v eq\npopz.b\nexit.i\n", 0,
     "Invalid bytecode at offset 0x0000001c: reads a value where a typed item lies"},
    {"an addition of a value made of a double and an int to an int",
     "push.i 6\npush.d 1.5\npush.i 7\npush.i 8\nadd.i.v\npopz.v\nexit.i\n", 0,
     "Invalid bytecode at offset 0x00000018: reads a value where a typed item lies"},
    {"an element read whose array would be made of typed items (a pointer made of their bytes)",
     "push.i 1\npush.i 2\npush.i 3\npush.i 4\npush.i 0\npushaf\npopz.v\nexit.i\n", 0,
     "Invalid bytecode at offset 0x00000014: reads a value where a typed item lies"},
    {"an element store whose stored value would be made of typed items",
     "push.d 1.5\npush.d 2.5\npush.i 0\nconv.i.v\npush.i 0\npopaf\nexit.i\n", 0,
     "Invalid bytecode at offset 0x00000024: reads a value where a typed item lies"},
    {"a value-to-value conversion with nothing pushed (it would take the frame for a value)", "conv.v.v\nexit.i\n", 0,
     "Invalid bytecode at offset 0x00000000: pops below its stack frame"},
    {"a value-to-value conversion of typed items", "push.d 1.5\npush.d 2.5\nconv.v.v\nexit.i\n", 0,
     "Invalid bytecode at offset 0x00000018: reads a value where a typed item lies"},
    {"an int read from half a double", "push.d 1.5\nconv.i.d\npopz.d\nexit.i\n", 0,
     "Invalid bytecode at offset 0x0000000c: reads part of an item"},
    {"a store to a local with nothing pushed", "pop.v.v local.x\nexit.i\n", 0, "Invalid bytecode at offset 0x00000000: pops below its stack frame"},
    {"popenv with no pushenv open", "body:\npush.i 1\npopz.i\npopenv body\nexit.i\n", 0,
     "Invalid bytecode at offset 0x00000008: popenv without an open pushenv"},
    {"the early-leave popenv with no pushenv open", "push.i 1\npopz.i\n.word 0xbbf00000\nexit.i\n", 0,
     "Invalid bytecode at offset 0x00000008: popenv without an open pushenv"},
    {"a break word with an operand, which the debugger trap would run as an instruction",
     ".word 0xff800000\n.word 0\n.word 0\nexit.i\n", 0, "Invalid bytecode at offset 0x00000000: break with an operand"},
    {"a debugger trap that is neither trap word, which would run itself for ever",
     ".word 0xff8f0000\nexit.i\n", 0, "Invalid bytecode at offset 0x00000000: debugger trap of an unknown form"},
    {"a constant push without its operand bit at the end of the code, which would read past it",
     "exit.i\n.word 0x00000000\n", 0, "Invalid bytecode at offset 0x00000004: operand runs past the end of the code"},
    {"a popenv after its block already closed",
     "push.i -1\npushenv done\nbody:\ndone:\npopenv body\npopenv body\nexit.i\n", 0,
     "Invalid bytecode at offset 0x0000000c: popenv without an open pushenv"},
};

struct AcceptedProgram {
    const char* construct;
    const char* source;
    double result;
};

inline constexpr AcceptedProgram kAcceptedPrograms[] = {
    {"balanced pushes and pops",
     "push.i 2\nconv.i.v\npush.i 3\nconv.i.v\nadd.v.v\npop.v.v local.a\npush.l.v local.a\nret.v\n", 5},
    {"a switch-like join of unequal depths popping no more than the shallower path holds",
     "push.i 3\npush.i 1\nbf join\npush.i 9\njoin:\nconv.i.v\nret.v\n", 9},
    {"a switch on a kept value with cases that break to one end",
     "push.i 2\nconv.i.v\n"
     "dup.v 0\npush.i 1\nconv.i.v\nset.v.v eq\nbt one\n"
     "dup.v 0\npush.i 2\nconv.i.v\nset.v.v eq\nbt two\n"
     "b end\n"
     "one:\npush.i 10\nconv.i.v\npop.v.v local.r\nb end\n"
     "two:\npush.i 20\nconv.i.v\npop.v.v local.r\nb end\n"
     "end:\npopz.v\npush.l.v local.r\nret.v\n",
     20},
    {"a built-in call with no arguments", "call.i arg_count, 0\nret.v\n", 0},
    {"a built-in call with one argument", "push.i 1\nconv.i.v\ncall.i arg_count, 1\nret.v\n", 1},
    {"a built-in call with three arguments",
     "push.i 1\nconv.i.v\npush.i 2\nconv.i.v\npush.i 3\nconv.i.v\ncall.i arg_count, 3\nret.v\n", 3},
    {"a with block over self",
     "push.i 4\nconv.i.v\npop.v.v local.r\npush.i -1\npushenv done\nbody:\npush.i 6\nconv.i.v\npop.v.v local.r\n"
     "done:\npopenv body\npush.l.v local.r\nret.v\n",
     6},
    {"a with block left early by a break",
     "push.i 1\nconv.i.v\npop.v.v local.r\npush.i -1\npushenv done\nbody:\n.word 0xbbf00000\nb out\ndone:\npopenv body\n"
     "out:\npush.l.v local.r\nret.v\n",
     1},
};

}  // namespace vmtest
