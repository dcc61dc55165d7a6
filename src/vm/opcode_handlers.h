// The opcode handlers and the 32-entry handler table the decoding loop uses.
#pragma once

#include <cstdint>

#include "vm/interpreter.h"

// The general handler of every opcode index (low five bits of the byte).
extern const VMHandler VMHandlerTable[32];

// Inline cases of the pre-decoded loops.
enum FastOp : uint8_t {
    kFastGeneric = 0,
    kFastEnd,            // end of code (the entry after the last instruction): aux = its ordinal
    kFastPushInt16,      // push.i / push.e: aux = the immediate
    kFastPushInt32,      // push.i with an int32 operand: aux = the value
    kFastPushLocal,      // push.l: aux = slot
    kFastPopLocal,       // pop.v.v local, no index: aux = slot
    kFastAddII,          // add.i.i
    kFastSubII,          // sub.i.i
    kFastSetII,          // set.i.i kinds 1-6: aux = kind
    kFastBranch,         // b: aux = target ordinal
    kFastBranchTrue,     // bt
    kFastBranchFalse,    // bf
    kFastCallScript,     // call.i to a script: aux = script index
    kFastCallBuiltin,    // call.i to a built-in: aux = built-in index
    kFastPopzI,          // popz of a 4-byte item
    kFastDup4,           // dup of one 4-byte typed item
    kFastPushArgument,   // push.v builtin.argumentN, no index: aux = variable slot
    kFastRealArith,      // add, sub, mul of a real pair (VM_RealPair): aux = 0 add, 1 sub, 2 mul
    kFastRetValue,       // ret.v
    kFastSetNum,         // set kinds 1-6 of other typed pairs (VM_SetPlainNumbers): aux = kind
    kFastPushArgScope,   // push.v argument.argN, no index: aux = variable slot
    kFastChecked,        // stack use checked at run time (check, stack_depth.h)
    kFastSetVarInt,      // set.i.v kinds 1-6 (a variable against an int32): aux = kind
    kFastSetIIJump,      // kFastSetII followed by a proven bt or bf: taken together
    kFastSetVarIntJump,  // kFastSetVarInt followed by a proven bt or bf: taken together
    kFastPushSelf,       // push.v self.<member>, no index: aux = variable slot
    kFastPopzV,          // popz.v
    kFastPushGlobal,     // push.v global.<member>, no index: aux = variable slot
    kFastPopGlobal,      // pop.v.v global.<member>, no index: aux = variable slot
    kFastConvIntToVar,   // conv.i.v: the int32 item becomes a real value
    kFastPushIntArith,   // push.i followed by a proven add, sub or mul .i.v: aux = the immediate
    kFastPushIntSetJump, // push.i followed by kFastSetVarIntJump: aux = the immediate
    kFastPushIntValue,   // push.i followed by a proven conv.i.v: aux = the immediate
    kFastPushArgumentPair, // kFastPushArgument followed by another: aux = the first's slot
    kFastCallValue,      // call.v, checked as kFastChecked with kCheckCall: aux = bytes read
    kFastCallSelfMethod, // kFastPushIntValue of -1, kFastPushSelf, proven kFastCallValue: self.<member>(...)
    kFastPushStackTop,   // push.v stacktop.<member>, no index: aux = variable slot
    kFastPopStackTop,    // pop.v.v stacktop.<member>, no index: aux = variable slot
    kFastPushLocalMember, // kFastPushLocal followed by kFastPushStackTop: p.<member>
    kFastPopLocalMember, // kFastPushLocal followed by kFastPopStackTop: p.<member> = value
    kFastPushLocalElement, // push.v local.<a>[], index on the stack: aux = variable slot
    kFastPopLocalElement, // pop.v.v local.<a>[], index on the stack: aux = variable slot
    kFastConvVarToInt,   // conv.v.i
    kFastPushLocalInt,   // kFastPushLocal followed by kFastConvVarToInt: the local's int32
    kFastLocalArith,     // kFastPushLocal, kFastPushIntArith and its arithmetic, kFastPopLocal of the
                         // same local: n = n op k
    kFastSetNumJump,     // kFastSetNum followed by a proven bt or bf: taken together
    kFastLocalAppend,    // kFastPushLocal, push.s, add.s.v, kFastPopLocal of the same local:
                         // s = s + "text" (vm/local_append.h)
    kFastSetVarVarJump,  // kFastSetNumJump of set.v.v: two reals compared inline
    kFastPushElementAtLocal, // kFastPushLocalInt followed by kFastPushLocalElement: a[i]
    kFastPopElementAtLocal, // kFastPushLocalInt followed by kFastPopLocalElement: a[i] = value
    kFastLocalArgCompareJump, // kFastPushLocal, kFastPushArgument, kFastSetVarVarJump: i < argumentN
    kFastRealArithToLocal, // kFastRealArith of two variables followed by kFastPopLocal: x = a op b
    kFastArgumentIntArith, // kFastPushArgument followed by kFastPushIntArith: n - 1 pushed
    kFastArgumentIntSetJump, // kFastPushArgument followed by kFastPushIntSetJump: n < 2 and its branch
    kFastReturnArgument, // kFastPushArgument followed by kFastRetValue: return n
    kFastRealArithReturn, // kFastRealArith of two variables followed by kFastRetValue: return a op b
    kFastLocalToElementAtLocal, // kFastPushLocal followed by kFastPopElementAtLocal: a[i] = v
    kFastLocalElementArith, // kFastPushLocal, kFastPushElementAtLocal, kFastRealArithToLocal: y = x + a[i]
    kFastPopSelf,        // pop.v.v self.<member>, no index: aux = variable slot
    kFastSelfRowArith,   // kFastPushSelf of a built-in instance row, kFastPushIntArith and its
                         // arithmetic, kFastPopSelf of the same row: x = x op k
    kFastSelfRowCompareJump, // kFastPushSelf of a built-in instance row followed by
                             // kFastPushIntSetJump: x < k and its branch
    kFastSelfRowStepJump, // kFastSelfRowArith followed by kFastSelfRowCompareJump of the same row;
                          // stepForm = SelfRowStepForm of its arithmetic, compare and branch
    kFastCount
};

