// The interpreter's entry (VMExec) and the runs of its two loops.
//
// VMRunNoDebug runs the pre-decoded loop of predecoded_loop.cpp over the
// tables of dispatch.cpp. VMRun runs the decoding loop of decoding_loop.cpp,
// the loop for debugger sessions.
#include "vm/interpreter.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>

#include "core/block_pools.h"
#include "core/array_ref.h"
#include "core/call_locals.h"
#include "core/console.h"
#include "core/gc_generations.h"
#include "core/memory_manager.h"
#include "core/object_base.h"
#include "core/timing.h"
#include "core/header_flags.h"
#include "vm/code.h"
#include "vm/compare_numbers.h"
#include "vm/context_code.h"
#include "vm/decoding_loop.h"
#include "vm/dispatch.h"
#include "vm/element_access.h"
#include "vm/event_entry.h"
#include "vm/error_report.h"
#include "vm/global_member_access.h"
#include "vm/line_tables.h"
#include "vm/listing.h"
#include "vm/local_access.h"
#include "vm/local_append.h"
#include "vm/member_access.h"
#include "vm/opcode_handlers.h"
#include "vm/opcodes.h"
#include "vm/plain_argument.h"
#include "vm/predecoded_loop.h"
#include "vm/run_items.h"
#include "vm/self_member_read.h"
#include "vm/self_method_call.h"
#include "vm/operand_typing.h"
#include "vm/runtime_error.h"
#include "vm/script_debug_hooks.h"
#include "vm/script_entry.h"
#include "vm/stack_depth.h"
#include "vm/stack_guard.h"
#include "vm/unhandled_exception.h"
#include "vm/value_conversions.h"
#include "vm/vm_buffer.h"
#include "vm/vm_error.h"

VMExecContext* VMCurrentContext = nullptr;
uint32_t BranchCountdown = kBranchesPerPump;
int32_t VMNestingDepth = 0;
VMEntrySwitches g_VMEntrySwitches;
void (*VMPumpMessagesHook)() = nullptr;
int64_t VMRunDeadline = 0;
int32_t VMLargestLocalCount = 0;

bool VM_DebuggerLinkExists()
{
    return Script_DebuggerLinked();
}

// ---- stack blocks -----------------------------------------------------------

namespace {

// The last block of the common size given back, kept for the next run: an
// event pass runs code for one instance after another, each run taking a
// block and giving it back (the pool's own give-back first finds the page).
uint8_t* s_spareStackBlock = nullptr;

[[gnu::noinline]] uint8_t* TakePoolStackBlock(int32_t size)
{
    if (size == kStackBlockSize) {
        if (StackBlockPool.GetFreeCount() == 0) StackBlockPool_AddPage();
        if (void* block = StackBlockPool.Alloc(false)) return static_cast<uint8_t*>(block);
    }
    return static_cast<uint8_t*>(KV_ALLOC(static_cast<size_t>(size), true));
}

// The spare block inline: a run nearly always finds it.
[[gnu::always_inline]] inline uint8_t* TakeStackBlock(int32_t size)
{
    if (size == kStackBlockSize) [[likely]] {
        if (uint8_t* spare = s_spareStackBlock) [[likely]] {
            s_spareStackBlock = nullptr;
            return spare;
        }
    }
    return TakePoolStackBlock(size);
}

[[gnu::noinline]] void ReturnStackBlock(uint8_t* block)
{
    if (!StackBlockPool.FreeBlock(block)) KV_FREE(block);
}

// A block of `size` bytes (its context's stackSize) back.
[[gnu::always_inline]] inline void GiveBackStackBlock(uint8_t* block, int32_t size)
{
    if (!block) return;
    if (size == kStackBlockSize && s_spareStackBlock == nullptr) [[likely]] {
        s_spareStackBlock = block;
        return;
    }
    ReturnStackBlock(block);
}

// The size a stack block grows to so that it holds `need` bytes: doubled as
// often as needed, so a deep recursion copies its stack a logarithmic number
// of times on its way to the cap (which is the block size times a power of
// two); -1 past the cap.
int64_t GrownStackSize(int64_t size, int64_t need)
{
    if (need > kMaxStackSize) return -1;
    while (size < need) size *= 2;
    return std::min<int64_t>(size, kMaxStackSize);
}

// A context's stack block, with the item room end that follows from it.
void SetStackBlock(VMExecContext* c, uint8_t* block)
{
    c->stackBlock = block;
    c->itemRoomEnd = block ? block + kItemRoom : nullptr;
}

}  // namespace

