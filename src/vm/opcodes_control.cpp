// Control opcodes: constant pushes, branches, popz, ret, exit and the break
// dispatch; and the 32-entry handler table.
#include <cstring>

#include "core/timing.h"
#include "core/value.h"
#include "objmodel/exceptions.h"
#include "vm/breakpoints.h"
#include "vm/context_code.h"
#include "vm/interpreter.h"
#include "vm/opcode_handlers.h"
#include "vm/opcodes_array.h"
#include "vm/opcodes.h"
#include "vm/runtime_error.h"
#include "vm/script_debug_hooks.h"
#include "vm/string_handles.h"
#include "vm/string_values.h"
#include "vm/vm_error.h"

const VMHandler VMHandlerTable[32] = {
#define KORVELT_HANDLER_ROW(index, name, handler, effect) handler,
    KORVELT_OPCODES(KORVELT_HANDLER_ROW)
#undef KORVELT_HANDLER_ROW
};

void VM_PumpAfterBranches()
{
    BranchCountdown = kBranchesPerPump;
    if (VMPumpMessagesHook) VMPumpMessagesHook();
    if (VMRunDeadline != 0 && Timing_Microseconds() > VMRunDeadline) {
        RaiseRuntimeError("Code ran past its time limit");
        throw QvZSLException(RValue{{0.0}, 0, VALUE_UNDEFINED});  // suppressed errors cannot go on here
    }
}

uint8_t* VM_PushConstant(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecContext* c)
{
    const uint8_t type = vm::FirstType(word);
    switch (type) {
    case vm::kTypeDouble:
    case vm::kTypeInt64:
        sp = VM_EnsureRoom(c, sp, 8) - 8;
        std::memcpy(sp, operand, 8);
        return sp;
    case vm::kTypeFloat:
    case vm::kTypeInt32:
    case vm::kTypeBool:
        sp = VM_EnsureRoom(c, sp, 4) - 4;
        std::memcpy(sp, operand, 4);
        return sp;
    case vm::kTypeString: {
        int32_t index;
        std::memcpy(&index, operand, 4);
        const char* text = VM_StringTableText(index);
        sp = VM_EnsureRoom(c, sp, 4) - 4;
        VM_Store<uint32_t>(sp, text ? StringHandle_New(NewStringRecordFromText(text)) : 0u);
        return sp;
    }
    case vm::kTypeDebugString: {
        // The debugger's string table of the expression being evaluated.
        int32_t index;
        std::memcpy(&index, operand, 4);
        const char* text = Script_DebugStringText(index);
        sp = VM_EnsureRoom(c, sp, 4) - 4;
        VM_Store<uint32_t>(sp, text ? StringHandle_New(NewStringRecordFromText(text)) : 0u);
        return sp;
    }
    case vm::kTypeImmediate:
        sp = VM_EnsureRoom(c, sp, 4) - 4;
        VM_Store<int32_t>(sp, vm::Immediate(word));
        return sp;
    default:
        return sp;  // types 8 to 14 push nothing
    }
}

namespace {

// n bytes of a text: most constants are short, copied here in two moves of
// a fixed size that may overlap rather than by a call.
inline void CopyText(char* to, const char* from, int32_t n)
{
    const auto both = [&](auto word) {
        const size_t size = sizeof word;
        std::memcpy(&word, from, size);
        decltype(word) last;
        std::memcpy(&last, from + n - size, size);
        std::memcpy(to, &word, size);
        std::memcpy(to + n - size, &last, size);
    };
    if (n < 4) {
        if (n >= 2) both(uint16_t{});
        else if (n == 1) to[0] = from[0];
    } else if (n < 8) {
        both(uint32_t{});
    } else if (n <= 16) {
        both(uint64_t{});
    } else {
        std::memcpy(to, from, static_cast<size_t>(n));
    }
}

}  // namespace

uint8_t* DoPushStringValue(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecContext* c)
{
    // A new record of the entry's text, count 1, made a string value at
    // once, no handle between. An entry without text, or a stack the two
    // would grow (VM_EnsureRoom's test of the push and the conv at once), is
    // the push alone.
    int32_t index;
    std::memcpy(&index, operand, 4);
    int32_t length;
    const char* text = VM_StringTableTextAndLength(index, &length);
    if (!text || sp - c->stackBlock < 16 + 64) [[unlikely]]
        return VM_PushConstant(word, sp, operand, c);
    StringRecord* record = NewStringRecordOfLength(length);
    CopyText(record->text, text, length);
    RValue v;
    v.str = record;
    v.flags = 0;
    v.kind = VALUE_STRING;
    sp -= 16;
    VM_StoreValue(sp, v);
    // The loop goes on after the conv (one word: dispatch.cpp joins no
    // other), at the place the context names. The two words are updated
    // apart: the loop has just stored each on its own, and one load of both
    // (as the compiler would join them) waits for those stores to land.
    int32_t ordinal = c->ordinal + 1;
    asm("" : "+r"(ordinal));
    c->pc += 4;
    c->ordinal = ordinal;
    return sp;
}

uint8_t* Push(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecContext* c)
{
    if (vm::FirstType(word) == vm::kTypeVariable) return VM_PushVariable(word, sp, operand, c);
    return VM_PushConstant(word, sp, operand, c);
}

