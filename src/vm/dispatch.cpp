#include "vm/dispatch.h"

#include <cstring>

#include "core/hash_map.h"
#include "core/memory_manager.h"
#include "vm/builtin_registry.h"
#include "vm/builtin_variables.h"
#include "vm/global_member_access.h"
#include "vm/interpreter.h"
#include "vm/element_access.h"
#include "vm/member_access.h"
#include "vm/opcode_handlers.h"
#include "vm/opcodes.h"
#include "vm/plain_argument.h"
#include "vm/runtime_error.h"
#include "vm/self_member_read.h"
#include "vm/script_table.h"
#include "vm/stack_depth.h"
#include "vm/string_handles.h"
#include "vm/vm_buffer.h"

namespace {

struct DispatchRecord {
    VMBuffer* owner;  // the buffer that built the tables; null once it let go
    DispatchEntry* entries;
    int32_t* index;
    int32_t* floor;
    int32_t size;
    int32_t holders;
};

struct DispatchCachePolicy {
    static constexpr int32_t kInitialCapacity = 8;
    static uint32_t Hash(const uint8_t* code) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(code) + 1); }
    static bool Equals(const uint8_t* a, const uint8_t* b) { return a == b; }
};
using DispatchCache = CHashMap<const uint8_t*, DispatchRecord*, DispatchCachePolicy>;

DispatchCache& Cache()
{
    static DispatchCache* cache = new DispatchCache();  // lives for the process
    return *cache;
}

int32_t s_buildCount = 0;

uint32_t ReadWord(const uint8_t* code, int32_t offset)
{
    uint32_t w;
    std::memcpy(&w, code + offset, 4);
    return w;
}

[[noreturn]] void Refuse(DispatchEntry* entries, int32_t* index, const char* what, int32_t offset)
{
    KV_FREE(entries);
    KV_FREE(index);
    RaiseRuntimeError("Invalid bytecode at offset 0x%08x: %s", static_cast<uint32_t>(offset), what);
    // Reached only while errors are suppressed: the code must still not run.
    throw QvZSLException(RValue{{0.0}, 0, VALUE_UNDEFINED});
}

bool IsBranch(uint32_t word)
{
    const uint8_t op = vm::HandlerIndex(word);
    if (op == vm::kOpBranch || op == vm::kOpBranchTrue || op == vm::kOpBranchFalse || op == vm::kOpPushEnv)
        return vm::OpcodeByte(word) != vm::opbyte::kBreak;
    // The early-leave form of popenv has no target.
    return op == vm::kOpPopEnv && ((word >> 16) & 0xFF) != 0xF0;
}

