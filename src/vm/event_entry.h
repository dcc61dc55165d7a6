// The event entry: the lean path of ExecuteCodeReportingErrors, inline, so
// that the step walk (game/event_pass_dispatch.h), which runs it for one
// instance after another, pays no call of its own for it.
//
// Nearly every run is an event's, entered from the frame loop outside any
// other run: no arguments, no caller's Locals, a ready entry, nothing traced,
// listed, profiled or debugged. Those runs share one context and keep its
// stack block, with the base frame at its top, from one run to the next; each
// run stores only what a run changes. An error, a grown stack or an
// exception leaving the run gives the block back, and the next run starts
// the context afresh. A run nested in another (its caller's arguments seen by
// argument[n]) and anything unusual take the general entry. A pass of runs
// (the step walk) tests what no run can change once, before its first run,
// and what depends on the code alone once for the object's instances. Here
// is only the common run; whatever else a run meets goes out of line
// (interpreter.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/array_ref.h"
#include "core/header_flags.h"
#include "objmodel/exceptions.h"
#include "vm/code.h"
#include "vm/entry_switches.h"
#include "vm/interpreter.h"
#include "vm/predecoded_loop.h"
#include "vm/run_items.h"
#include "vm/runtime_error.h"
#include "vm/script_debug_hooks.h"
#include "vm/string_handles.h"
#include "vm/value_conversions.h"
#include "vm/vm_buffer.h"

// The context the event entry's runs share, kept between them.
extern VMExecContext g_EventRunContext;

// Out of line (interpreter.cpp).
// The context with a block and base frame: once, and after a run that gave
// its block back.
void VM_WarmEventContext();
// The Locals of code that declares some, or of every run in a game that
// gives each an arguments slot; should the take fail, the run is left.
void VM_MakeEventRunLocals(const CCode* code, int64_t savedOwner);
// Called in the handler of whatever left the loop: the run goes on at a
// script handler of this context, or is left and the exception goes on.
void VM_EventRunCaught(uint8_t* sp, RValue* result, int64_t savedOwner);
// The end of a run that did not end plainly (a resume at a handler, an end
// request, a value, try records, a grown stack, Locals made).
void VM_FinishEventRun(uint8_t* sp, RValue* result, int64_t savedOwner);
// Lets go of the typed items' handles a run left (every one in use).
void VM_ReleaseEventRunItems();
// The general entry of event code that the event entry does not take.
void VM_ExecuteEventCodeGeneral(CInstance* self, CInstance* other, CCode* code, VMBuffer* buffer, RValue* result);

// Whether a pass of event runs (game/event_pass_dispatch.h) may leave out
// of each run the tests that no run of the pass can change: code runs (only
// the command line switches that), outside any run and with no string or
// with-target handle in use. Every run, however it ends, puts those back as
// it found them: the context current before it, and the handles made since
// it began let go (VM_ReleaseEventRunItems, Exec's own release). Tested once
// before the pass.
inline bool VM_EventPassFits()
{
    return CodeExecutionEnabled && VMCurrentContext == nullptr && (StringHandleLive | VM_WithTargetsLiveCount()) == 0;
}

// The code's buffer when what the event entry asks of the code alone holds
// for it: it has a buffer, no arguments and no Locals to make (none
// declared, no arguments slot: the load sets that flag); null otherwise. None
// of it changes while the code lives.
[[gnu::always_inline]] inline VMBuffer* VM_PlainEventCodeBuffer(const CCode* code)
{
    VMBuffer* buffer = code ? code->codeBuffer.get() : nullptr;
    if (!buffer || (code->argumentCount | code->locals | static_cast<int32_t>(InfoFlag15)) != 0) return nullptr;
    return buffer;
}

// What the event entry asks of every run that a run can change: the entry
// is ready (not empty), with the threaded loop and no debugger, trace,
// listing, profile or suppressed errors.
[[gnu::always_inline]] inline bool VM_EventRunStateFits(const CCode* code, const VMBuffer* buffer)
{
    if (buffer->readyEntry != code->entryOffset || VM_EntrySwitchWord() != 0) return false;
    return !Script_DebuggerLinked();
}