uint8_t* DoPushInt16(uint32_t word, uint8_t* sp, const uint8_t*, VMExecContext* c)
{
    sp = VM_EnsureRoom(c, sp, 4) - 4;
    VM_Store<int32_t>(sp, vm::Immediate(word));
    return sp;
}

// ---- branches -----------------------------------------------------------------

uint8_t* DoBranch(uint32_t word, uint8_t* sp, const uint8_t*, VMExecContext* c)
{
    VM_CountBranch();
    VM_JumpTo(word, c);
    return sp;
}

uint8_t* DoBranchTrue(uint32_t word, uint8_t* sp, const uint8_t*, VMExecContext* c)
{
    VM_CountBranch();
    const int32_t b = VM_Load<int32_t>(sp);
    if (b != 0) VM_JumpTo(word, c);
    return sp + 4;
}

uint8_t* DoBranchFalse(uint32_t word, uint8_t* sp, const uint8_t*, VMExecContext* c)
{
    VM_CountBranch();
    const int32_t b = VM_Load<int32_t>(sp);
    if (b == 0) VM_JumpTo(word, c);
    return sp + 4;
}

// ---- popz ------------------------------------------------------------------------

uint8_t* DoPopNull(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecContext* c)
{
    if (vm::OpcodeByte(word) == vm::opbyte::kBreak) return DoBreak(word, sp, operand, c);
    switch (vm::FirstType(word)) {
    case vm::kTypeDouble:
    case vm::kTypeInt64:
        return sp + 8;
    case vm::kTypeFloat:
    case vm::kTypeInt32:
    case vm::kTypeBool:
        return sp + 4;
    case vm::kTypeString:
        StringHandle_Release(VM_Load<uint32_t>(sp));
        return sp + 4;
    case vm::kTypeVariable: {
        RValue v = VM_LoadValue(sp);
        if (v.Kind() == VALUE_UNSET) {
            ThrowReferenceError("DoPopNull : Could not find variable");
            return sp + 16;
        }
        ReleaseValue(&v);
        VM_StoreUndefined(sp);
        return sp + 16;
    }
    default:
        return sp;
    }
}

uint8_t* DoBreak(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecContext* c)
{
    const int16_t code = vm::Immediate(word);
    if (VMHandler form = ArrayBreakFormHandler(code)) return form(word, sp, operand, c);
    if (code == vm::kBreakTrap) return Breakpoint_Trap(word, sp, c);
    VM_Error(c, "Unhandled break instruction %08x", static_cast<uint32_t>(static_cast<uint16_t>(code)));
    return sp;
}

// ---- ret and exit ---------------------------------------------------------------

int32_t VM_ReturnItemSize(uint32_t word, uint8_t** sp, VMExecContext* c)
{
    if (((word >> 16) & 0xFF) > 15) return 0;
    switch (vm::FirstType(word)) {
    case vm::kTypeDouble:
    case vm::kTypeInt64:
        return 8;
    case vm::kTypeFloat:
    case vm::kTypeInt32:
    case vm::kTypeBool:
    case vm::kTypeString:
        return 4;
    case vm::kTypeVariable:
        return 16;
    case vm::kTypeImmediate:
        *sp = VM_EnsureRoom(c, *sp, 16) - 16;
        VM_StoreUndefined(*sp);
        return 16;
    default:
        return 0;
    }
}

static void EndCode(VMExecContext* c)
{
    // Whether the value this instruction leaves is a result the validation vouches for.
    if (VM_HandlerTable(c) && VM_InstructionIndex(c)) {
        const int32_t ordinal = VM_InstructionIndex(c)[c->currentOffset / 4];
        if (ordinal >= 0) c->endedWithValue = VM_HandlerTable(c)[ordinal].endValue ? 1 : 0;
    }
    c->pc = VM_CodeSize(c);
    c->ordinal = VM_InstructionIndex(c) ? VM_InstructionIndex(c)[VM_CodeSize(c) / 4] : 0;
}

uint8_t* DoRet(uint32_t word, uint8_t* sp, const uint8_t*, VMExecContext* c)
{
    if (c->callDepth <= 0) {
        EndCode(c);
        return sp;
    }
    const int32_t size = VM_ReturnItemSize(word, &sp, c);
    if (size == 16) [[likely]] {  // a whole value: a fixed-size copy, no library call
        const RValue result = VM_LoadValue(sp);
        uint8_t* slot = VM_PopCallFrame(sp, c) - 16;
        VM_StoreValue(slot, result);
        return slot;
    }
    uint8_t item[16];
    std::memcpy(item, sp, static_cast<size_t>(size));
    uint8_t* slot = VM_PopCallFrame(sp, c) - 16;
    VM_StoreUndefined(slot);
    std::memcpy(slot, item, static_cast<size_t>(size));
    return slot;
}

uint8_t* DoExit(uint32_t, uint8_t* sp, const uint8_t*, VMExecContext* c)
{
    if (c->callDepth <= 0) {
        EndCode(c);
        return sp;
    }
    uint8_t* slot = VM_PopCallFrame(sp, c) - 16;
    VM_StoreUndefined(slot);
    return slot;
}