// The handler and inline case of one instruction.
void Decode(DispatchEntry& e, const uint8_t* operand)
{
    const uint32_t w = e.word;
    const uint8_t op = vm::HandlerIndex(w);
    const bool hasOperand = vm::HasOperand(w);
    const uint8_t t1 = vm::FirstType(w), t2 = vm::SecondType(w);
    int32_t value = 0;
    if (hasOperand && vm::OperandSize(t1) >= 4) std::memcpy(&value, operand, 4);

    e.handler = VMHandlerTable[op];
    e.fast = kFastGeneric;
    if (vm::OpcodeByte(w) == vm::opbyte::kBreak) return;
    switch (op) {
    case vm::kOpPush:
        if (const int32_t slot = VM_PlainArgumentSlot(w, operand); slot >= 0) {
            e.fast = kFastPushArgument;
            e.aux = slot;
        } else if (const int32_t own = VM_ArgumentScopeSlot(w, operand); own >= 0) {
            e.handler = DoPushArgumentScope;
            e.fast = kFastPushArgScope;
            e.aux = own;
        } else if (const int32_t member = VM_SelfMemberSlot(w, operand); member >= 0) {
            e.fast = kFastPushSelf;
            e.aux = member;
        } else if (const int32_t global = VM_GlobalMemberSlot(w, operand); global >= 0) {
            e.fast = kFastPushGlobal;
            e.aux = global;
        } else if (const int32_t target = VM_StackTopMemberSlot(w, operand); target >= 0) {
            e.fast = kFastPushStackTop;
            e.aux = target;
        } else if (const int32_t element = VM_LocalElementSlot(w, operand); element >= 0) {
            e.fast = kFastPushLocalElement;
            e.aux = element;
        } else if (!hasOperand && t1 == vm::kTypeImmediate) {
            e.fast = kFastPushInt16;
            e.aux = vm::Immediate(w);
        } else if (hasOperand && t1 == vm::kTypeInt32) {
            e.fast = kFastPushInt32;
            e.aux = value;
        } else if (hasOperand && t1 == vm::kTypeString) {
            e.aux = value;  // the string index, for a joined s = s + "text"
        }
        break;
    case vm::kOpPushInt16:
        e.fast = kFastPushInt16;
        e.aux = vm::Immediate(w);
        break;
    case vm::kOpPushLocal:
        if (hasOperand) {
            e.fast = kFastPushLocal;
            e.aux = value & 0x7FFFFFF;
        }
        break;
    case vm::kOpPop:
        if (hasOperand && t1 == vm::kTypeVariable && t2 == vm::kTypeVariable && vm::Immediate(w) == -7) {
            e.handler = DoPopLocalFast;
            const uint32_t ref = static_cast<uint32_t>(value);
            if ((ref & 0x80000000u) && (ref & 0x20000000u)) {
                e.fast = kFastPopLocal;
                e.aux = value & 0x7FFFFFF;
            } else if (const int32_t element = VM_LocalElementSlot(w, operand); element >= 0) {
                e.fast = kFastPopLocalElement;
                e.aux = element;
            }
        } else if (hasOperand && t1 == vm::kTypeVariable && t2 == vm::kTypeVariable) {
            if (const int32_t global = VM_GlobalMemberSlot(w, operand); global >= 0) {
                e.fast = kFastPopGlobal;
                e.aux = global;
            } else if (const int32_t target = VM_StackTopMemberSlot(w, operand); target >= 0) {
                e.fast = kFastPopStackTop;
                e.aux = target;
            } else if (const int32_t member = VM_SelfMemberSlot(w, operand); member >= 0) {
                e.fast = kFastPopSelf;
                e.aux = member;
            }
        }
        break;
    case vm::kOpDup:
        if (((w >> 16) & 0xFF) == vm::kTypeInt32 && vm::Immediate(w) == 0) e.fast = kFastDup4;
        break;
    case vm::kOpConv:
        if (t1 == vm::kTypeInt32 && t2 == vm::kTypeVariable && vm::Form(w) == 0) {
            e.handler = DoConvIntToVar;
            e.fast = kFastConvIntToVar;
        } else if (t1 == vm::kTypeVariable && t2 == vm::kTypeInt32 && vm::Form(w) == 0) {
            e.fast = kFastConvVarToInt;
        }
        break;
    case vm::kOpAdd:
    case vm::kOpSub:
    case vm::kOpMul:
        // The forms whose handler starts with the real-pair path.
        if (vm::Form(w) == 1 || (op == vm::kOpAdd && vm::Form(w) == 2)) break;
        if (t1 == vm::kTypeInt32 && t2 == vm::kTypeInt32) {
            if (op != vm::kOpMul) e.fast = op == vm::kOpAdd ? kFastAddII : kFastSubII;
        } else {
            e.fast = kFastRealArith;
            e.aux = op == vm::kOpAdd ? 0 : op == vm::kOpSub ? 1 : 2;
        }
        break;
    case vm::kOpSet:
        if (t1 == vm::kTypeInt32 && t2 == vm::kTypeInt32 && vm::Form(w) >= 1 && vm::Form(w) <= 6) {
            e.fast = kFastSetII;
            e.aux = vm::Form(w);
        } else if (t1 == vm::kTypeInt32 && t2 == vm::kTypeVariable && vm::Form(w) >= 1 && vm::Form(w) <= 6) {
            e.fast = kFastSetVarInt;
            e.aux = vm::Form(w);
        } else if (vm::Form(w) >= 1 && vm::Form(w) <= 6) {
            e.fast = kFastSetNum;
            e.aux = vm::Form(w);
        }
        break;
    case vm::kOpRet:
        if (t1 == vm::kTypeVariable && ((w >> 16) & 0xFF) <= 15) e.fast = kFastRetValue;
        break;
    case vm::kOpBranch:
        e.fast = kFastBranch;
        break;
    case vm::kOpBranchTrue:
        e.fast = kFastBranchTrue;
        break;
    case vm::kOpBranchFalse:
        e.fast = kFastBranchFalse;
        break;
    case vm::kOpPopNull:
        if (t1 == vm::kTypeFloat || t1 == vm::kTypeInt32 || t1 == vm::kTypeBool) e.fast = kFastPopzI;
        if (t1 == vm::kTypeVariable) e.fast = kFastPopzV;
        break;
    case vm::kOpCall:
        if (hasOperand && t1 == vm::kTypeInt32) {
            if (value >= 0 && value < kScriptFunctionBase) {
                e.handler = DoCallBuiltinDirect;
                e.fast = kFastCallBuiltin;
                e.aux = value;
            } else if (value >= kScriptFunctionBase && value < kExtensionFunctionBase && value != 499999) {
                // 500,000 and up belong to extensions: the general call routes them.
                e.handler = DoCallScriptDirect;
                e.fast = kFastCallScript;
                e.aux = value - kScriptFunctionBase;
            }
        }
        break;
    default:
        break;
    }
}

