#include "vm/breakpoints.h"

#include <cstring>

#include "core/memory_manager.h"
#include "core/value.h"
#include "core/header_flags.h"
#include "vm/context_code.h"
#include "vm/dispatch.h"
#include "vm/interpreter.h"
#include "vm/opcode_handlers.h"
#include "vm/opcodes.h"
#include "vm/runtime_error.h"
#include "vm/script_debug_hooks.h"
#include "vm/value_conversions.h"
#include "vm/vm_buffer.h"

int32_t DebugInstructionCount = 0;
void (*BreakTrapPausedHook)(VMExecContext*) = nullptr;

namespace {

BreakpointEntry s_breakpoints[kBreakpointCount] = {};
bool s_tableReady = false;  // a zeroed table is not yet a table of free entries

void EnsureTable()
{
    if (s_tableReady) return;
    for (BreakpointEntry& e : s_breakpoints) e = BreakpointEntry{0, kBreakpointFree, 0, nullptr};
    s_tableReady = true;
}

void FreeEntry(BreakpointEntry& e)
{
    if (e.condition) KV_FREE(e.condition);
    e = BreakpointEntry{0, kBreakpointFree, 0, nullptr};
}

uint32_t ReadWord(uintptr_t address)
{
    uint32_t word;
    std::memcpy(&word, reinterpret_cast<const void*>(address), 4);
    return word;
}

void WriteWord(uintptr_t address, uint32_t word) { std::memcpy(reinterpret_cast<void*>(address), &word, 4); }

BreakpointEntry* FindEntry(uintptr_t address, int32_t limit = kBreakpointCount)
{
    EnsureTable();
    for (int32_t i = 0; i < limit; ++i)
        if (s_breakpoints[i].address == address) return &s_breakpoints[i];
    return nullptr;
}

bool IsTrapWord(uint32_t word) { return word == vm::kBreakpointWord || word == vm::kSteppingTrapWord; }

// The break words go back in when the trap ends, also when the covered
// instruction raises: a caught error must not lose the breakpoints.
struct ReapplyWords {
    ~ReapplyWords()
    {
        if (!DebugSingleStep) Breakpoint_ApplyWords();
    }
};

// pause = the condition's value is above 0.5, or it raised an error.
bool ConditionSaysPause(const BreakpointEntry& e)
{
    RValue result{};
    result.kind = VALUE_UNDEFINED;
    SuppressedErrorRaised = false;  // only this condition's errors count
    Script_EvalBreakCondition(&result, e.condition, e.conditionSize);
    bool pause = SuppressedErrorRaised;
    if (!pause) {
        const bool suppressed = ErrorsSuppressed;
        ErrorsSuppressed = true;  // a value that is no number reads as 0
        pause = ValueToReal(result) > 0.5;
        ErrorsSuppressed = suppressed;
    }
    SuppressedErrorRaised = false;
    ReleaseValue(&result);
    return pause;
}

}  // namespace

void Breakpoint_ClearAll()
{
    s_tableReady = false;
    for (BreakpointEntry& e : s_breakpoints)
        if (e.condition) KV_FREE(e.condition);
    EnsureTable();
    DebugInstructionCount = 0;
}

void Breakpoint_Remove(const uint8_t* address)
{
    BreakpointEntry* e = FindEntry(reinterpret_cast<uintptr_t>(address));
    if (!e) return;
    if (ReadWord(e->address) == vm::kBreakpointWord) WriteWord(e->address, e->savedWord);
    FreeEntry(*e);
}

void Breakpoint_RestoreWords()
{
    EnsureTable();
    for (int32_t i = kBreakpointCount - 1; i >= 0; --i) {
        const BreakpointEntry& e = s_breakpoints[i];
        if (e.address != kBreakpointFree) WriteWord(e.address, e.savedWord);
    }
}

void Breakpoint_ApplyWords()
{
    EnsureTable();
    for (const BreakpointEntry& e : s_breakpoints)
        if (e.address != kBreakpointFree) WriteWord(e.address, vm::kBreakpointWord);
}