// Whether the event entry may run the code: outside any run (no string or
// with-target handle is then in use: typed items live on a run's stack), a
// code without arguments, and what VM_EventRunStateFits asks. kInPass: the
// pass saw to the first part (VM_EventPassFits).
template <bool kInPass>
[[gnu::always_inline]] inline bool VM_EventRunFits(const CCode* code, const VMBuffer* buffer)
{
    if (!kInPass) {
        if (VMCurrentContext != nullptr) return false;
        if ((code->argumentCount | StringHandleLive | VM_WithTargetsLiveCount()) != 0) return false;
    } else if (code->argumentCount != 0) {
        return false;
    }
    return VM_EventRunStateFits(code, buffer);
}

// Emits nothing: the compiler merges no stores across it. Keeps pairs of
// plain stores from being packed into a vector register, which takes more
// instructions than the stores.
[[gnu::always_inline]] inline void VM_KeepStoresApart()
{
    asm volatile("" ::: "memory");
}

// The event entry's run of code that fits (VM_EventRunFits), begun with
// CurrentArrayOwner at savedOwner. kMayMakeLocals: the code may declare
// Locals or the game give each run an arguments slot. kInPass: a run that
// ends plainly leaves CurrentArrayOwner at self for the pass to put back
// (between two of its runs only the walk runs, which reads none of it);
// every other end puts it back. kWarm: the context has its block (once a
// pass warmed it, every run that goes on to the pass's next run leaves it
// so: one that gives a grown block back warms it again, one left by an
// exception ends the pass). kInPass also says self is an instance: a pass's
// runs are those of the instances its walk found (game/event_passes.h), so
// the code's first entry need not test self's kind (RunPredecoded).
template <bool kMayMakeLocals, bool kInPass, bool kWarm = false>
[[gnu::always_inline]] inline bool VM_EnterEventRun(CInstance* self, CInstance* other, CCode* code, VMBuffer* buffer,
                                                    RValue* result, int64_t savedOwner)
{
    VMExecContext* c = &g_EventRunContext;
    if (!kWarm && !c->stackBlock) [[unlikely]]
        VM_WarmEventContext();
    // The rest is as VM_WarmEventContext set it or the last run left it.
    c->self = self;
    VM_KeepStoresApart();
    c->other = other;
    VM_KeepStoresApart();
    c->code = code;
    c->buffer = buffer;
    c->pc = code->entryOffset;
    VM_KeepStoresApart();
    c->ordinal = buffer->checkedEntryOrdinal;
    c->currentOffset = 0;
    // No end request, no end yet, the common stack block, no Locals made.
    static_assert(offsetof(VMExecContext, endedWithValue) == offsetof(VMExecContext, endRequested) + 1);
    static_assert(offsetof(VMExecContext, stackGrown) == offsetof(VMExecContext, endRequested) + 2);
    static_assert(offsetof(VMExecContext, localsMade) == offsetof(VMExecContext, endRequested) + 3);
    static constexpr uint8_t kEndingAtStart[4] = {0, 0xff, 0, 0};
    std::memcpy(&c->endRequested, kEndingAtStart, sizeof kEndingAtStart);
    c->localsGiven = kLocalsPendingLargest;

    CurrentArrayOwner = static_cast<int64_t>(reinterpret_cast<intptr_t>(self));
    VMCurrentContext = c;
    ++VMNestingDepth;
    if (kMayMakeLocals && (code->locals | static_cast<int32_t>(InfoFlag15)) != 0) [[unlikely]]
        VM_MakeEventRunLocals(code, savedOwner);
    uint8_t* const start = reinterpret_cast<uint8_t*>(c->frame);
    uint8_t* sp;
    try {
        sp = RunPredecoded<true, kInPass>(c, start);
    } catch (...) {
        VM_EventRunCaught(start, result, savedOwner);
        return true;
    }
    // No exception unwinding, no end request, no value, a stack that did not
    // grow, no Locals made (some made for a call only send the run the long
    // way) and no try records: what nearly every run ends with. Read a byte
    // at a time: the end's own byte store would not reach a wider read,
    // which then waits for every store before it to reach the cache.
    const uint32_t ending = static_cast<uint32_t>(c->endRequested) | static_cast<uint8_t>(c->endedWithValue) |
                            c->stackGrown | c->localsMade;
    if (ScriptExceptionUnwinding || ending != 0 || c->frame->tryRecords) [[unlikely]] {
        VM_FinishEventRun(sp, result, savedOwner);
        return true;
    }
    --VMNestingDepth;
    VMCurrentContext = nullptr;
    if (!kInPass) CurrentArrayOwner = savedOwner;
    ResetScratchStrings();
    if ((StringHandleLive | VM_WithTargetsLiveCount()) != 0) [[unlikely]]
        VM_ReleaseEventRunItems();
    return false;
}