// A variable reference of the builtin scope with a slot in the built-in
// range must name a row of the table (the row's getter or setter is called).
bool IsValidVariableRef(uint32_t word, uint32_t ref)
{
    if (!(ref & 0x20000000u) || (ref & 0x40000000u) || vm::Immediate(word) != -6) return true;
    const int32_t slot = static_cast<int32_t>(ref & 0x7FFFFFF);
    return slot < BuiltinVariableCount || slot >= 10000;
}

// The exchange form of pop: an item size of its second type and a
// non-negative distance.
bool IsValidExchange(uint32_t word)
{
    const int32_t size = vm::StackItemSize(vm::SecondType(word));
    return size > 0 && size <= 16 && static_cast<int8_t>(word & 0xFF) >= 0;
}

// Bytes after the word that the handler reads as its operand whether or not
// bit 30 says one is there (constant pushes and push.l, push.g, push.b).
int32_t OperandBytesRead(uint32_t word)
{
    if (vm::OpcodeByte(word) == vm::opbyte::kBreak) return 0;
    const uint8_t op = vm::HandlerIndex(word);
    if (op == vm::kOpPush && vm::FirstType(word) != vm::kTypeVariable) return vm::OperandSize(vm::FirstType(word));
    if (op == vm::kOpPushLocal || op == vm::kOpPushGlobal || op == vm::kOpPushBuiltin) return 4;
    return 0;
}

void Validate(DispatchEntry* entries, int32_t* index, int32_t count, const uint8_t* code, int32_t size)
{
    for (int32_t i = 0; i < count; ++i) {
        DispatchEntry& e = entries[i];
        const uint32_t w = e.word;
        const uint8_t op = vm::HandlerIndex(w);
        if (IsBranch(w)) {
            const int64_t target = e.offset + 4 * static_cast<int64_t>(vm::BranchOffset(w));
            if (target < 0 || target > size) Refuse(entries, index, "branch target outside the code", e.offset);
            if (target == size) {
                e.aux = count;
            } else if (index[target / 4] < 0) {
                Refuse(entries, index, "branch target is not an instruction start", e.offset);
            } else {
                e.aux = index[target / 4];
            }
        }
        // The debugger trap rewinds pc by one word and runs the word there: a
        // break with an operand, or a trap that is not one of the two trap
        // words, would run operand bytes or itself for ever.
        if (vm::OpcodeByte(w) == vm::opbyte::kBreak) {
            if (vm::InstructionSize(w) != 4) Refuse(entries, index, "break with an operand", e.offset);
            if (vm::Immediate(w) == vm::kBreakTrap && w != vm::kBreakpointWord && w != vm::kSteppingTrapWord)
                Refuse(entries, index, "debugger trap of an unknown form", e.offset);
        }
        if (op == vm::kOpPop && vm::FirstType(w) == vm::kTypeImmediate && vm::OpcodeByte(w) != vm::opbyte::kBreak &&
            !IsValidExchange(w))
            Refuse(entries, index, "exchange with a bad item size or distance", e.offset);
        const int32_t read = OperandBytesRead(w);
        if (e.offset + 4 + read > size) Refuse(entries, index, "operand runs past the end of the code", e.offset);
        if (op == vm::kOpPush && vm::FirstType(w) == vm::kTypeString && !vm::HasOperand(w)) {
            int32_t string = 0;
            std::memcpy(&string, code + e.offset + 4, 4);
            if (string < 0 || string >= VM_StringTableCount())
                Refuse(entries, index, "string index outside the string table", e.offset);
        }
        if (!vm::HasOperand(w) || vm::OpcodeByte(w) == vm::opbyte::kBreak) continue;
        int32_t value = 0;
        if (vm::OperandSize(vm::FirstType(w)) >= 4) std::memcpy(&value, code + e.offset + 4, 4);
        if (op == vm::kOpCall && vm::FirstType(w) == vm::kTypeInt32) {
            if (value < 0) Refuse(entries, index, "negative function index", e.offset);
            if (value < kScriptFunctionBase && value >= BuiltinFunctionCount())
                Refuse(entries, index, "call of a built-in index outside the table", e.offset);
            if (value >= kScriptFunctionBase && value < kExtensionFunctionBase && value != 499999 &&
                value - kScriptFunctionBase >= Script_Count())
                Refuse(entries, index, "call of a script index outside the table", e.offset);
        }
        if (op == vm::kOpPush && vm::FirstType(w) == vm::kTypeString &&
            (value < 0 || value >= VM_StringTableCount()))
            Refuse(entries, index, "string index outside the string table", e.offset);
        if ((op == vm::kOpPush || op == vm::kOpPop) && vm::FirstType(w) == vm::kTypeVariable &&
            !IsValidVariableRef(w, static_cast<uint32_t>(value)))
            Refuse(entries, index, "variable reference names no built-in variable", e.offset);
    }
}