uint8_t* VM_GrowStack(VMExecContext* c, uint8_t* sp, int32_t bytes)
{
    const int32_t used = VM_StackDistance(c, sp);
    const int64_t size = GrownStackSize(c->stackSize, static_cast<int64_t>(used) + bytes + kStackCallReserve);
    if (size < 0) {
        RaiseRuntimeError("Stack overflow detected - %s", VM_ContextName(c));
        throw QvZSLException(RValue{{0.0}, 0, VALUE_UNDEFINED});  // suppressed errors cannot go on here
    }
    uint8_t* oldBlock = c->stackBlock;
    const uint8_t* oldEnd = oldBlock + c->stackSize;
    auto* block = static_cast<uint8_t*>(KV_ALLOC(static_cast<size_t>(size), true));
    std::memcpy(block + size - used, sp, static_cast<size_t>(used));

    // Every pointer into the old block moves with its contents: the context's
    // and each frame's.
    const ptrdiff_t moved = (block + size) - oldEnd;
    const auto shift = [&]<class T>(T* p) {
        auto* at = reinterpret_cast<uint8_t*>(p);
        return at >= oldBlock && at <= oldEnd ? reinterpret_cast<T*>(at + moved) : p;
    };
    c->frame = shift(c->frame);
    c->args = shift(c->args);
    for (VMCallFrame* f = c->frame; f != nullptr; f = f->callerFrame) {
        f->callerFrame = shift(f->callerFrame);
        f->resultEnd = shift(f->resultEnd);
    }
    const int32_t oldSize = c->stackSize;
    SetStackBlock(c, block);
    c->stackSize = static_cast<int32_t>(size);
    c->stackGrown = 1;
    GiveBackStackBlock(oldBlock, oldSize);
    return block + size - used;
}

// ---- small services ---------------------------------------------------------

void VM_ReleaseStackValue(uint8_t* p)
{
    RValue v = VM_LoadValue(p);
    ReleaseValue(&v);
    VM_StoreUndefined(p);
}

void VM_CopyValueReferences(RValue* dest, const RValue* src)
{
    CopyValueReferences(dest, src);
}

QvObjectBase* NewLocalsObject(int32_t slotCount)
{
    return CallLocals_Take(slotCount);
}

// Sized as the call would have made it.
QvObjectBase* VM_MakePendingLocals(VMExecContext* c)
{
    const int32_t own = c->code ? c->code->locals : 0;
    c->locals = CallLocals_Take(c->localsGiven == kLocalsPendingLargest ? std::max(VMLargestLocalCount, own) : own);
    c->localsGiven = 0;
    c->localsMade = 1;
    return c->locals;
}

// A Locals object nothing captured: back to the Locals free list (an escaped
// one was handed to the collector by whoever captured it and never gets here).
void VM_FreeLocalsObject(QvObjectBase* locals)
{
    if (!locals) return;
    if (locals->flags & kObjectFlagRemembered) GC_ForgetObject(locals);
    locals->FreeLocals();
}

void VM_EndRun(VMExecContext* context)
{
    if (context) context->endRequested = true;
}

void VM_LoadCodeState(VMExecContext* c)
{
    VMBuffer* buffer = c->buffer;
    if (buffer->handlerTable == nullptr) VMBuffer_PrepareDispatch(buffer);  // ready already on most entries
    const int32_t pc = std::clamp(c->pc, 0, buffer->size);
    c->ordinal = buffer->instructionIndex[pc / 4];
    if (c->ordinal < 0 || (pc & 3) != 0) {
        RaiseRuntimeError("Invalid bytecode: entry offset 0x%08x of %s is not an instruction start",
                          static_cast<uint32_t>(c->pc), VM_ContextName(c));
        throw QvZSLException(RValue{{0.0}, 0, VALUE_UNDEFINED});
    }
}

