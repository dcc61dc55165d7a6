// The instruction set as tables: every user (the handler table, the opcode
// names, the listing, the assembler and disassembler, the load-time stack
// validation) expands these rows instead of keeping its own copy.
//
// KORVELT_OPCODES: one row per handler index (the low five bits of the
// opcode byte, which is all the interpreter dispatches on), with the handler
// and the kind of stack effect. Words whose byte is not one of the canonical
// forms below still run the handler of their index, so the stack effect is
// the index's, never the byte's.
//
// KORVELT_OPCODE_BYTES: the byte forms the compiler emits and the listing
// names, with the operand form that says how the assembler writes them.
//
// KORVELT_BREAK_FORMS: the extended forms of the break opcode by immediate,
// with the bytes each reads above the stack pointer and its depth change.
// The handlers need no table includes to be named here: the macros are
// expanded only where the columns a user takes are declared.
#pragma once

// X(index, enum name, handler, stack effect)
#define KORVELT_OPCODES(X)                                    \
    X(0, kOpPush, Push, kEffectPush)                          \
    X(1, kOpPushLocal, DoPushLocal, kEffectPushValue)         \
    X(2, kOpPushGlobal, DoPushGlobal, kEffectPushValue)       \
    X(3, kOpPushBuiltin, DoPushBuiltin, kEffectPushValue)     \
    X(4, kOpPushInt16, DoPushInt16, kEffectPushInt16)         \
    X(5, kOpPop, Pop, kEffectPop)                             \
    X(6, kOpDup, DoDup, kEffectDup)                           \
    X(7, kOpConv, DoConv, kEffectConv)                        \
    X(8, kOpMul, DoMul, kEffectBinary)                        \
    X(9, kOpDiv, DoDiv, kEffectBinary)                        \
    X(10, kOpRem, DoRem, kEffectBinary)                       \
    X(11, kOpMod, DoMod, kEffectBinary)                       \
    X(12, kOpAdd, DoAdd, kEffectBinary)                       \
    X(13, kOpSub, DoSub, kEffectBinary)                       \
    X(14, kOpAnd, DoAnd, kEffectBinary)                       \
    X(15, kOpOr, DoOr, kEffectBinary)                         \
    X(16, kOpXor, DoXor, kEffectBinary)                       \
    X(17, kOpNeg, DoNeg, kEffectUnary)                        \
    X(18, kOpNot, DoNot, kEffectUnary)                        \
    X(19, kOpShl, DoShl, kEffectBinary)                       \
    X(20, kOpShr, DoShr, kEffectBinary)                       \
    X(21, kOpSet, DoSet, kEffectCompare)                      \
    X(22, kOpBranch, DoBranch, kEffectBranch)                 \
    X(23, kOpBranchTrue, DoBranchTrue, kEffectBranchIf)       \
    X(24, kOpBranchFalse, DoBranchFalse, kEffectBranchIf)     \
    X(25, kOpCall, DoCall, kEffectCall)                       \
    X(26, kOpPushEnv, DoPushEnv, kEffectPushEnv)              \
    X(27, kOpPopEnv, DoPopEnv, kEffectPopEnv)                 \
    X(28, kOpRet, DoRet, kEffectRet)                          \
    X(29, kOpExit, DoExit, kEffectExit)                       \
    X(30, kOpPopNull, DoPopNull, kEffectPopz)                 \
    X(31, kOpBreak, DoPopNull, kEffectPopz) /* byte 0xFF: the break forms */

// X(enum name, byte, mnemonic, operand form)
#define KORVELT_OPCODE_BYTES(X)                               \
    X(kPush, 0xC0, "push", kOperandTyped)                     \
    X(kPushV, 0x80, "pushv", kOperandScope)                   \
    X(kPushLocal, 0xC1, "push.l", kOperandSlot)               \
    X(kPushGlobal, 0xC2, "push.g", kOperandSlot)              \
    X(kPushBuiltin, 0xC3, "push.b", kOperandSlot)             \
    X(kPushInt16, 0x84, "push.i", kOperandImmediate)          \
    X(kPop, 0x45, "pop", kOperandVariable)                    \
    X(kPopV, 0x05, "popv", kOperandScope)                     \
    X(kDup, 0x86, "dup", kOperandImmediate)                   \
    X(kConv, 0x07, "conv", kOperandTypes)                     \
    X(kMul, 0x08, "mul", kOperandTypes)                       \
    X(kDiv, 0x09, "div", kOperandTypes)                       \
    X(kRem, 0x0A, "rem", kOperandTypes)                       \
    X(kMod, 0x0B, "mod", kOperandTypes)                       \
    X(kAdd, 0x0C, "add", kOperandTypes)                       \
    X(kSub, 0x0D, "sub", kOperandTypes)                       \
    X(kAnd, 0x0E, "and", kOperandTypes)                       \
    X(kOr, 0x0F, "or", kOperandTypes)                         \
    X(kXor, 0x10, "xor", kOperandTypes)                       \
    X(kNeg, 0x11, "neg", kOperandTypes)                       \
    X(kNot, 0x12, "not", kOperandTypes)                       \
    X(kShl, 0x13, "shl", kOperandTypes)                       \
    X(kShr, 0x14, "shr", kOperandTypes)                       \
    X(kSet, 0x15, "set", kOperandTypes)                       \
    X(kB, 0xB6, "b", kOperandBranch)                          \
    X(kBt, 0xB7, "bt", kOperandBranch)                        \
    X(kBf, 0xB8, "bf", kOperandBranch)                        \
    X(kCall, 0xD9, "call", kOperandCall)                      \
    X(kCallV, 0x99, "call", kOperandArgCount)                 \
    X(kPushEnv, 0xBA, "pushenv", kOperandBranch)              \
    X(kPopEnv, 0xBB, "popenv", kOperandBranch)                \
    X(kRet, 0x9C, "ret", kOperandType)                        \
    X(kExit, 0x9D, "exit", kOperandType)                      \
    X(kPopz, 0x9E, "popz", kOperandType)                      \
    X(kBreak, 0xFF, "break", kOperandBreak)

// X(enum name, immediate, mnemonic, bytes read, depth change)
#define KORVELT_BREAK_FORMS(X)                                \
    X(kBreakTrap, 0, "break", 0, 0)                           \
    X(kBreakChkIndex, -1, "chkindex", 4, 0)                   \
    X(kBreakPushAF, -2, "pushaf", 20, -4)                     \
    X(kBreakPopAF, -3, "popaf", 36, -36)                      \
    X(kBreakPushAC, -4, "pushac", 20, -4)                     \
    X(kBreakSetOwner, -5, "setowner", 4, -4)                  \
    X(kBreakIsStaticOk, -6, "isstaticok", 0, 4)               \
    X(kBreakSetStatic, -7, "setstatic", 0, 0)                 \
    X(kBreakSaveARef, -8, "savearef", 0, 0)                   \
    X(kBreakRestoreARef, -9, "restorearef", 0, 0)