// A compare whose bool goes straight to a conditional branch is taken with
// it. Only after the stack pass: both must be proven (no run-time check).
void FuseCompareBranches(DispatchEntry* entries, int32_t count)
{
    for (int32_t i = 0; i + 1 < count; ++i) {
        const uint8_t next = entries[i + 1].fast;
        if (next != kFastBranchTrue && next != kFastBranchFalse) continue;
        if (entries[i].fast == kFastSetII) entries[i].fast = kFastSetIIJump;
        else if (entries[i].fast == kFastSetVarInt) entries[i].fast = kFastSetVarIntJump;
        else if (entries[i].fast == kFastSetNum)
            entries[i].fast = ((entries[i].word >> 16) & 0xFF) == ((vm::kTypeVariable << 4) | vm::kTypeVariable)
                                  ? kFastSetVarVarJump
                                  : kFastSetNumJump;
    }
}

// A constant pushed for the arithmetic or the compare-and-branch right after
// it, with a value below (n - 1, x + 2, n < 2), or made a value right away
// (push.i then conv.i.v): taken together, the int item never stored. All
// proven; after the compares were joined to their branches.
void FusePushedConstants(DispatchEntry* entries, int32_t count)
{
    for (int32_t i = 0; i + 1 < count; ++i) {
        if (entries[i].fast != kFastPushInt16 && entries[i].fast != kFastPushInt32) continue;
        const DispatchEntry& next = entries[i + 1];
        const bool intThenValue = ((next.word >> 16) & 0xFF) == ((vm::kTypeVariable << 4) | vm::kTypeInt32);
        if (next.fast == kFastRealArith && intThenValue) entries[i].fast = kFastPushIntArith;
        if (next.fast == kFastSetVarIntJump) entries[i].fast = kFastPushIntSetJump;
        if (next.fast == kFastConvIntToVar) entries[i].fast = kFastPushIntValue;
    }
}

// self.<member>(...): the caller's self as the self value (push.i -1 made a
// value), self's member, then a proven call through it. The first entry
// tries the whole call; the others keep theirs. After the constants were
// joined to their convs.
void FuseSelfMethodCalls(DispatchEntry* entries, int32_t count)
{
    for (int32_t i = 0; i + 3 < count; ++i)
        if (entries[i].fast == kFastPushIntValue && entries[i].aux == -1 && entries[i + 2].fast == kFastPushSelf &&
            entries[i + 3].fast == kFastCallValue && entries[i + 3].aux == 0)
            entries[i].fast = kFastCallSelfMethod;
}

