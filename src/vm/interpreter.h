// The bytecode interpreter: execution context, the two loops and their entry.
//
// A run (VMExec) owns a context on the native stack and a stack block from the
// pool. The stack grows downward from the block's end; items are 4, 8 or 16
// bytes by data type, so a stack position is only 4-byte aligned in general:
// handlers read and write stack items through the Load/Store helpers below
// (byte copies), never through typed pointers. Argument areas handed to
// built-ins and scripts are 8-byte aligned by the call operation.
//
// Script calls push frames into the same block instead of recursing natively;
// only a built-in that calls back into the interpreter nests a run, whose
// context is chained to the current one. Native nesting is limited by
// kMaxNativeNesting ("Stack overflow detected - %s").
//
// Stack safety: every handler that pushes calls VM_EnsureRoom (one compare;
// the loops' one-item pushes VM_EnsureItemRoom) before writing; growth moves
// the stack into a larger block (the frames' pointers into it move along,
// VM_GrowStack) up to kMaxStackSize, past which the run stops with a runtime
// error.
#pragma once

#include <cstdint>
#include <cstring>

#include "core/value.h"
#include "objmodel/exceptions.h"
#include "vm/call_frame.h"
#include "vm/entry_switches.h"

class CInstance;
class CCode;
class VMBuffer;
class QvObjectBase;
struct VMExecContext;

// (instruction word, stack pointer, the bytes after the word, context) -> new
// stack pointer. Before the call pc is already past the word and its operand;
// a handler that transfers control sets both pc and the instruction ordinal.
using VMHandler = uint8_t* (*)(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecContext* context);

// One pre-decoded instruction (the handler table of a code block). `fast`
// selects an inline case of the loop; kFastGeneric calls `handler`.
// kFastChecked entries are the instructions whose stack use the validation
// could not prove: the loop checks them (`check`, stack_depth.h) around the
// handler, with aux holding the bytes they read at least.
struct DispatchEntry {
    VMHandler handler;
    uint32_t word;
    int32_t offset;   // of the instruction word
    int32_t nextPc;   // offset after the word and its operand
    int32_t aux;      // by fast kind: branch target ordinal, immediate, slot, call index, bytes read
    uint8_t fast;
    uint8_t check;    // StackCheck of a kFastChecked entry
    union {
        uint8_t scopeAt;   // kCheckScope: offset of the scope item
        uint8_t stepForm;  // kFastSelfRowStepJump: its arithmetic, compare and branch (self_row_step.h)
    };
    uint8_t endValue; // ret, exit and the end entry: ending the run here leaves a value on top
    union {
        // The inline cases that find a member (self's, a local, a stack-top
        // target's: vm/member_cache.h): where in a member map it was found
        // last (the loop writes it; a stale one only costs the full lookup).
        int32_t memberHint;
        // A checked entry: the most bytes it may read as values because of
        // what lies on the stack (the target values a scope item or a with
        // code of -9 asks for, a return value handed to a caller); more
        // would read typed items as values (stack_depth.h).
        int32_t valueLimit;
    };
};
static_assert(sizeof(DispatchEntry) == 32, "the hint fills the entry's padding");

struct VMExecContext {
    VMExecContext() = default;
    // A run's context, each field stored once: the default one is cleared
    // whole first, a cost every event's run would pay. Fields not named
    // here keep their defaults below.
    VMExecContext(VMExecContext* previousRun, uint8_t* block, int32_t size, CCode* running, CInstance* runSelf,
                  CInstance* runOther, RValue* runArgs, int32_t runArgCount, VMCallFrame* base, int32_t entry,
                  RValue* givenArgs, int32_t givenArgCount);
    VMExecContext* next = nullptr;
    VMExecContext* previous = nullptr;
    uint8_t* stackBlock = nullptr;
    // stackBlock + 80: below it one more item (16 bytes at most, with the
    // slack VM_EnsureRoom keeps) needs the stack to grow. Set with stackBlock
    // by the run and by growth; null (no test) in a context made by hand.
    uint8_t* itemRoomEnd = nullptr;
    // 0: the call made its Locals (given back at the return); 1: given by
    // the caller, or the code wants none; kLocalsPending: not made yet.
    int32_t localsGiven = 0;
    QvObjectBase* locals = nullptr;  // read through VM_ContextLocals
    CInstance* self = nullptr;
    CInstance* other = nullptr;
    CCode* code = nullptr;
    RValue* args = nullptr;
    int32_t argCount = 0;
    VMCallFrame* frame = nullptr;
    VMBuffer* buffer = nullptr;
    int32_t stackSize = 0;
    int32_t pc = 0;
    int32_t ordinal = 0;
    int32_t callDepth = 0;
    int32_t currentOffset = 0;
    // Set by VM_EndRun: the loop leaves after the current instruction.
    bool endRequested = false;
    // How the run ended: 1 with a value on top (its result), 0 without, -1
    // not yet. Typed items on top are never taken for a result.
    int8_t endedWithValue = -1;
    // The caller's argument array, which receives the final argument values.
    RValue* callerArgs = nullptr;
    int32_t callerArgCount = 0;
};