// ---- frames ----------------------------------------------------------------

// Pops every script frame of the context (a run that ends by an error or an
// end request), freeing the Locals objects the calls made.
static void UnwindAllFrames(VMExecContext* c)
{
    while (c->callDepth > 0 && c->frame && c->frame->code) VM_PopCallFrame(nullptr, c);
}

// ---- end of a run -----------------------------------------------------------

// The result (the top 16 bytes, when the code ended with a value there: typed
// items are never read as one),
// the final argument values back to the caller's array, the stack block back
// to its pool, and the Locals object when the caller asked for it. An event
// run (kEventRun: no caller's arguments) keeps a block of the common size,
// with its base frame, for the next one.
template <bool kEventRun = false>
[[gnu::always_inline]] static inline void EndRun(VMExecContext* c, uint8_t* sp, RValue* result, bool freeMadeLocals,
                                                 bool freeGivenLocals)
{
    VMCallFrame* base = c->frame;
    // The event context's frame is its base frame until a run fails.
    const bool framed = kEventRun || base;
    // While an exception unwinds, the stack above the base frame holds
    // nothing that belongs to the caller.
    if (c->endedWithValue > 0 && result && framed && !ScriptExceptionUnwinding &&
        sp + 16 <= reinterpret_cast<uint8_t*>(base))
        *result = VM_LoadValue(sp);
    if (framed && base->tryRecords) VM_FreeTryRecords(base);
    if (!kEventRun && base && !base->code && !ScriptExceptionUnwinding && c->callerArgs && c->callerArgCount > 0)
        std::memcpy(static_cast<void*>(c->callerArgs), reinterpret_cast<uint8_t*>(base) + kCallFrameSize,
                    sizeof(RValue) * static_cast<size_t>(c->callerArgCount));
    if (!kEventRun || c->stackSize != kStackBlockSize) {
        GiveBackStackBlock(c->stackBlock, c->stackSize);
        SetStackBlock(c, nullptr);
    }
    if (!kEventRun) c->frame = nullptr;
    if ((freeMadeLocals && c->localsGiven == 0) || (freeGivenLocals && c->localsGiven > 0)) {
        VM_FreeLocalsObject(c->locals);
        c->locals = nullptr;
    }
}

// VM_StackFloorHolds' common answer, inline: the depth reaches the floor.
[[gnu::always_inline]] static inline bool StackFloorReached(const VMExecContext* c, const uint8_t* sp)
{
    const int32_t* floor = c->buffer ? c->buffer->stackFloor : nullptr;
    return floor && c->ordinal >= 0 && VM_FrameDepth(c, sp) >= floor[c->ordinal];
}

// ---- script exceptions in the loops ------------------------------------------

// A runtime error that a script try record can catch becomes a script throw
// of its value; anything else leaves the run (its frames popped) unchanged.
// Returns normally only when the exception was handed to ThrowValue.
template <class Leave>
static void CatchRuntimeError(Leave&& leave)
{
    RValue thrown{};
    thrown.kind = VALUE_UNDEFINED;
    try {
        throw;
    } catch (const QvZSLException& e) {
        if (!HasActiveTryHandler()) {
            leave();
            throw;
        }
        CopyValue(&thrown, &e.GetValue());
    } catch (...) {
        leave();
        throw;
    }
    try {
        ThrowValue(thrown);
    } catch (...) {
        ReleaseValue(&thrown);
        leave();
        throw;
    }
    ReleaseValue(&thrown);
}

// After the loop stopped: true (with the new stack pointer) when this context
// holds the handler of the exception unwinding, so the loop goes on there.
static bool ResumeHere(VMExecContext* c, uint8_t** sp)
{
    if (!ScriptExceptionUnwinding || g_ScriptException.handlerContext != c) return false;
    *sp = ScriptException_Resume(c);
    return true;
}

VMExecContext g_EventRunContext;