// Argument pushes in a row (a call passing its own arguments on): each with
// the next taken together, so a run of them goes two at a time. An argument
// pushed for a constant's arithmetic or compare-and-branch (n - 1, n < 2:
// after the constants were joined to them) or to be returned is taken with
// what uses it. All proven; the later entries keep theirs.
void FuseArgumentPushes(DispatchEntry* entries, int32_t count)
{
    for (int32_t i = 0; i + 1 < count; ++i) {
        if (entries[i].fast != kFastPushArgument) continue;
        const uint8_t next = entries[i + 1].fast;
        if (next == kFastPushArgument) entries[i].fast = kFastPushArgumentPair;
        else if (next == kFastPushIntArith) entries[i].fast = kFastArgumentIntArith;
        else if (next == kFastPushIntSetJump) entries[i].fast = kFastArgumentIntSetJump;
        else if (next == kFastRetValue) entries[i].fast = kFastReturnArgument;
    }
}

// push.s with its string index in aux, proven.
bool IsStringConstantPush(const DispatchEntry& e)
{
    return e.fast == kFastGeneric && vm::OpcodeByte(e.word) != vm::opbyte::kBreak &&
           vm::HandlerIndex(e.word) == vm::kOpPush && vm::FirstType(e.word) == vm::kTypeString &&
           vm::HasOperand(e.word);
}

// add.s.v of a typed form (a string on top, a variable below), proven.
bool IsTypedStringAdd(const DispatchEntry& e)
{
    return e.fast == kFastRealArith && vm::HandlerIndex(e.word) == vm::kOpAdd &&
           vm::FirstType(e.word) == vm::kTypeString && vm::SecondType(e.word) == vm::kTypeVariable;
}

// Arithmetic on two variables whose result goes straight into a local (x =
// a + b) or is returned: the result never pushed. Both proven; the pop or
// the return keeps its entry.
void FuseArithmeticStores(DispatchEntry* entries, int32_t count)
{
    for (int32_t i = 0; i + 1 < count; ++i) {
        if (entries[i].fast != kFastRealArith || ((entries[i].word >> 16) & 0xFF) != 0x55) continue;
        if (entries[i + 1].fast == kFastPopLocal) entries[i].fast = kFastRealArithToLocal;
        else if (entries[i + 1].fast == kFastRetValue) entries[i].fast = kFastRealArithReturn;
    }
}

// A local pushed only for what the next instructions do with it: to read or
// write one of its members (p.x, p.x = v: the struct never pushed), to make
// it an int32 (an index, also of an element of a local array: a[i]), to
// step it by a constant (i += 1, after the constant was joined to its
// arithmetic), to append a constant text to it (s += "x") or to compare it
// with an argument and branch (i < argument0, after the compare was joined
// to its branch). All proven; the later entries keep theirs.
void FuseLocalPushes(DispatchEntry* entries, int32_t count)
{
    for (int32_t i = 0; i + 1 < count; ++i) {
        DispatchEntry& e = entries[i];
        if (e.fast != kFastPushLocal) continue;
        const uint8_t next = entries[i + 1].fast;
        if (next == kFastPushStackTop) e.fast = kFastPushLocalMember;
        else if (next == kFastPopStackTop) e.fast = kFastPopLocalMember;
        else if (next == kFastConvVarToInt)
            e.fast = i + 2 < count && entries[i + 2].fast == kFastPushLocalElement ? kFastPushElementAtLocal
                     : i + 2 < count && entries[i + 2].fast == kFastPopLocalElement ? kFastPopElementAtLocal
                                                                                    : kFastPushLocalInt;
        else if (next == kFastPushArgument && i + 2 < count && entries[i + 2].fast == kFastSetVarVarJump)
            e.fast = kFastLocalArgCompareJump;
        else if (next == kFastPushIntArith && i + 3 < count && entries[i + 3].fast == kFastPopLocal &&
                 entries[i + 3].aux == e.aux)
            e.fast = kFastLocalArith;
        else if (IsStringConstantPush(entries[i + 1]) && i + 3 < count && IsTypedStringAdd(entries[i + 2]) &&
                 entries[i + 3].fast == kFastPopLocal && entries[i + 3].aux == e.aux)
            e.fast = kFastLocalAppend;
    }
}