inline constexpr int32_t kStackBlockSize = 32768;
inline constexpr int32_t kStackCallReserve = 1024;  // a call grows the stack when less remains
inline constexpr int32_t kMaxStackSize = 64 * 1024 * 1024;  // kStackBlockSize x 2^11: growth doubles
inline constexpr int32_t kMaxNativeNesting = 256;

extern VMExecContext* VMCurrentContext;
// Branches left before the next check: every 4,096th branch, taken or not,
// calls VMPumpMessagesHook and checks VMRunDeadline (VM_PumpAfterBranches,
// which starts the next count).
extern uint32_t BranchCountdown;
inline constexpr uint32_t kBranchesPerPump = 4096;
void VM_PumpAfterBranches();
inline void VM_CountBranch()
{
    if (--BranchCountdown == 0) [[unlikely]]
        VM_PumpAfterBranches();
}
extern int32_t VMNestingDepth;

// VMLoop, VMTraceSwitch and VMListingSwitch: vm/entry_switches.h.

// Called every 4,096 branches; installed by the game's entry: a script that
// never returns still hears a request to end (a signal, the window's close
// button) and ends the process when the frame loop cannot serve it.
extern void (*VMPumpMessagesHook)();
// The clock time (Timing_Microseconds) past which running code is stopped, 0
// for none: the debugger's evaluations bound themselves with it. Checked with
// the branch count, so a loop or a with block meets it (a recursion meets the
// stack's cap); the run then fails with a runtime error.
extern int64_t VMRunDeadline;

// A debugger link exists.
bool VM_DebuggerLinkExists();
// The largest local count of the game's variable table (set with the
// variable tables; 0 without them, and a run then sizes Locals by its code).
extern int32_t VMLargestLocalCount;

// ---- entry and loops --------------------------------------------------------
bool VMExec(CCode* code, CInstance* self, CInstance* other, RValue* result, QvObjectBase* locals, int32_t argc,
            RValue* args, int32_t unused, QvObjectBase* argumentsObject);
void VMRun(VMExecContext* context, RValue* result, bool freeLocals);
void VMRunNoDebug(VMExecContext* context, RValue* result);

// Pops the current script frame; returns the position just above the
// callee's arguments (for a base frame, just above the frame).
uint8_t* VM_PopCallFrame(uint8_t* sp, VMExecContext* context);
QvObjectBase* NewLocalsObject(int32_t slotCount);
void VM_FreeLocalsObject(QvObjectBase* locals);

// A script call makes its Locals object on first use: most calls never touch
// theirs, and an object made only to be given back costs a registration
// with the table and the collector each time. Until then the context (and a
// frame that saved it) holds null with this mark; nothing can tell the
// difference, as every reader of a context's Locals goes through
// VM_ContextLocals, and an untouched Locals has nothing to show.
inline constexpr int32_t kLocalsPending = 2;
// Pending, and sized for the game's largest local count (a method call's).
inline constexpr int32_t kLocalsPendingLargest = 3;
QvObjectBase* VM_MakePendingLocals(VMExecContext* context);
// The context's Locals object, made now when it is still pending.
inline QvObjectBase* VM_ContextLocals(VMExecContext* context);
void VM_CopyValueReferences(RValue* dest, const RValue* src);
// Ends the context's run after the current instruction.
void VM_EndRun(VMExecContext* context);