// What a run leaves behind when an error ends it.
static void LeaveFailedRun(VMExecContext* c)
{
    UnwindAllFrames(c);
    EndRun(c, nullptr, nullptr, true, false);
    VMCurrentContext = c;
}

// CatchRuntimeError for the event run, called in its handler: out of line,
// so the entry saves no registers and keeps no frame for it.
[[gnu::noinline]] static void CatchEventRunError()
{
    CatchRuntimeError([] { LeaveFailedRun(&g_EventRunContext); });
}

// The pre-decoded run, inlined into VMExec: nearly every run that is not
// an event entry's passes here, and a call of its own would cost it a frame
// and the stores of its set-up.
[[gnu::always_inline]] static inline void RunNoDebug(VMExecContext* c, RValue* result)
{
    uint8_t* sp = reinterpret_cast<uint8_t*>(c->frame);
    bool resumed = false;
    do {
        try {
            // A resume at a handler jumps back as a branch does: code that
            // raises again and again there pumps the messages too.
            if (resumed) VM_CountBranch();
            // The entry (depth 0) or the resume point of a caught exception.
            if (StackFloorReached(c, sp) || VM_StackFloorHolds(c, sp))
                sp = VMLoop == VMLoopKind::Switch ? RunPredecoded<false>(c, sp) : RunPredecoded<true>(c, sp);
        } catch (...) {
            CatchRuntimeError([c] { LeaveFailedRun(c); });
        }
        resumed = true;
    } while (ResumeHere(c, &sp));
    if (c->endRequested) UnwindAllFrames(c);
    VMCurrentContext = c;
    EndRun(c, sp, result, true, false);
}

void VMRunNoDebug(VMExecContext* c, RValue* result)
{
    RunNoDebug(c, result);
}

void VMRun(VMExecContext* c, RValue* result, bool freeLocals)
{
    uint8_t* sp = reinterpret_cast<uint8_t*>(c->frame);
    auto leave = [&] {
        UnwindAllFrames(c);
        EndRun(c, sp, nullptr, false, freeLocals);
        VMCurrentContext = c;
    };
    bool resumed = false;
    do {
        try {
            if (resumed) VM_CountBranch();  // as in VMRunNoDebug
            if (VM_StackFloorHolds(c, sp)) sp = VM_RunDecoding(c, sp);
        } catch (...) {
            CatchRuntimeError(leave);
        }
        resumed = true;
    } while (ResumeHere(c, &sp));
    if (c->endRequested) UnwindAllFrames(c);
    EndRun(c, sp, result, false, freeLocals);
}

// ---- VMExec -----------------------------------------------------------------

VMExecContext::VMExecContext(VMExecContext* previousRun, uint8_t* block, int32_t size, CCode* running,
                             CInstance* runSelf, CInstance* runOther, RValue* runArgs, int32_t runArgCount,
                             VMCallFrame* base, int32_t entry, RValue* givenArgs, int32_t givenArgCount)
    : previous(previousRun), stackBlock(block), itemRoomEnd(block + kItemRoom), self(runSelf), other(runOther),
      code(running), args(runArgs), argCount(runArgCount), frame(base), buffer(running->codeBuffer.get()),
      stackSize(size), pc(entry), callerArgs(givenArgs), callerArgCount(givenArgCount)
{
}

// A run's base frame: every field stored (a memset of it costs a string
// store's start-up on every event).
static void StartBaseFrame(VMCallFrame* f, int32_t argCount)
{
    static_assert(sizeof(VMCallFrame) == 96, "a new frame field needs its start value here");
    f->magic = kCallFrameMagic;
    f->pc = 0;
    f->ordinal = 0;
    f->argCount = argCount;
    f->localsGiven = 0;
    f->hasStatics = 0;
    f->callerFrame = nullptr;
    f->resultEnd = nullptr;
    f->self = nullptr;
    f->other = nullptr;
    f->code = nullptr;
    f->tryRecords = nullptr;
    f->locals = nullptr;
    f->selfPrototype = nullptr;
    f->reserved = nullptr;
}

// Asked for once: the guard stays for the process.
static bool s_stackGuardInstalled = false;