// The form of a kFastSelfRowStepJump entry: the arithmetic (0 add, 1 sub,
// 2 mul), the compare kind (1-6) and whether the branch is bt, fixed where
// the code is decoded, which chooses the run's front made for it.
inline constexpr int32_t kSelfRowStepForms = 3 * 6 * 2;
constexpr uint8_t SelfRowStepForm(int32_t op, int32_t kind, bool branchTrue)
{
    return static_cast<uint8_t>((op * 6 + (kind - 1)) * 2 + (branchTrue ? 1 : 0));
}
constexpr int32_t SelfRowStepOp(int32_t form) { return form / 12; }
constexpr uint32_t SelfRowStepKind(int32_t form) { return static_cast<uint32_t>(form / 2 % 6 + 1); }
constexpr bool SelfRowStepBranchTrue(int32_t form) { return form % 2 != 0; }

// Entries whose stack use the loops check around the handler (`check`):
// kFastChecked, and call.v, whose case enters a ready method first.
inline bool VM_IsCheckedEntry(const DispatchEntry& e)
{
    return e.fast == kFastChecked || e.fast == kFastCallValue;
}

// ---- control (opcodes_control.cpp) ----
uint8_t* DoPushInt16(uint32_t, uint8_t*, const uint8_t*, VMExecContext*);
uint8_t* Push(uint32_t, uint8_t*, const uint8_t*, VMExecContext*);
uint8_t* DoBranch(uint32_t, uint8_t*, const uint8_t*, VMExecContext*);
uint8_t* DoBranchTrue(uint32_t, uint8_t*, const uint8_t*, VMExecContext*);
uint8_t* DoBranchFalse(uint32_t, uint8_t*, const uint8_t*, VMExecContext*);
uint8_t* DoRet(uint32_t, uint8_t*, const uint8_t*, VMExecContext*);
uint8_t* DoExit(uint32_t, uint8_t*, const uint8_t*, VMExecContext*);
uint8_t* DoPopNull(uint32_t, uint8_t*, const uint8_t*, VMExecContext*);
uint8_t* DoBreak(uint32_t, uint8_t*, const uint8_t*, VMExecContext*);
// Pushes the typed constant of a push word (types 0-4, 6, 7, 15).
uint8_t* VM_PushConstant(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecContext* context);
// Size of the return item of ret by its word; pushes undefined for type 15.
int32_t VM_ReturnItemSize(uint32_t word, uint8_t** sp, VMExecContext* context);