namespace {

int32_t SetEntry(VMBuffer* buffer, int32_t offset, const uint8_t* condition, int32_t conditionSize, int32_t limit,
                 bool keepFirst)
{
    if (!buffer || !buffer->code || offset < 0 || offset % 4 != 0 || offset + 4 > buffer->size) return -1;
    if (conditionSize < 0 || (conditionSize > 0 && !condition)) return -1;
    // The tables come from the clean code, before any word is overwritten.
    try {
        VMBuffer_PrepareDispatch(buffer);
    } catch (const QvZSLException&) {
        return -1;
    }
    if (!buffer->instructionIndex || buffer->instructionIndex[offset / 4] < 0) return -1;

    const uintptr_t address = reinterpret_cast<uintptr_t>(buffer->code + offset);
    BreakpointEntry* e = FindEntry(address, limit);
    const bool fresh = e == nullptr;
    if (!fresh && keepFirst) return -1;
    if (fresh) e = FindEntry(kBreakpointFree, limit);
    if (!e) return -1;

    uint8_t* copy = nullptr;
    if (conditionSize > 0) {
        copy = static_cast<uint8_t*>(KV_ALLOC(static_cast<size_t>(conditionSize), false));
        std::memcpy(copy, condition, static_cast<size_t>(conditionSize));
    }
    if (e->condition) KV_FREE(e->condition);
    e->condition = copy;
    e->conditionSize = conditionSize;
    if (fresh) {
        e->address = address;
        e->savedWord = ReadWord(address);
    }
    WriteWord(address, vm::kBreakpointWord);
    return static_cast<int32_t>(e - s_breakpoints);
}

}  // namespace

int32_t Breakpoint_Set(VMBuffer* buffer, int32_t offset, const uint8_t* condition, int32_t conditionSize)
{
    return SetEntry(buffer, offset, condition, conditionSize, kBreakpointCount, false);
}

int32_t Breakpoint_Add(VMBuffer* buffer, int32_t offset, int32_t conditionSize, const uint8_t* condition)
{
    return SetEntry(buffer, offset, condition, conditionSize, kBreakpointAddLimit, true);
}

const BreakpointEntry* Breakpoint_Find(const uint8_t* address)
{
    return FindEntry(reinterpret_cast<uintptr_t>(address));
}

const BreakpointEntry& Breakpoint_At(int32_t index)
{
    EnsureTable();
    return s_breakpoints[index];
}

uint8_t* Breakpoint_Trap(uint32_t, uint8_t* sp, VMExecContext* c)
{
    const int32_t at = c->pc - 4;
    bool pause = true;
    if (GameVersion2Flag) {
        const BreakpointEntry* e = Breakpoint_Find(VM_CodeBytes(c) + at);
        if (e && e->conditionSize > 0) pause = ConditionSaysPause(*e);
    }
    if (pause) Script_ProfilePause();

    c->pc = at;
    ReapplyWords reapply;
    Breakpoint_RestoreWords();
    if (pause) {
        // A step still under way when a breakpoint is hit ends there: the
        // pause loop lets the game go on at once while a step mode is set,
        // which would run past the breakpoint.
        DebugStepMode = kDebugStepNone;
        if (BreakTrapPausedHook) BreakTrapPausedHook(c);
        if (VM_DebuggerLinkExists()) Script_DebuggerPausedLoop();
    }

    uint32_t word;
    std::memcpy(&word, VM_CodeBytes(c) + c->pc, 4);
    c->pc += 4;
    const uint8_t* operand = VM_CodeBytes(c) + c->pc;
    if (IsTrapWord(word)) {
        // A trap word that the code itself holds covers nothing: the run goes
        // on after it (running it again would trap for ever).
        c->ordinal = VM_InstructionIndex(c) ? VM_InstructionIndex(c)[c->pc / 4] : 0;
        return sp;
    }
    if (vm::HasOperand(word)) c->pc += vm::OperandSize(vm::FirstType(word));
    c->ordinal = VM_InstructionIndex(c) ? VM_InstructionIndex(c)[c->pc / 4] : 0;
    VMCurrentContext = c;
    sp = VMHandlerTable[vm::HandlerIndex(word)](word, sp, operand, c);
    VMCurrentContext = c;
    return sp;
}