// VMExec's body, inlined also into the event entry below.
[[gnu::always_inline]] static inline bool Exec(CCode* code, CInstance* self, CInstance* other, RValue* result,
                                               QvObjectBase* locals, int32_t argc, RValue* args,
                                               QvObjectBase* argumentsObject)
{
    if (!code || !code->codeBuffer) return false;
    // The name only for what reports it: every event's run passes here.
    if (VMTraceSwitch | VMListingSwitch) [[unlikely]] {
        const char* name = VM_RunningCodeName(code);
        if (VMTraceSwitch) DebugConsole->Output("script = %s\n", name);
        if (VMListingSwitch) PrintCodeListing(name, code->codeBuffer.get(), DebugConsole);
    }
    if (VMNestingDepth >= kMaxNativeNesting) StackOverflowExit(VM_RunningCodeName(code));
    if (!s_stackGuardInstalled) [[unlikely]] {
        StackGuard_Install();
        s_stackGuardInstalled = true;
    }

    VMBuffer* buffer = code->codeBuffer.get();
    if (buffer->handlerTable == nullptr) {
        EnteringCodeScope entering(VM_RunningCodeName(code));
        // Refuses bad code before anything is taken.
        VMBuffer_PrepareDispatch(buffer);
    }

    if (argc < 0) argc = 0;
    const int32_t n = std::max(argc, code->argumentCount);
    const int64_t need = 16 + 16 * static_cast<int64_t>(n) + kCallFrameSize + kStackCallReserve;
    const int64_t grown = GrownStackSize(kStackBlockSize, need);
    if (grown < 0) return RaiseRuntimeError("Stack overflow detected - %s", VM_RunningCodeName(code)), false;
    const auto size = static_cast<int32_t>(grown);

    uint8_t* block = TakeStackBlock(size);
    uint8_t* argsStart = block + size - 16 - 16 * static_cast<size_t>(n);
    if (argc > 0 && args) std::memcpy(argsStart, static_cast<const void*>(args), 16 * static_cast<size_t>(argc));
    for (int32_t i = (args ? argc : 0); i < n; ++i) VM_StoreUndefined(argsStart + 16 * i);

    const int64_t savedOwner = CurrentArrayOwner;
    CurrentArrayOwner = static_cast<int64_t>(reinterpret_cast<intptr_t>(self));

    auto* base = reinterpret_cast<VMCallFrame*>(argsStart - kCallFrameSize);
    StartBaseFrame(base, n);

    VMExecContext* previous = VMCurrentContext;
    VMExecContext ctx(previous, block, size, code, self, other, reinterpret_cast<RValue*>(argsStart), n, base,
                      code->entryOffset, args, args ? argc : 0);
    if (previous) previous->next = &ctx;
    VMCurrentContext = &ctx;

    auto unchain = [&] {
        VMCurrentContext = previous;
        if (previous) previous->next = nullptr;
        CurrentArrayOwner = savedOwner;
        ResetScratchStrings();
    };

    // However the run ends, what its typed items still own then is let go.
    struct LeftItems {
        RunItemsMark mark = VM_MarkRunItems();
        ~LeftItems() { VM_ReleaseRunItemsSince(mark); }
    } leftItems;
    ++VMNestingDepth;
    try {
        // The entry is an instruction start of prepared code on nearly every
        // run; the full load checks and reports anything else.
        const int32_t entry = ctx.pc;
        const int32_t ordinal = entry >= 0 && entry < buffer->size && (entry & 3) == 0
                                    ? buffer->instructionIndex[entry / 4]
                                    : -1;
        if (ordinal >= 0) [[likely]]
            ctx.ordinal = ordinal;
        else
            VM_LoadCodeState(&ctx);
        if (locals) {
            ctx.locals = locals;
            ctx.localsGiven = 1;
        } else if (code->locals == 0 && !InfoFlag15) {
            // Most events declare no locals: theirs is made, at the size it
            // would have had, only if something asks for it (a closure, a
            // method binding), as a script call's is.
            ctx.locals = nullptr;
            ctx.localsGiven = kLocalsPendingLargest;
        } else {
            ctx.locals = NewLocalsObject(std::max(VMLargestLocalCount, code->locals));
            ctx.localsGiven = 0;
        }
        if (InfoFlag15) VM_GiveArgumentsObject(ctx.locals, argumentsObject);
        // With errors suppressed a handler may go on past an error with a
        // stack the validation did not foresee: the decoding loop checks the
        // depth before every instruction.
        if (VMLoop == VMLoopKind::Decode || VM_DebuggerLinkExists() || ErrorsSuppressed)
            VMRun(&ctx, result, false);
        else
            RunNoDebug(&ctx, result);
    } catch (...) {
        --VMNestingDepth;
        if (ctx.stackBlock) {  // the loop did not start
            GiveBackStackBlock(ctx.stackBlock, ctx.stackSize);
            SetStackBlock(&ctx, nullptr);
        }
        if (ctx.localsGiven == 0 && ctx.locals) VM_FreeLocalsObject(ctx.locals);
        unchain();
        throw;
    }
    --VMNestingDepth;
    unchain();
    if (ctx.localsGiven == 0 && ctx.locals) VM_FreeLocalsObject(ctx.locals);
    return true;
}

