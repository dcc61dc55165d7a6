// The decoding loop, VMRun's: it runs debugger sessions, the decode loop
// kind and runs with errors suppressed. It decodes every word, checks the
// stack depth before every instruction, services the debugger link and stops
// for stepping through the break trap (breakpoints.h). Its stack checks are
// also the pre-decoded loop's for the entries the validation left checked.
#include "vm/decoding_loop.h"

#include <cstring>

#include "objmodel/exceptions.h"
#include "vm/breakpoints.h"
#include "vm/context_code.h"
#include "vm/opcode_handlers.h"
#include "vm/opcodes.h"
#include "vm/script_debug_hooks.h"
#include "vm/stack_depth.h"
#include "vm/stack_effects.h"
#include "vm/vm_error.h"

// ---- stack checks -------------------------------------------------------------

// Stops the run: the instruction at offset would use more stack than there is.
[[gnu::noinline, gnu::cold]] static void StackFault(VMExecContext* c, int32_t offset, int32_t have, int32_t need)
{
    VM_Error(c, "Stack underflow at offset 0x%08x: %d bytes on the stack, the code needs %d",
             static_cast<uint32_t>(offset), have, need);
}

// Stops the run: the instruction at offset would take bytes of typed items
// (or bytes nobody wrote) for a value, which the validation could not rule
// out for what lies on the stack now.
[[gnu::noinline, gnu::cold]] static void TypedValueFault(VMExecContext* c, int32_t offset)
{
    VM_Error(c, "Invalid bytecode at offset 0x%08x: reads a value where a typed item may lie",
             static_cast<uint32_t>(offset));
}

bool VM_StackPrecheck(const DispatchEntry* ip, const uint8_t* sp, VMExecContext* c, bool* post)
{
    const int32_t depth = VM_FrameDepth(c, sp);
    int32_t need = ip->aux;
    if (depth < need) {
        StackFault(c, ip->offset, depth, need);
        return false;
    }
    bool full = ip->check == kCheckFull;
    if (ip->check == kCheckScope) {
        // The scope item lies within the bytes just checked; -9 and -10 ask
        // for target values below it.
        const int32_t item = VM_Load<int32_t>(sp + ip->scopeAt);
        full = item == -9 || item == -10 || item == -100009 || item == -100010;
    }
    if (!full) return true;
    *post = true;
    int32_t values = 0;
    need = vm::StackNeedAt(ip->word, VM_CodeBytes(c) + ip->offset + 4, sp, depth, ip->handler == DoPopLocalFast,
                           c->callDepth > 0, &values);
    if (need < 0 || need > depth) {
        StackFault(c, ip->offset, depth, need < 0 ? depth + 4 : need);  // -1: even its own items run past the frame
        return false;
    }
    if (values <= ip->valueLimit) return true;
    TypedValueFault(c, ip->offset);
    return false;
}

bool VM_StackFloorHolds(VMExecContext* c, const uint8_t* sp)
{
    const int32_t* floor = c->buffer ? c->buffer->stackFloor : nullptr;
    if (!floor || c->ordinal < 0) return true;
    const int32_t depth = VM_FrameDepth(c, sp);
    if (depth >= floor[c->ordinal]) return true;
    // A try record of this frame would resume here again: it goes first.
    VM_FreeTryRecords(c->frame);
    StackFault(c, c->pc, depth, floor[c->ordinal]);
    return false;
}

// ---- the loop ------------------------------------------------------------------

// The debugger's checks before an instruction runs: let the debugger service
// the link now and then (it does while the game runs, once per ping
// interval), and stop for stepping or break-next by handing the stepping trap
// word to the loop in place of the word read (the trap runs the real one).
static uint32_t DebugLoopChecks(VMExecContext* c, uint32_t word, bool link)
{
    if (link && ++DebugInstructionCount > kDebugServiceInstructions) {
        DebugInstructionCount = 0;
        Script_ServiceDebugger();
    }
    const bool stop = DebugBreakNext || (DebugStepMode != kDebugStepNone && Script_StepEndsHere(c, word));
    if (!stop) return word;
    DebugBreakNext = false;
    DebugStepMode = kDebugStepNone;
    return vm::kSteppingTrapWord;
}

uint8_t* VM_RunDecoding(VMExecContext* c, uint8_t* sp)
{
    const bool link = VM_DebuggerLinkExists();
    for (;;) {
        if (c->endRequested || ScriptExceptionUnwinding) return sp;
        if (c->pc >= VM_CodeSize(c)) {
            if (c->callDepth <= 0) {
                if (c->endedWithValue < 0)
                    c->endedWithValue = VM_HandlerTable(c)[VM_InstructionIndex(c)[VM_CodeSize(c) / 4]].endValue;
                return sp;
            }
            sp = VM_PopCallFrame(sp, c) - 16;
            VM_StoreReal(sp, 0.0);
            continue;
        }
        c->currentOffset = c->pc;
        // Every instruction starts from the depth the validation proved, and
        // the ones it could not prove check what they read.
        c->ordinal = VM_InstructionIndex(c)[c->pc / 4];
        if (!VM_StackFloorHolds(c, sp)) return sp;
        const DispatchEntry* entry = VM_HandlerTable(c) + c->ordinal;
        bool post = false;
        if (VM_IsCheckedEntry(*entry) && !VM_StackPrecheck(entry, sp, c, &post)) return sp;
        uint32_t word;
        std::memcpy(&word, VM_CodeBytes(c) + c->pc, 4);
        c->pc += 4;
        if (link | DebugBreakNext | (DebugStepMode != kDebugStepNone)) [[unlikely]]
            word = DebugLoopChecks(c, word, link);
        const uint8_t* operand = VM_CodeBytes(c) + c->pc;
        VMCurrentContext = c;
        if (vm::HasOperand(word)) c->pc += vm::OperandSize(vm::FirstType(word));
        c->ordinal = VM_InstructionIndex(c)[c->pc / 4];
        sp = VMHandlerTable[vm::HandlerIndex(word)](word, sp, operand, c);
        VMCurrentContext = c;
    }
}