// ---- variables (opcodes_variables.cpp) ----
uint8_t* DoPushLocal(uint32_t, uint8_t*, const uint8_t*, VMExecContext*);
uint8_t* DoPushGlobal(uint32_t, uint8_t*, const uint8_t*, VMExecContext*);
uint8_t* DoPushBuiltin(uint32_t, uint8_t*, const uint8_t*, VMExecContext*);
uint8_t* Pop(uint32_t, uint8_t*, const uint8_t*, VMExecContext*);
uint8_t* DoPopLocalFast(uint32_t, uint8_t*, const uint8_t*, VMExecContext*);
// The error of a pop.v.v self.<slot> (operand word ref) whose write failed.
void VM_RaiseSelfPopFailure(VMExecContext* c, uint32_t ref, int32_t slot);
uint8_t* DoConvIntToVar(uint32_t, uint8_t*, const uint8_t*, VMExecContext*);
// The handler of a push.s entry joined to the proven conv.s.v after it (the
// pre-decoded loop's only: it goes on after the conv).
uint8_t* DoPushStringValue(uint32_t, uint8_t*, const uint8_t*, VMExecContext*);
// Its work, also an inline case of the loops: the int32 item on top grows
// into a 16-byte real.
inline uint8_t* VM_ConvIntToVar(uint8_t* sp, VMExecContext* c)
{
    const int32_t i = VM_Load<int32_t>(sp);
    sp = VM_EnsureItemRoom(c, sp) - 12;
    VM_StoreReal(sp, static_cast<double>(i));
    return sp;
}
uint8_t* VM_PushVariable(uint32_t, uint8_t*, const uint8_t*, VMExecContext*);
// push.v of argument.argN without an index (VM_ArgumentScopeSlot holds).
uint8_t* DoPushArgumentScope(uint32_t, uint8_t*, const uint8_t*, VMExecContext*);
// Stores a value into slot of the Locals object (takes over the value's reference).
void VM_StoreLocal(VMExecContext* context, int32_t slot, const RValue& value);
// Copies slot of the Locals object (reference taken) into out; false when unset.
bool VM_ReadLocal(VMExecContext* context, int32_t slot, RValue* out);

// ---- value opcodes ----
// opcodes_arith.cpp
uint8_t* DoAdd(uint32_t, uint8_t*, const uint8_t*, VMExecContext*);
uint8_t* DoSub(uint32_t, uint8_t*, const uint8_t*, VMExecContext*);
uint8_t* DoMul(uint32_t, uint8_t*, const uint8_t*, VMExecContext*);
uint8_t* DoNeg(uint32_t, uint8_t*, const uint8_t*, VMExecContext*);
// opcodes_div.cpp
uint8_t* DoDiv(uint32_t, uint8_t*, const uint8_t*, VMExecContext*);
uint8_t* DoRem(uint32_t, uint8_t*, const uint8_t*, VMExecContext*);
uint8_t* DoMod(uint32_t, uint8_t*, const uint8_t*, VMExecContext*);
// opcodes_bitwise.cpp
uint8_t* DoAnd(uint32_t, uint8_t*, const uint8_t*, VMExecContext*);
uint8_t* DoOr(uint32_t, uint8_t*, const uint8_t*, VMExecContext*);
uint8_t* DoXor(uint32_t, uint8_t*, const uint8_t*, VMExecContext*);
uint8_t* DoNot(uint32_t, uint8_t*, const uint8_t*, VMExecContext*);
uint8_t* DoShl(uint32_t, uint8_t*, const uint8_t*, VMExecContext*);
uint8_t* DoShr(uint32_t, uint8_t*, const uint8_t*, VMExecContext*);
// opcodes_conv.cpp, opcodes_compare.cpp, opcodes_dup.cpp
uint8_t* DoConv(uint32_t, uint8_t*, const uint8_t*, VMExecContext*);
uint8_t* DoSet(uint32_t, uint8_t*, const uint8_t*, VMExecContext*);
uint8_t* DoDup(uint32_t, uint8_t*, const uint8_t*, VMExecContext*);
// ---- with blocks (opcodes_with.cpp) ----
uint8_t* DoPushEnv(uint32_t, uint8_t*, const uint8_t*, VMExecContext*);
uint8_t* DoPopEnv(uint32_t, uint8_t*, const uint8_t*, VMExecContext*);
// The math epsilon of the typed comparisons (defined with the math built-ins).
extern double MathEpsilon;

// ---- calls (calls.cpp) ----
uint8_t* DoCall(uint32_t, uint8_t*, const uint8_t*, VMExecContext*);
uint8_t* DoCallBuiltinDirect(uint32_t, uint8_t*, const uint8_t*, VMExecContext*);
uint8_t* DoCallScriptDirect(uint32_t, uint8_t*, const uint8_t*, VMExecContext*);