bool VMExec(CCode* code, CInstance* self, CInstance* other, RValue* result, QvObjectBase* locals, int32_t argc,
            RValue* args, int32_t unused, QvObjectBase* argumentsObject)
{
    (void)unused;
    return Exec(code, self, other, result, locals, argc, args, argumentsObject);
}

// ---- the event run ------------------------------------------------------------
//
// The event entry's common run is inline in event_entry.h; here is what it
// sends out of line.

namespace {

// The base frame of the event context's block (as VMExec places it for a run
// without arguments).
VMCallFrame* EventBaseFrame(const VMExecContext* c)
{
    return reinterpret_cast<VMCallFrame*>(c->stackBlock + kStackBlockSize - 16 - kCallFrameSize);
}

// The end of an event run however it ends, but for its Locals.
void LeaveEventRun(int64_t savedOwner)
{
    --VMNestingDepth;
    VMCurrentContext = nullptr;
    CurrentArrayOwner = savedOwner;
    ResetScratchStrings();
}

void ReleaseEventRunItems()
{
    if ((StringHandleLive | VM_WithTargetsLiveCount()) != 0) [[unlikely]]
        VM_ReleaseEventRunItems();
}

// An event run left by an exception.
void AbandonEventRun(int64_t savedOwner)
{
    VMExecContext* c = &g_EventRunContext;
    LeaveEventRun(savedOwner);
    if (c->localsGiven == 0 && c->locals) VM_FreeLocalsObject(c->locals);
    c->locals = nullptr;
    ReleaseEventRunItems();
}

}  // namespace

[[gnu::noinline]] void VM_WarmEventContext()
{
    VMExecContext* c = &g_EventRunContext;
    if (!s_stackGuardInstalled) {
        StackGuard_Install();
        s_stackGuardInstalled = true;
    }
    SetStackBlock(c, TakeStackBlock(kStackBlockSize));
    c->stackSize = kStackBlockSize;
    VMCallFrame* base = EventBaseFrame(c);
    StartBaseFrame(base, 0);
    // What a run that ends normally leaves as it found it: the base frame's
    // (empty) arguments, no Locals (EndRun frees those made), no call.
    c->frame = base;
    c->args = reinterpret_cast<RValue*>(reinterpret_cast<uint8_t*>(base) + kCallFrameSize);
    c->argCount = 0;
    c->callDepth = 0;
    c->locals = nullptr;
    c->next = nullptr;
    c->previous = nullptr;
    c->callerArgs = nullptr;
    c->callerArgCount = 0;
}

[[gnu::noinline]] void VM_MakeEventRunLocals(const CCode* code, int64_t savedOwner)
{
    VMExecContext* c = &g_EventRunContext;
    try {
        // Made as Exec makes them.
        c->localsGiven = 1;  // nothing to free should the take fail
        c->locals = NewLocalsObject(std::max(VMLargestLocalCount, code->locals));
        c->localsGiven = 0;
        c->localsMade = 1;
        if (InfoFlag15) VM_GiveArgumentsObject(c->locals, nullptr);
    } catch (...) {
        AbandonEventRun(savedOwner);
        throw;
    }
}