// A local stored into an element of a local array at a local index (a[i] =
// v), or a local and such an element in arithmetic stored into a local (sum
// = sum + a[i]), after the index, the element and the store were joined:
// taken as one, nothing pushed. The later entries keep theirs.
void FuseElementStores(DispatchEntry* entries, int32_t count)
{
    for (int32_t i = 0; i + 1 < count; ++i) {
        if (entries[i].fast != kFastPushLocal) continue;
        if (entries[i + 1].fast == kFastPopElementAtLocal)
            entries[i].fast = kFastLocalToElementAtLocal;
        else if (entries[i + 1].fast == kFastPushElementAtLocal && i + 4 < count &&
                 entries[i + 4].fast == kFastRealArithToLocal)
            entries[i].fast = kFastLocalElementArith;
    }
}

// push.v self.<slot> of a slot the loop takes for a built-in instance row
// (x, y, speed, ...) while self is an instance: the range is tested here once,
// the row's accessors when it runs (they may change).
bool IsSelfInstanceRowPush(const DispatchEntry& e)
{
    return e.fast == kFastPushSelf && e.aux >= 0 && e.aux < kBuiltinVariableCapacity &&
           e.aux < BuiltinInstanceVarCount && e.aux < BuiltinVariableCount;
}

// A built-in row of self read only for a constant's arithmetic whose result
// goes back into the same row (x = x + 1), or for a constant's compare and
// its branch (x >= 1280): the first entry tries the whole group, nothing
// pushed. All proven; after the constants were joined to what follows them.
// The later entries keep theirs.
void FuseSelfRows(DispatchEntry* entries, int32_t count)
{
    for (int32_t i = 0; i + 1 < count; ++i) {
        DispatchEntry& e = entries[i];
        if (!IsSelfInstanceRowPush(e)) continue;
        const uint8_t next = entries[i + 1].fast;
        if (next == kFastPushIntArith && i + 3 < count && entries[i + 3].fast == kFastPopSelf &&
            entries[i + 3].aux == e.aux)
            e.fast = kFastSelfRowArith;
        else if (next == kFastPushIntSetJump)
            e.fast = kFastSelfRowCompareJump;
    }
    // x = x + k; if (x >= n) ...: the step and the test of the same row,
    // with its form (the entries after the two are the constants' joined
    // arithmetic and compare and the branch).
    for (int32_t i = 0; i + 4 < count; ++i) {
        if (entries[i].fast != kFastSelfRowArith || entries[i + 4].fast != kFastSelfRowCompareJump ||
            entries[i + 4].aux != entries[i].aux)
            continue;
        const int32_t op = entries[i + 2].aux;
        const int32_t kind = entries[i + 6].aux;
        if (op < 0 || op > 2 || kind < 1 || kind > 6) continue;
        entries[i].fast = kFastSelfRowStepJump;
        entries[i].stepForm = SelfRowStepForm(op, kind, entries[i + 7].fast == kFastBranchTrue);
    }
}

// A string constant pushed only to be made a value (push.s then conv.s.v,
// how every string literal reaches a variable or an argument): the push's
// handler does both, the record going into the value without a handle. A
// handler rather than a case of the loop's own: the loop's registers stay as
// they are for every other case. Both proven; the conv keeps its entry for
// code that jumps to it.
void FuseStringPushes(DispatchEntry* entries, int32_t count)
{
    for (int32_t i = 0; i + 1 < count; ++i) {
        const DispatchEntry& next = entries[i + 1];
        if (IsStringConstantPush(entries[i]) && next.fast == kFastGeneric &&
            vm::OpcodeByte(next.word) != vm::opbyte::kBreak && vm::HandlerIndex(next.word) == vm::kOpConv &&
            vm::FirstType(next.word) == vm::kTypeString && vm::SecondType(next.word) == vm::kTypeVariable &&
            vm::Form(next.word) == 0 && next.nextPc == next.offset + 4)
            entries[i].handler = DoPushStringValue;
    }
}