// Switches the context to the code of its code buffer at its pc: tables,
// bytes, size and the instruction ordinal.
void VM_LoadCodeState(VMExecContext* context);

// ---- stack room ----------------------------------------------------------
uint8_t* VM_GrowStack(VMExecContext* context, uint8_t* sp, int32_t bytes);
// Guarantees `bytes` writable bytes below sp (plus a small slack).
inline uint8_t* VM_EnsureRoom(VMExecContext* context, uint8_t* sp, int32_t bytes)
{
    if (sp - context->stackBlock < bytes + 64) [[unlikely]]
        return VM_GrowStack(context, sp, bytes);
    return sp;
}

// VM_EnsureRoom for one item of 16 bytes at most, against the context's
// itemRoomEnd (one compare).
inline constexpr int32_t kItemRoom = 16 + 64;
inline uint8_t* VM_EnsureItemRoom(VMExecContext* context, uint8_t* sp)
{
    if (sp < context->itemRoomEnd) [[unlikely]]
        return VM_GrowStack(context, sp, 16);
    return sp;
}

// Distances from the end of the stack block.
inline int32_t VM_StackDistance(const VMExecContext* c, const void* p)
{
    return static_cast<int32_t>(c->stackBlock + c->stackSize - static_cast<const uint8_t*>(p));
}
inline uint8_t* VM_StackAt(const VMExecContext* c, int32_t distance)
{
    return c->stackBlock + c->stackSize - distance;
}

// ---- stack items (unaligned-safe) -----------------------------------------
// A stack item is read and written as two 8-byte halves, never as one 16-byte
// access: an item is often read right after it was written, and a wide load
// over two narrow stores cannot be forwarded from the store buffer, which
// stalls the read until the stores drain (the argument read at a call's start
// and the return value at its ret were the costliest loads of a call).
inline RValue VM_LoadValue(const uint8_t* p)
{
    uint64_t lo, hi;
    std::memcpy(&lo, p, 8);
    std::memcpy(&hi, p + 8, 8);
    RValue v;
    v.i64 = static_cast<int64_t>(lo);
    v.flags = static_cast<uint32_t>(hi);
    v.kind = static_cast<uint32_t>(hi >> 32);
    return v;
}
// Written as two halves too, so that every later read of either half (or of
// the kind word alone) is served from the store buffer.
inline void VM_StoreValue(uint8_t* p, const RValue& v)
{
    const uint64_t lo = static_cast<uint64_t>(v.i64);
    const uint64_t hi = v.flags | (static_cast<uint64_t>(v.kind) << 32);
    std::memcpy(p, &lo, 8);
    std::memcpy(p + 8, &hi, 8);
}
template <typename T>
inline T VM_Load(const uint8_t* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <typename T>
inline void VM_Store(uint8_t* p, T v)
{
    std::memcpy(p, &v, sizeof v);
}
inline void VM_StoreReal(uint8_t* p, double d)
{
    RValue v;
    v.real = d;
    v.flags = 0;
    v.kind = VALUE_REAL;
    VM_StoreValue(p, v);
}
inline void VM_StoreUndefined(uint8_t* p)
{
    RValue v;
    v.i64 = 0;
    v.flags = 0;
    v.kind = VALUE_UNDEFINED;
    VM_StoreValue(p, v);
}
// Releases a 16-byte stack item and leaves it undefined.
void VM_ReleaseStackValue(uint8_t* p);

inline QvObjectBase* VM_ContextLocals(VMExecContext* context)
{
    if (context->localsGiven >= kLocalsPending) [[unlikely]]
        return VM_MakePendingLocals(context);
    return context->locals;
}

// The arguments of the call running now (the running context's); none
// outside any run.
inline RValue* VM_CurrentArgs()
{
    const VMExecContext* c = VMCurrentContext;
    return c ? c->args : nullptr;
}
inline int32_t VM_CurrentArgCount()
{
    const VMExecContext* c = VMCurrentContext;
    return c ? c->argCount : 0;
}