[[gnu::noinline]] void VM_EventRunCaught(uint8_t* sp, RValue* result, int64_t savedOwner)
{
    try {
        CatchEventRunError();
    } catch (...) {
        AbandonEventRun(savedOwner);
        throw;
    }
    VM_FinishEventRun(sp, result, savedOwner);
}

// The rest of the run from where the loop stopped: resumes at the handlers
// of this context, then the end (EndRun gives back what the run made).
[[gnu::noinline]] void VM_FinishEventRun(uint8_t* sp, RValue* result, int64_t savedOwner)
{
    VMExecContext* c = &g_EventRunContext;
    try {
        while (ResumeHere(c, &sp)) {
            try {
                VM_CountBranch();  // as in RunNoDebug
                if (StackFloorReached(c, sp) || VM_StackFloorHolds(c, sp))
                    sp = VMLoop == VMLoopKind::Switch ? RunPredecoded<false>(c, sp) : RunPredecoded<true>(c, sp);
            } catch (...) {
                CatchEventRunError();
            }
        }
        if (c->endRequested) UnwindAllFrames(c);
        EndRun<true>(c, sp, result, true, false);
    } catch (...) {
        AbandonEventRun(savedOwner);
        throw;
    }
    LeaveEventRun(savedOwner);
    ReleaseEventRunItems();
    // A grown block went back: the next run finds the context warm again
    // (a pass's runs do not look, VM_EnterEventRun).
    if (!c->stackBlock) VM_WarmEventContext();
}

// The typed items' handles the event run leaves: every one in use, since
// none was when it began (VM_EventRunFits).
[[gnu::noinline]] void VM_ReleaseEventRunItems()
{
    constexpr RunItemsMark kRunStart = {{0, 0}, {0, 0}};
    VM_ReleaseRunItemsSince(kRunStart);
}

namespace {

// After a general run of event code: an entry found valid is marked as a
// script call's is (VM_PrepareScriptEntry), so later runs may take the event
// entry.
[[gnu::noinline]] void MarkEventEntry(const CCode* code, VMBuffer* buffer)
{
    const int32_t entry = code->entryOffset;
    if (!buffer->handlerTable || entry < 0 || entry >= buffer->size || (entry & 3) != 0) return;
    const int32_t ordinal = buffer->instructionIndex[entry / 4];
    if (ordinal < 0) return;
    buffer->checkedEntry = entry;
    buffer->checkedEntryOrdinal = ordinal;
    const bool floorZero = !buffer->stackFloor || buffer->stackFloor[ordinal] <= 0;
    const bool ready = floorZero && !(code->flags & kCodeFlagHasStatics);
    buffer->readyEntry = ready ? entry : VMBuffer::kNoReadyEntry;
}

}  // namespace

[[gnu::noinline]] void VM_ExecuteEventCodeGeneral(CInstance* self, CInstance* other, CCode* code, VMBuffer* buffer,
                                                  RValue* result)
{
    if (ProfilerOn) Script_ProfileBegin(kProfileKindCode, code->index);
    Exec(code, self, other, result, nullptr, VM_CurrentArgCount(), VM_CurrentArgs(), nullptr);
    if (ProfilerOn) Script_ProfileEnd();
    if (buffer->checkedEntry != code->entryOffset) [[unlikely]]
        MarkEventEntry(code, buffer);
}

// ExecuteCode (code.cpp) with the event entry inlined: every event's code
// but the step walk's (which inlines the entry itself) enters here. Without
// the store merging: it packs the entry's pc and
// ordinal into a vector register, four instructions for two plain stores.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC push_options
#pragma GCC optimize("no-tree-slp-vectorize")
#endif
bool ExecuteCodeReportingErrors(CInstance* self, CInstance* other, CCode* code, RValue* result, bool hasSelf)
{
    (void)hasSelf;
    VM_RunEventCode(self, other, code, result);
    return true;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC pop_options
#endif