DispatchRecord* Build(const uint8_t* code, int32_t size)
{
    if (size < 0 || (size & 3) != 0) {
        RaiseRuntimeError("Invalid bytecode: code size %d is not a whole number of words", size);
        throw QvZSLException(RValue{{0.0}, 0, VALUE_UNDEFINED});
    }
    const int32_t words = size / 4;
    auto* index = static_cast<int32_t*>(KV_ALLOC(sizeof(int32_t) * size_t(words + 1), false));
    std::memset(index, 0xFF, sizeof(int32_t) * size_t(words + 1));
    int32_t count = 0;
    for (int32_t pc = 0; pc < size;) {
        const int32_t length = vm::InstructionSize(ReadWord(code, pc));
        if (pc + length > size) Refuse(nullptr, index, "instruction runs past the end of the code", pc);
        index[pc / 4] = count++;
        pc += length;
    }
    auto* entries = static_cast<DispatchEntry*>(KV_ALLOC(sizeof(DispatchEntry) * size_t(count + 1), true));
    for (int32_t pc = 0, i = 0; pc < size; ++i) {
        DispatchEntry& e = entries[i];
        e.word = ReadWord(code, pc);
        e.offset = pc;
        e.nextPc = pc + vm::InstructionSize(e.word);
        Decode(e, code + pc + 4);
        pc = e.nextPc;
    }
    entries[count].fast = kFastEnd;
    entries[count].offset = size;
    entries[count].nextPc = size;
    entries[count].aux = count;  // the loop's end sets the ordinal from it
    entries[count].handler = nullptr;
    index[words] = count;
    Validate(entries, index, count, code, size);
    auto* floor = static_cast<int32_t*>(KV_ALLOC(sizeof(int32_t) * size_t(count + 1), false));
    const StackPassResult stack = ValidateStackDepth(entries, count, index, code, floor);
    if (!stack.ok) {
        KV_FREE(floor);
        Refuse(entries, index, stack.what, stack.offset);
    }
    FuseCompareBranches(entries, count);
    FusePushedConstants(entries, count);
    FuseSelfMethodCalls(entries, count);
    FuseArgumentPushes(entries, count);
    FuseLocalPushes(entries, count);
    FuseArithmeticStores(entries, count);
    FuseElementStores(entries, count);
    FuseSelfRows(entries, count);
    FuseStringPushes(entries, count);

    ++s_buildCount;
    auto* record = static_cast<DispatchRecord*>(KV_ALLOC(sizeof(DispatchRecord), true));
    record->entries = entries;
    record->index = index;
    record->floor = floor;
    record->size = size;
    return record;
}

}  // namespace

void VMBuffer_PrepareDispatch(VMBuffer* buffer)
{
    if (buffer->handlerTable) return;
    DispatchCache& cache = Cache();
    if (auto* found = cache.Find(buffer->code); found && found->value->size == buffer->size) {
        DispatchRecord* record = found->value;
        ++record->holders;
        if (!record->owner) record->owner = buffer;
        buffer->handlerTable = record->entries;
        buffer->instructionIndex = record->index;
        buffer->stackFloor = record->floor;
        return;
    }
    DispatchRecord* record = Build(buffer->code, buffer->size);
    record->owner = buffer;
    record->holders = 1;
    buffer->handlerTable = record->entries;
    buffer->instructionIndex = record->index;
    buffer->stackFloor = record->floor;
    // A buffer over the same bytes with another size keeps private tables.
    if (!cache.Find(buffer->code)) cache.Insert(buffer->code, record);
    else buffer->privateTables = record;
}

void VMBuffer_ReleaseDispatch(VMBuffer* buffer)
{
    if (!buffer->handlerTable) return;
    DispatchRecord* record = static_cast<DispatchRecord*>(buffer->privateTables);
    bool cached = false;
    if (!record) {
        auto* found = Cache().Find(buffer->code);
        if (found && found->value->entries == buffer->handlerTable) {
            record = found->value;
            cached = true;
        }
    }
    buffer->handlerTable = nullptr;
    buffer->instructionIndex = nullptr;
    buffer->stackFloor = nullptr;
    buffer->privateTables = nullptr;
    buffer->checkedEntry = -1;
    buffer->checkedEntryOrdinal = -1;
    buffer->readyEntry = VMBuffer::kNoReadyEntry;
    if (!record) return;
    if (record->owner == buffer) record->owner = nullptr;
    if (--record->holders > 0) return;
    if (cached) Cache().Remove(buffer->code);
    KV_FREE(record->entries);
    KV_FREE(record->index);
    KV_FREE(record->floor);
    KV_FREE(record);
}

VMBuffer* DispatchCache_Find(const uint8_t* code)
{
    auto* found = Cache().Find(code);
    return found ? found->value->owner : nullptr;
}

int32_t DispatchCache_BuildCount()
{
    return s_buildCount;
}
