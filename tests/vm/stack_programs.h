// Small programs about the stack discipline of bytecode: the ones the
// validation refuses (with the refusal's text) and balanced ones that run.
// The stack-depth tests run them; the bytecode fuzzer's seed writer turns
// them into its first inputs. They call the built-ins arg_count (answers its
// argument count), try_hook, try_unhook, finish_catch and fail.
#pragma once

#include <cstdint>

#include "core/value.h"
#include "objmodel/exceptions.h"
#include "vm/arg_getters.h"
#include "vm/builtin_registry.h"
#include "vm/calls.h"
#include "vm/interpreter.h"
#include "vm/runtime_error.h"

namespace vmtest {

// ---- the built-ins the programs call ---------------------------------------

inline void StackArgCount(RValue& result, CInstance*, CInstance*, int32_t argc, RValue*)
{
    // The count comes from the call itself and the arguments are not read, so a program can show
    // how many the VM passed whatever they hold. "call.i arg_count, 3" followed by ret.v must
    // return 3, and a call with no arguments gives 0 without touching the argument pointer.
    result.real = argc;
    // The number counts as a real only together with its kind. On the stack the result is a whole
    // value of 16 bytes, which is why the programs drop it with popz.v, or return it with ret.v,
    // and never with popz.i.
    result.kind = VALUE_REAL;
}
// try_hook(catch offset, finally offset) as the compiler's internal built-in.
inline void StackTryHook(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    // This guard has to come before args[0] and args[1] are read: with zero or one argument the
    // second would lie outside what the call passed. Such a call pushes no try record and leaves
    // the result as it was handed in, so a later raise is not caught on its account.
    if (argc < 2) return;
    // The try record needs the place just past the call's arguments, and args + argc stands in
    // when the VM gives no end. The programs push the finally offset first and the catch offset
    // last, so with -1 then 52 pushed, args[0] is 52 and args[1] is -1, and the end lies past the
    // value pushed first. Both conversions finish before VM_PushTryRecord is entered, so an
    // argument that raises leaves no half-made record behind.
    const uint8_t* end = VM_CallerArgumentsEnd();
    // Read as the engine's hook reads them: any value (a NaN, a string) the
    // fuzzer hands over converts or raises.
    VM_PushTryRecord(VMCurrentContext, GetArgInt32(args, 0), GetArgInt32(args, 1),
                     end ? end : reinterpret_cast<const uint8_t*>(args + argc));
}
// Drops one try record of the current context and ignores its arguments. The catch blocks that
// finish call it first, so that a later raise does not come back to the same handler. Because any
// argument count is accepted here, "call.i try_unhook, 2" in the second handler loop program fails
// on the stack alone: two arguments need 32 bytes and the exception is only 16, so the call stops
// before this body runs and the record stays.
inline void StackTryUnhook(RValue&, CInstance*, CInstance*, int32_t, RValue*) { VM_PopTryRecord(VMCurrentContext); }
// The programs call this after try_unhook, while the exception value is still on the stack. It
// takes nothing from there: the popz.v after the call drops the call's own result, and one more
// popz.v, or a pop.v.v into a local, takes the exception. Leaving out that last pop would leave a
// value on the stack that the other path into the code after the catch block does not have.
inline void StackFinishCatch(RValue&, CInstance*, CInstance*, int32_t, RValue*) { ScriptException_FinishCatch(); }
// Control does not come back to the instruction after this call; it goes to the catch offset of
// the open try record, or out of the run as an error. The pass still follows the path after the
// call, which is what the try body falling into its catch block relies on. In the first handler
// loop program the catch offset 28 is this very call (four 4-byte instructions, an 8-byte call and
// a 4-byte popz.v come before it), so each raise lands on the next one.
inline void StackFail(RValue&, CInstance*, CInstance*, int32_t, RValue*) { RaiseRuntimeError("failed on purpose"); }

// Their names, in the order RegisterStackProgramBuiltins gives them indices.
inline constexpr const char* kStackBuiltinNames[] = {"arg_count", "try_hook", "try_unhook", "finish_catch", "fail"};
// Has to equal the number of names above. The names array takes its size from its initializer, so
// a larger count would make the registration loop read past its end and would fill the handler
// table up with null pointers. A smaller count does not compile, because the handler table would
// have more initializers than elements.
inline constexpr int32_t kStackBuiltinCount = 5;

// The stack-depth tests call this in SetUp, so the five names are registered before any test turns
// text such as "call.i arg_count, 0" into code. Anything else that assembles these programs needs
// the same registration first.
inline void RegisterStackProgramBuiltins()
{
    // Entry i belongs to kStackBuiltinNames[i] by position alone. All the handlers share one
    // signature, so two entries in the wrong order would still compile and, for example, make
    // try_unhook finish a catch instead of dropping the record. A new built-in needs its name, its
    // handler and the count changed together.
    const BuiltinFunctionHandler handlers[kStackBuiltinCount] = {StackArgCount, StackTryHook, StackTryUnhook,
                                                                 StackFinishCatch, StackFail};
    // Ascending order registers arg_count first and fail last. The same two zeros go with every
    // entry, although the programs call arg_count with anything from no arguments to eight; the
    // handlers go by the argc they are given at the call.
    for (int32_t i = 0; i < kStackBuiltinCount; ++i) RegisterBuiltinFunction(kStackBuiltinNames[i], handlers[i], 0, 0);
}

// ---- the programs ----------------------------------------------------------

struct RefusedProgram {
    // Names the case in the test's trace when an expectation fails; it is not compared with
    // anything, unlike the error text.
    const char* fault;
    // Assembler text, one instruction a line; labels take no bytes. The offset in the error
    // depends on the sizes of what comes before: push.i with a small number, conv, popz and
    // branches take 4 bytes, a call, a string push or a variable push 8, push.d 12. Two push.d
    // therefore put the following popz.v at 24, the 0x00000018 in its error. Adding or removing an
    // instruction ahead of the faulty one means changing that offset too.
    const char* source;
    // The argument count the code is built with. The run is given one real argument whatever
    // stands here. Arguments are not items of the frame: the script with a count of 1 that starts
    // with popz.v is still refused at offset 0.
    int32_t arguments;
    // Compared as a whole, offset and wording. "Lies" stands where the pass knows the bytes belong
    // to a typed item; "may lie" where paths disagree at a join or it has lost track of the items,
    // as after 40 values pushed on top or an exchange that split a value.
    const char* error;
};

// Each of these pops what it never pushed on some path through the code, or
// holds a word the validation refuses.
inline constexpr RefusedProgram kRefusedPrograms[] = {
    {"a typed dup of a string value read as a value (both copies would let the string go)",
     "push.s \"x\"\nconv.s.v\ndup.i 3\npopz.v\npopz.v\nexit.i\n", 0,
     "Invalid bytecode at offset 0x00000010: reads a value where a typed item lies"},
    {"popz of a value with nothing pushed, in a script given one argument", "popz.v\nexit.i\n", 1,
     "Invalid bytecode at offset 0x00000000: pops below its stack frame"},
    {"a run of pops past the items pushed", "push.i 1\npopz.i\npopz.i\npopz.i\nexit.i\n", 0,
     "Invalid bytecode at offset 0x00000008: pops below its stack frame"},
    {"a branch join that underflows on the path that skips the push",
     "push.v argument.arg0\npush.i 1\nset.i.v eq\nbf skip\npush.i 5\nskip:\npopz.i\nexit.i\n", 1,
     "Invalid bytecode at offset 0x00000018: pops below its stack frame"},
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
    // Where the paths disagree the items are not known; a value read there
    // is refused unless every path has values in those bytes.
    {"a pushenv whose target is a comparison of values, which would read its with record as a value",
     "push.i 1\nconv.i.v\npush.i 2\nconv.i.v\njoin:\nset.v.v eq\npush.i -1\npushenv join\nexit.i\n", 0,
     "Invalid bytecode at offset 0x00000010: reads a value where a typed item may lie"},
    {"a branch to itself that pops typed items until one is true, then a value read below them",
     "push.i 5\nconv.i.v\npush.i 1\npush.i 2\npush.d 2.5\npush.i 0\nagain:\nbf again\npopz.v\nexit.i\n", 0,
     "Invalid bytecode at offset 0x00000024: reads a value where a typed item may lie"},
    {"a join of a value with int items, read as a value",
     "push.i 1\nconv.i.v\npush.i 0\nbf ints\npush.i 2\nconv.i.v\nb join\n"
     "ints:\npush.i 1\npush.i 3\npush.i 2\npush.i 1\njoin:\npopz.v\nexit.i\n",
     0, "Invalid bytecode at offset 0x0000002c: reads a value where a typed item may lie"},
    {"a join of values with int items below the agreeing top",
     "push.i 1\nconv.i.v\npush.i 1\nconv.i.v\npush.i 0\nbf ints\npush.i 2\nconv.i.v\nb join\n"
     "ints:\npopz.v\npush.i 1\npush.i 3\npush.i 2\npush.i 1\npush.i 4\nconv.i.v\njoin:\n"
     "add.v.v\npopz.v\nexit.i\n",
     0, "Invalid bytecode at offset 0x00000040: reads a value where a typed item may lie"},
    {"a 16-byte item of stale bytes (an exchange that moves the stack pointer back) read as a value",
     "push.i 0\npush.i 1\npush.i 3\npush.i 2\npush.i 1\npopz.i\npopz.i\npopz.i\npopz.i\n"
     "pop.e.i -1024\npopz.v\nexit.i\n",
     0, "Invalid bytecode at offset 0x00000028: reads a value where a typed item lies"},
    {"stale bytes too many to follow, read as a value", "push.i 0\npop.e.i -32768\npopz.v\nexit.i\n", 0,
     "Invalid bytecode at offset 0x00000008: reads a value where a typed item may lie"},
    {"a value read across two values after an exchange split one",
     "push.i 1\nconv.i.v\npush.i 2\nconv.i.v\npop.e.i 256\npopz.v\nexit.i\n", 0,
     "Invalid bytecode at offset 0x00000014: reads a value where a typed item may lie"},
    {"a value below a with record, read after the record was popped as an item",
     "push.i 1\nconv.i.v\npush.i -1\npushenv done\nbody:\npop.e.i 768\npopz.v\ndone:\npopenv body\nexit.i\n",
     0, "Invalid bytecode at offset 0x00000014: reads a value where a typed item may lie"},
    {"a read through a scope on the stack over int items, then the ints read as a value",
     "push.i 1\npush.i 2\npush.i 3\npush.i 1\npush.i -1\npush.v stack.x\npopz.v\npopz.v\nexit.i\n", 0,
     "Invalid bytecode at offset 0x00000020: reads a value where a typed item lies"},
    {"a with block whose target object would be made of two doubles",
     "push.d 1.5\npush.d 2.5\n.word 0xba800001\nbody:\ndone:\npopenv body\nexit.i\n", 0,
     "Invalid bytecode at offset 0x00000018: reads a value where a typed item lies"},
    {"a with block over the value below a -9 code, which int items make",
     "push.i 1\npush.i 2\npush.i 3\npush.i 1\npush.i -9\npushenv done\nbody:\ndone:\npopenv body\nexit.i\n", 0,
     "Invalid bytecode at offset 0x00000014: reads a value where a typed item lies"},
    {"a read through the stack-top scope whose target value would be made of int items",
     "push.i 1\npush.i 2\npush.i 3\npush.i 1\npush.v stacktop.x\npopz.v\nexit.i\n", 0,
     "Invalid bytecode at offset 0x00000010: reads a value where a typed item lies"},
    {"a store through the stack-top scope whose target value would be made of doubles",
     "push.d 1.5\npush.d 2.5\npush.i 1\nconv.i.v\npop.i.v stacktop.x\nexit.i\n", 0,
     "Invalid bytecode at offset 0x00000020: reads a value where a typed item lies"},
    {"popz of a value made of typed items, under the break handler's index with another byte",
     "push.d 1.5\npush.d 2.5\n.word 0x9f050000\nexit.i\n", 0,
     "Invalid bytecode at offset 0x00000018: reads a value where a typed item lies"},
    {"a store through a scope on the stack of a value on top made of typed items",
     "push.i -1\npush.d 1.5\npush.i 7\npush.i 8\npop.i.v stack.x\nexit.i\n", 0,
     "Invalid bytecode at offset 0x00000018: reads a value where a typed item lies"},
    {"a store to a stack-top target with an index, of a value below them made of typed items",
     "push.i 1\npush.i 2\npush.i 3\npush.i 4\npush.i 1\nconv.i.v\npush.i 0\npop.v.v stacktop.x[]\nexit.i\n", 0,
     "Invalid bytecode at offset 0x0000001c: reads a value where a typed item lies"},
    {"a store through a scope on the stack over typed items (its value, or the target any stack-top scope takes)",
     "push.i 1\npush.i 2\npush.i 3\npush.i 4\npush.i -1\npop.v.v stack.x\nexit.i\n", 0,
     "Invalid bytecode at offset 0x00000014: reads a value where a typed item lies"},
    {"a popenv whose body moved the bytes below its record, then a read of the value it found there",
     "push.i 1\nconv.i.v\npush.i -1\npushenv done\nbody:\npop.e.i 3\ndone:\npopenv body\npopz.v\n"
     "exit.i\n",
     0, "Invalid bytecode at offset 0x00000018: reads a value where a typed item may lie"},
};

// Each of these pops below its frame, or pops a with record none opened,
// only on a path that a run may never take: after a call (which may throw,
// exit or never return) or on the side of a branch its constant condition
// never takes. The validation does not refuse them; they run checked and
// raise the underflow when it happens (error), or run through (result).
struct CheckedProgram {
    const char* construct;
    // Built with an argument count of 0 and run without arguments. A catch offset written as a
    // number has to match the layout: in the try program, four 4-byte instructions, then three
    // calls of 8 bytes each followed by a 4-byte popz.v, make 16 + 36 = 52, the start of "call.i
    // try_unhook, 0". An instruction added before that point moves the catch block, and the 52
    // must move with it.
    const char* source;
    // Compared with the returned real only when the run comes back without an error. In the
    // entries that raise, the 0 is a filler that is not looked at.
    double result;
    // An empty text means the run has to return, and the test holds to it both ways: a raise is
    // compared with the empty text and fails, and a return fails if a text is given. In the
    // example with two popz.v after a call, the call takes 8 bytes and the first popz.v 4, so the
    // second stands at 0x0000000c, with 0 bytes left where a value needs 16.
    const char* error;
};

// The first entry shows why these are not refused. bf pops the 1 and does not branch, 5 is pushed,
// and conv.i.v at skip makes it the result. Had bf branched, conv.i.v would have found 0 bytes
// where it needs 4, but the constant 1 rules that out. The refused branch join has the same shape
// with a condition computed from an argument, so there either side can run. The entries with calls
// are let through because the code after a call may not be reached.
inline constexpr CheckedProgram kCheckedPrograms[] = {
    {"a branch join whose underflowing path its constant condition never takes",
     "push.i 1\nbf skip\npush.i 5\nskip:\nconv.i.v\nret.v\n", 5, ""},
    {"the same branch taken by a constant true", "push.i 0\nbf skip\nexit.i\nskip:\npush.i 1\nbt done\npopz.v\n"
     "done:\npush.i 6\nconv.i.v\nret.v\n", 6, ""},
    {"a pop below the frame after a call, raised when it happens",
     "call.i arg_count, 0\npopz.v\npopz.v\nexit.i\n", 0,
     "Stack underflow at offset 0x0000000c: 0 bytes on the stack, the code needs 16"},
    {"a try body ending in a call that always raises, falling into the catch block's pop of the exception",
     "push.i -1\nconv.i.v\npush.i 52\nconv.i.v\ncall.i try_hook, 2\npopz.v\ncall.i fail, 0\npopz.v\n"
     "call.i arg_count, 0\npopz.v\n"
     "call.i try_unhook, 0\npopz.v\ncall.i finish_catch, 0\npopz.v\npop.v.v local.e\npush.i 2\nconv.i.v\nret.v\n",
     2, ""},
    {"a popenv with no open pushenv after a call", "call.i arg_count, 0\npopz.v\nbody:\npopenv body\nexit.i\n", 0,
     "Stack underflow at offset 0x0000000c: 0 bytes on the stack, the code needs 4"},
};

// Each of these reads a value where typed items lie only when what the stack
// holds at run time asks for it: a scope item or a with code of -9 or -10
// that takes target values, a return to a calling script, a scope that no
// instance id can have. The validation does not refuse them; the run stops
// with the error when it happens.
struct FaultingProgram {
    const char* fault;
    // Run without arguments. Four push.i in a row make 16 bytes, the size of one value, so a scope
    // or with code that takes a target value finds enough bytes but of the wrong type. That keeps
    // these apart from the underflow cases, where the bytes themselves are missing.
    const char* source;
    // Each entry needs a text here, since a run that returns gives an empty one and the test has
    // no result to compare. In the instance entries 2147483647 + 100000 gives 2147583647, which is
    // above the int32 range; a sum kept in 32 bits would wrap to -2147383649 and the message would
    // show that instead.
    const char* error;
};

// What decides these cases is known only during the run. In the computed with code, -10 + 1 gives
// -9 at the add, and pushenv at 0x0000001c then asks for a value where four ints lie. In the entry
// that branches to into, the path that falls in brings -1, which needs no value below it, while
// the path actually taken brings -9 over four ints; the constant pushed just before pushenv
// therefore does not settle which code arrives.
inline constexpr FaultingProgram kFaultingPrograms[] = {
    {"a read through a scope item of -9 whose target value would be made of int items",
     "push.i 1\npush.i 2\npush.i 3\npush.i 1\npush.i -9\npush.v stack.x\npopz.v\nexit.i\n",
     "Invalid bytecode at offset 0x00000014: reads a value where a typed item may lie"},
    {"a store through a scope item of -10 whose container and key are values, but not the value below them",
     "push.i 1\npush.i 2\npush.i 3\npush.i 1\npush.i 5\nconv.i.v\npush.i 6\nconv.i.v\npush.i -10\npop.v.v stack.x\n"
     "exit.i\n",
     "Invalid bytecode at offset 0x00000024: reads a value where a typed item may lie"},
    {"a with block over a computed code of -9, whose value below would be made of int items",
     "push.i 1\npush.i 2\npush.i 3\npush.i 1\npush.i -10\npush.i 1\nadd.i.i\npushenv done\nbody:\ndone:\n"
     "popenv body\nexit.i\n",
     "Invalid bytecode at offset 0x0000001c: reads a value where a typed item may lie"},
    {"a with block entered by a branch with a -9 code over int items, past the constant code pushed before it",
     "push.i 0\nbf other\npush.i -1\ninto:\npushenv done\nbody:\ndone:\npopenv body\nexit.i\n"
     "other:\npush.i 1\npush.i 2\npush.i 3\npush.i 1\npush.i -9\nb into\n",
     "Invalid bytecode at offset 0x0000000c: reads a value where a typed item may lie"},
    // The instance flag adds 100,000 to a scope item from the stack.
    {"a read through an instance scope item beyond the largest id",
     "push.i 2147483647\n.word 0xc0050000\n.word 0xc0000000\npopz.v\nexit.i\n",
     "Unable to find any instance for object index '2147583647' name '<undefined>'"},
    {"a store through an instance scope item beyond the largest id",
     "push.i 1\nconv.i.v\npush.i 2147483647\n.word 0x45550000\n.word 0xc0000000\nexit.i\n",
     "Unable to find any instance for object index '2147583647'"},
};

// Catch blocks that raise again before their try record is gone: the run
// resumes at the same handler again and again. Each resume counts as a
// branch, so the loop pumps the messages (and a watchdog there can end it).
inline constexpr const char* kHandlerLoopPrograms[] = {
    // The handler itself calls a built-in that always raises.
    "push.i -1\nconv.i.v\npush.i 28\nconv.i.v\ncall.i try_hook, 2\npopz.v\ncall.i fail, 0\npopz.v\nexit.i\n",
    // The handler's call takes more items than the exception: it underflows
    // (found by the bytecode fuzzer).
    "push.i -1\nconv.i.v\npush.i 28\nconv.i.v\ncall.i try_hook, 2\npopz.v\ncall.i try_unhook, 2\npopz.v\n"
    "exit.i\n",
};

// There is no error field because these programs have to run to the end: the test expects no
// exception and then compares the result.
struct AcceptedProgram {
    const char* construct;
    // Each program ends in ret.v with a number on top, since the test reads the real of what comes
    // back. Items left under the result are allowed, as the joins of unequal depth show.
    const char* source;
    // Compared for exact equality, which holds because the programs work with small whole numbers
    // that a double represents exactly.
    double result;
};

// These guard against refusing too much. In the join of paths with different numbers of values, bf
// pops the 0 and goes to two, so 100, 10, 2 and 3 lie on the stack: 2 + 3 is 5, and 5 + 10 is 15,
// with 100 left below. The other path would bring only 100, 10 and 1, still enough for both
// additions. A join is thus accepted at unequal depths as long as the shallower path holds what
// the code after it pops, with values where values are read.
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
    {"a join whose paths push different values on the same items",
     "push.i 10\nconv.i.v\npush.i 0\nbf two\npush.i 1\nconv.i.v\nb join\ntwo:\npush.i 2\nconv.i.v\njoin:\n"
     "add.v.v\nret.v\n",
     12},
    {"a join of paths that leave different numbers of values",
     "push.i 100\nconv.i.v\npush.i 10\nconv.i.v\npush.i 0\nbf two\npush.i 1\nconv.i.v\nb join\n"
     "two:\npush.i 2\nconv.i.v\npush.i 3\nconv.i.v\njoin:\nadd.v.v\nadd.v.v\nret.v\n",
     15},
    {"a loop adding to a sum kept on the stack",
     "push.i 3\nconv.i.v\npop.v.v local.n\npush.i 0\nconv.i.v\nloop:\npush.i 2\nconv.i.v\nadd.v.v\n"
     "push.l.v local.n\npush.i 1\nsub.i.v\npop.v.v local.n\npush.l.v local.n\npush.i 0\nset.i.v gt\nbt loop\n"
     "ret.v\n",
     6},
    {"a with block over a kept value read after the block",
     "push.i 5\nconv.i.v\npush.i -1\npushenv done\nbody:\npush.i 6\nconv.i.v\npop.v.v local.r\n"
     "done:\npopenv body\npush.l.v local.r\nadd.v.v\nret.v\n",
     11},
    {"a switch case with a call of eight arguments over a kept int and the switch value",
     "push.i 2\npush.i 1\nconv.i.v\ndup.v 0\npush.i 1\nconv.i.v\nset.v.v eq\nbf end\n"
     "push.i 1\nconv.i.v\npush.i 1\nconv.i.v\npush.i 1\nconv.i.v\npush.i 1\nconv.i.v\n"
     "push.i 1\nconv.i.v\npush.i 1\nconv.i.v\npush.i 1\nconv.i.v\npush.i 1\nconv.i.v\n"
     "call.i arg_count, 8\npop.v.v local.r\nend:\npopz.v\npopz.i\npush.l.v local.r\nret.v\n",
     8},
    {"a value and an int swapped by an exchange, then stored to an element",
     "push.i 4\nconv.i.v\npush.i 0\npop.e.i 4\npop.i.v local.a[]\npush.i 0\npush.v local.a[]\nret.v\n",
     4},
    {"a with block left early by a break",
     "push.i 1\nconv.i.v\npop.v.v local.r\npush.i -1\npushenv done\nbody:\n.word 0xbbf00000\nb out\ndone:\npopenv body\n"
     "out:\npush.l.v local.r\nret.v\n",
     1},
};

}  // namespace vmtest