// ExecuteCodeReportingErrors (which is this, out of line). False when the
// run left the result as it was: a run that ends plainly hands out none.
[[gnu::always_inline]] inline bool VM_RunEventCode(CInstance* self, CInstance* other, CCode* code, RValue* result)
{
    if (!CodeExecutionEnabled) return false;
    SuppressedErrorRaised = false;
    VMBuffer* buffer = code ? code->codeBuffer.get() : nullptr;
    if (!buffer) return false;
    if (!VM_EventRunFits<false>(code, buffer)) [[unlikely]] {
        if (buffer->size > 0) VM_ExecuteEventCodeGeneral(self, other, code, buffer, result);
        return true;
    }
    return VM_EnterEventRun<true, false>(self, other, code, buffer, result, CurrentArrayOwner);
}

// VM_RunEventCode for a run of a pass that saw to VM_EventPassFits, whose
// runs begin with CurrentArrayOwner at passOwner (the pass puts it back as
// it ends), of an instance the pass's walk found (self, a CInstance of an
// object's own instances: never anything else). CurrentArrayOwner may hold
// the last run's self: whatever is not the event entry's run sees passOwner
// again.
[[gnu::always_inline]] inline bool VM_RunPassEventCode(CInstance* self, CInstance* other, CCode* code, RValue* result,
                                                       int64_t passOwner)
{
    SuppressedErrorRaised = false;
    VMBuffer* buffer = code ? code->codeBuffer.get() : nullptr;
    if (!buffer) return false;
    if (!VM_EventRunFits<true>(code, buffer)) [[unlikely]] {
        CurrentArrayOwner = passOwner;
        if (buffer->size > 0) VM_ExecuteEventCodeGeneral(self, other, code, buffer, result);
        return true;
    }
    return VM_EnterEventRun<true, true>(self, other, code, buffer, result, passOwner);
}

// The event context with its block, as a pass finds a code plain
// (VM_RunPlainEventCode).
[[gnu::always_inline]] inline void VM_WarmEventContextForPass()
{
    if (!g_EventRunContext.stackBlock) VM_WarmEventContext();
}

// VM_RunPassEventCode for a code whose buffer VM_PlainEventCodeBuffer gave,
// in a pass that warmed the context (VM_WarmEventContextForPass) since.
[[gnu::always_inline]] inline bool VM_RunPlainEventCode(CInstance* self, CInstance* other, CCode* code,
                                                        VMBuffer* buffer, RValue* result, int64_t passOwner)
{
    SuppressedErrorRaised = false;
    if (!VM_EventRunStateFits(code, buffer)) [[unlikely]] {
        CurrentArrayOwner = passOwner;
        if (buffer->size > 0) VM_ExecuteEventCodeGeneral(self, other, code, buffer, result);
        return true;
    }
    return VM_EnterEventRun<false, true, true>(self, other, code, buffer, result, passOwner);
}
