// The pre-decoded loop and the frame pop its returns inline.
//
// RunPredecoded runs the pre-decoded tables of dispatch.cpp. Its loop body is
// written once and instantiated twice: with computed goto (threaded, one
// indirect jump per instruction) and with a portable switch. Hot typed
// instructions are inline cases that keep the stack pointer and the
// instruction pointer in registers; everything else syncs pc and the ordinal
// into the context and calls the instruction's handler, after which the loop
// reloads the (possibly switched) table.
#include "vm/predecoded_loop.h"

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "core/call_locals.h"
#include "core/gc_generations.h"
#include "core/header_flags.h"
#include "core/object_base.h"
#include "vm/array_access.h"
#include "vm/builtin_variables.h"
#include "vm/compare_numbers.h"
#include "vm/context_code.h"
#include "vm/decoding_loop.h"
#include "vm/element_access.h"
#include "vm/global_member_access.h"
#include "vm/interpreter.h"
#include "vm/local_access.h"
#include "vm/local_append.h"
#include "vm/member_access.h"
#include "vm/opcode_handlers.h"
#include "vm/opcodes.h"
#include "vm/operand_typing.h"
#include "vm/plain_argument.h"
#include "vm/script_debug_hooks.h"
#include "vm/script_entry.h"
#include "vm/self_member_read.h"
#include "vm/self_method_call.h"
#include "vm/stack_depth.h"
#include "vm/variable_access.h"
#include "vm/vm_buffer.h"

// ---- frames ----------------------------------------------------------------

[[noreturn]] static void CorruptStack()
{
    std::fputs("interpreter stack corrupt: call frame magic mismatch\n", stderr);
    std::abort();
}

// Whether a 16-byte stack item holds a reference to let go.
[[gnu::always_inline]] static inline bool SlotHoldsReference(const uint8_t* slot)
{
    return (kSlowPathKindBits >> (VM_Load<uint32_t>(slot + 12) & 31)) & 1;
}

// The references among a returning call's arguments, let go.
[[gnu::noinline]] static void ReleaseArgumentSlots(uint8_t* slot, uint8_t* end)
{
    for (; slot < end; slot += 16)
        if (SlotHoldsReference(slot)) VM_ReleaseStackValue(slot);
}

// What a frame may hold beyond the caller's state: try records still open
// (freed) and, for a callee with statics, self's prototype to put back.
[[gnu::noinline]] static void PopFrameExtras(VMExecContext* c, VMCallFrame* f)
{
    if (f->tryRecords) VM_FreeTryRecords(f);
    if (f->hasStatics && c->self) reinterpret_cast<QvObjectBase*>(c->self)->prototype = f->selfPrototype;
}

// The return proper; inlined into the loops' ret case, the most frequent
// caller, which knows the frame is a script call's (kScriptFrame: a call
// depth above 0 means the frame is not the run's base) and takes the
// caller's tables and next entry in *resume (a null table when they had to
// be rebuilt: the loop then reads them from the context).
struct ResumePoint {
    const DispatchEntry* table;
    const DispatchEntry* ip;
};
template <bool kScriptFrame = false>
[[gnu::always_inline]] static inline uint8_t* PopCallFrame(VMExecContext* c, ResumePoint* resume = nullptr)
{
    VMCallFrame* f = c->frame;
    if (f->magic != kCallFrameMagic) CorruptStack();
    if (!kScriptFrame && !f->code) return reinterpret_cast<uint8_t*>(f) + kCallFrameSize;

    if ((reinterpret_cast<uintptr_t>(f->tryRecords) | static_cast<uint32_t>(f->hasStatics)) != 0) [[unlikely]]
        PopFrameExtras(c, f);
    --c->callDepth;
    // Closes the measurement the script call opened.
    if (ProfilerOn) Script_ProfileEnd();
    CInstance* self = f->self;
    c->self = self;
    c->other = f->other;
    CCode* code = f->code;
    VMBuffer* buffer = code->codeBuffer.get();
    c->code = code;
    c->buffer = buffer;
    c->pc = f->pc;
    if (c->localsGiven == 0 && c->locals && !CallLocals_TryGiveBack(c->locals)) VM_FreeLocalsObject(c->locals);
    c->locals = f->locals;
    c->localsGiven = f->localsGiven;

    // The callee's arguments lie above the frame; their slots end up below
    // the stack top, so only references are let go (looked for first, and
    // let go out of line: no call inside the return's own code).
    uint8_t* const slots = reinterpret_cast<uint8_t*>(f) + kCallFrameSize;
    uint8_t* const slotsEnd = slots + 16 * static_cast<size_t>(c->argCount);
    for (const uint8_t* slot = slots; slot < slotsEnd; slot += 16)
        if (SlotHoldsReference(slot)) [[unlikely]] {
            ReleaseArgumentSlots(slots, slotsEnd);
            break;
        }
    uint8_t* resultEnd = f->resultEnd;

    const int32_t argCount = f->argCount;
    auto* args = reinterpret_cast<RValue*>(VM_FrameArgs(f->callerFrame));
    c->argCount = argCount;
    c->args = args;
    c->frame = f->callerFrame;
    CurrentArrayOwner = static_cast<int64_t>(reinterpret_cast<intptr_t>(self));
    // The caller's tables are normally still there: it goes on at the
    // ordinal the frame kept (tables rebuilt from the same code give the
    // same ordinals). Without tables the full reload finds it from pc.
    if (const void* table = buffer->handlerTable) [[likely]] {
        const int32_t ordinal = f->ordinal;
        c->ordinal = ordinal;
        if (resume) {
            resume->table = static_cast<const DispatchEntry*>(table);
            resume->ip = resume->table + ordinal;
        }
        return resultEnd;
    }
    VM_LoadCodeState(c);
    if (resume) resume->table = nullptr;
    return resultEnd;
}

uint8_t* VM_PopCallFrame(uint8_t* sp, VMExecContext* c)
{
    (void)sp;
    return PopCallFrame(c);
}

// ---- the pre-decoded loop ---------------------------------------------------

namespace {

inline bool IsPlain(uint32_t kind)
{
    return ((kSlowPathKindBits >> (kind & 31)) & 1) == 0 && (kind & kValueKindMask) != VALUE_UNSET;
}

// Where the bt or bf entry joined to a compare goes with the compare's bool.
[[gnu::always_inline]] inline const DispatchEntry* JoinedBranch(bool b, const DispatchEntry* branch,
                                                                const DispatchEntry* table)
{
    return b == (branch->fast == kFastBranchTrue) ? table + branch->aux : branch + 1;
}

// The built-in instance row (x, y, speed, ...) push.v self.<slot> reads when
// self is an instance, else null: the rows the full read hands to a getter.
[[gnu::always_inline]] inline const BuiltinVariable* SelfBuiltinRow(int32_t slot, const VMExecContext* c)
{
    const auto* self = reinterpret_cast<const QvObjectBase*>(c->self);
    if (self == nullptr || slot >= BuiltinInstanceVarCount || slot >= BuiltinVariableCount ||
        self->kindTag != OBJECT_KIND_INSTANCE)
        return nullptr;
    return &BuiltinVariables[slot];
}

// The arithmetic of a kFastRealArith entry's aux: 0 add, 1 sub, 2 mul.
[[gnu::always_inline]] inline double RealArith(int32_t op, double l, double r)
{
    return op == 0 ? l + r : op == 1 ? l - r : l * r;
}

// The row of a joined self entry (the decoder proved the slot a built-in
// instance row) when self is an instance and the row's getter still gives
// its float, which is then read in place as kFastPushSelf reads it; else
// null.
[[gnu::always_inline]] inline const BuiltinVariable* SelfFieldRow(int32_t slot, const VMExecContext* c)
{
    const auto* self = reinterpret_cast<const QvObjectBase*>(c->self);
    if (self == nullptr || self->kindTag != OBJECT_KIND_INSTANCE) return nullptr;
    const BuiltinVariable* row = &BuiltinVariables[slot];
    return row->floatField != 0 && row->getter == row->fieldGetter ? row : nullptr;
}

// The float of such a row (at byte `field` of self) with the read's effects
// (kFastPushSelf's); the index error state is cleared unless the caller
// knows it clear.
template <bool kClearIndexError = true>
[[gnu::always_inline]] inline double ReadSelfFieldAt(uint32_t field, const VMExecContext* c)
{
    if (kClearIndexError && ArrayIndexErrorState.flag) ArrayIndexErrorState_Clear();
    VariableNoInstanceFlag = false;
    float value;
    std::memcpy(&value, reinterpret_cast<const uint8_t*>(c->self) + field, sizeof value);
    return value;
}
template <bool kClearIndexError = true>
[[gnu::always_inline]] inline double ReadSelfField(const BuiltinVariable* row, const VMExecContext* c)
{
    return ReadSelfFieldAt<kClearIndexError>(row->floatField, c);
}

// x = x op k of a kFastSelfRowArith group at ip whose row passed the tests:
// the result handed to the setter as pop.v.v hands it (a real, flags 0),
// where the pop stands. False when the set failed (the pop's error to
// raise). The read cleared the index error state; it is clear again after
// a set that did not fail.
[[gnu::always_inline]] inline bool StoreSelfRowStep(const BuiltinVariable* row, const DispatchEntry* ip,
                                                    const DispatchEntry* table, VMExecContext* c)
{
    RValue v;
    v.real = RealArith(ip[2].aux, ReadSelfField(row, c), ip[1].aux);
    v.flags = 0;
    v.kind = VALUE_REAL;
    const DispatchEntry* pop = ip + 3;
    c->pc = pop->nextPc;
    c->ordinal = static_cast<int32_t>(pop - table) + 1;
    c->currentOffset = pop->offset;
    return row->setter(c->self, kNoArrayIndex, &v) && !ArrayIndexErrorState.flag;
}

// Whether the row's setter is still the one its real store stands for (a
// row's setter is not null here; the store is set with its setter).
[[gnu::always_inline]] inline bool SelfRowHasRealStore(const BuiltinVariable* row)
{
    return row->setter == row->storeSetter;
}

// x = x op k of such a group through the row's real store: nothing to raise,
// no code run, the row and the index error state (the read cleared it) as
// they were. False when the store left it to the setter.
[[gnu::always_inline]] inline bool StoreSelfRowReal(const BuiltinVariable* row, const DispatchEntry* ip,
                                                    VMExecContext* c)
{
    return row->realStore(c->self, RealArith(ip[2].aux, ReadSelfField(row, c), ip[1].aux));
}

// The pop's error of a kFastSelfRowArith group at ip whose set failed.
[[gnu::noinline]] void RaiseSelfRowStepFailure(const DispatchEntry* ip, VMExecContext* c)
{
    VM_RaiseSelfPopFailure(c, VM_Load<uint32_t>(VM_CodeBytes(c) + ip[3].offset + 4), ip[3].aux);
}

// Where the branch of a kFastSelfRowCompareJump group at ip goes, its row
// read in place: the compare kFastPushIntSetJump makes of the pushed real.
template <bool kClearIndexError = true>
[[gnu::always_inline]] inline const DispatchEntry* SelfRowBranchAt(uint32_t field, const DispatchEntry* ip,
                                                                   const DispatchEntry* table, const VMExecContext* c)
{
    const double d = ReadSelfFieldAt<kClearIndexError>(field, c) - static_cast<double>(ip[1].aux);
    const bool b = VM_ApplyDifference(ip[2].aux, d, MathEpsilon);
    VM_CountBranch();
    return JoinedBranch(b, ip + 3, table);
}
template <bool kClearIndexError = true>
[[gnu::always_inline]] inline const DispatchEntry* SelfRowBranch(const BuiltinVariable* row, const DispatchEntry* ip,
                                                                 const DispatchEntry* table, const VMExecContext* c)
{
    return SelfRowBranchAt<kClearIndexError>(row->floatField, ip, table, c);
}

// push.v self.<built-in row> as the full read makes it: the read flags
// cleared, the getter run under no layer owner, its value pushed. A failed
// read or an unset value pushes nothing (null): the full read runs again and
// reports it.
uint8_t* PushSelfBuiltin(const BuiltinVariable* row, uint8_t* sp, VMExecContext* c)
{
    if (ArrayIndexErrorState.flag) ArrayIndexErrorState_Clear();
    VariableNoInstanceFlag = false;
    RValue out;
    SetEmptyKind(&out, VALUE_UNSET);
    bool ok;
    {
        ContextStackScope noOwner(nullptr);
        ok = row->getter(c->self, kNoArrayIndex, &out);
    }
    if (!ok || (out.Kind() == VALUE_UNSET && !InfoFlag15)) [[unlikely]] {
        ReleaseValue(&out);
        return nullptr;
    }
    sp = VM_EnsureRoom(c, sp, 16) - 16;
    VM_StoreValue(sp, out);
    return sp;
}

// pop.v.v self.<built-in row> of a number-like value on top, as the full
// write makes it: the index error state cleared, the setter run on a copy (it
// takes no reference), a failed set reported. A read-only row or any other
// value takes the full write (null, nothing done).
[[gnu::always_inline]] inline uint8_t* PopSelfBuiltin(const BuiltinVariable* row, const DispatchEntry* ip, uint8_t* sp,
                                                      VMExecContext* c)
{
    if (!row->writable || !row->setter) return nullptr;
    RValue v = VM_LoadValue(sp);
    if (!IsPlainReadValue(v) || v.Kind() == VALUE_UNSET) return nullptr;
    VM_StoreUndefined(sp);
    if (ArrayIndexErrorState.flag) ArrayIndexErrorState_Clear();
    const bool ok = row->setter(c->self, kNoArrayIndex, &v);
    if (!ok || ArrayIndexErrorState.flag) [[unlikely]]
        VM_RaiseSelfPopFailure(c, VM_Load<uint32_t>(VM_CodeBytes(c) + ip->offset + 4), ip->aux);
    return sp + 16;
}

// The end of the code reached by the run's own code (call depth 0): where
// the run stopped, and the value the end leaves unless one was set.
[[gnu::always_inline]] inline void EndAtCodeEnd(const DispatchEntry* end, VMExecContext* c)
{
    if (c->endedWithValue < 0) c->endedWithValue = end->endValue;
    c->pc = end->offset;   // the end entry's: the code size
    c->ordinal = end->aux;  // and its own ordinal
}

// gcc's straight-line vectorizer would join neighbouring stack halves,
// context fields and frame fields into 16-byte moves. A 16-byte load of
// fields that narrower stores wrote just before cannot be served from the
// store buffer and waits for them to drain: the return value after an add,
// a callee's first argument read, the caller's state saved by the call after
// a return. The loop keeps the moves as the code writes them. Nor are the
// cases' common tails merged into one: each case keeps its own dispatch jump,
// which the branch predictor then learns per case.
}  // namespace

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC push_options
#pragma GCC optimize("no-tree-slp-vectorize", "no-crossjumping")
#endif
template <bool kThreaded>
[[gnu::noinline]] static uint8_t* RunLoop(VMExecContext* c, uint8_t* sp)
{
    const DispatchEntry* table = VM_HandlerTable(c);
    const DispatchEntry* ip = table + c->ordinal;

#define VM_LABEL_ADDR(name) &&L_##name
    static void* const kLabels[kFastCount] = {
        VM_LABEL_ADDR(kFastGeneric),    VM_LABEL_ADDR(kFastEnd),        VM_LABEL_ADDR(kFastPushInt16),
        VM_LABEL_ADDR(kFastPushInt32),  VM_LABEL_ADDR(kFastPushLocal),  VM_LABEL_ADDR(kFastPopLocal),
        VM_LABEL_ADDR(kFastAddII),      VM_LABEL_ADDR(kFastSubII),      VM_LABEL_ADDR(kFastSetII),
        VM_LABEL_ADDR(kFastBranch),     VM_LABEL_ADDR(kFastBranchTrue), VM_LABEL_ADDR(kFastBranchFalse),
        VM_LABEL_ADDR(kFastCallScript), VM_LABEL_ADDR(kFastCallBuiltin), VM_LABEL_ADDR(kFastPopzI),
        VM_LABEL_ADDR(kFastDup4),       VM_LABEL_ADDR(kFastPushArgument), VM_LABEL_ADDR(kFastRealArith),
        VM_LABEL_ADDR(kFastRetValue),   VM_LABEL_ADDR(kFastSetNum),     VM_LABEL_ADDR(kFastPushArgScope),
        VM_LABEL_ADDR(kFastChecked),    VM_LABEL_ADDR(kFastSetVarInt),  VM_LABEL_ADDR(kFastSetIIJump),
        VM_LABEL_ADDR(kFastSetVarIntJump), VM_LABEL_ADDR(kFastPushSelf),
        VM_LABEL_ADDR(kFastPopzV),      VM_LABEL_ADDR(kFastPushGlobal), VM_LABEL_ADDR(kFastPopGlobal),
        VM_LABEL_ADDR(kFastConvIntToVar), VM_LABEL_ADDR(kFastPushIntArith), VM_LABEL_ADDR(kFastPushIntSetJump),
        VM_LABEL_ADDR(kFastPushIntValue), VM_LABEL_ADDR(kFastPushArgumentPair), VM_LABEL_ADDR(kFastCallValue),
        VM_LABEL_ADDR(kFastCallSelfMethod), VM_LABEL_ADDR(kFastPushStackTop), VM_LABEL_ADDR(kFastPopStackTop),
        VM_LABEL_ADDR(kFastPushLocalMember), VM_LABEL_ADDR(kFastPopLocalMember),
        VM_LABEL_ADDR(kFastPushLocalElement), VM_LABEL_ADDR(kFastPopLocalElement), VM_LABEL_ADDR(kFastConvVarToInt),
        VM_LABEL_ADDR(kFastPushLocalInt), VM_LABEL_ADDR(kFastLocalArith), VM_LABEL_ADDR(kFastSetNumJump),
        VM_LABEL_ADDR(kFastLocalAppend), VM_LABEL_ADDR(kFastSetVarVarJump), VM_LABEL_ADDR(kFastPushElementAtLocal),
        VM_LABEL_ADDR(kFastPopElementAtLocal), VM_LABEL_ADDR(kFastLocalArgCompareJump),
        VM_LABEL_ADDR(kFastRealArithToLocal), VM_LABEL_ADDR(kFastArgumentIntArith),
        VM_LABEL_ADDR(kFastArgumentIntSetJump), VM_LABEL_ADDR(kFastReturnArgument),
        VM_LABEL_ADDR(kFastRealArithReturn), VM_LABEL_ADDR(kFastLocalToElementAtLocal),
        VM_LABEL_ADDR(kFastLocalElementArith), VM_LABEL_ADDR(kFastPopSelf), VM_LABEL_ADDR(kFastSelfRowArith),
        VM_LABEL_ADDR(kFastSelfRowCompareJump), VM_LABEL_ADDR(kFastSelfRowStepJump),
    };
#undef VM_LABEL_ADDR
#define VM_CASE(name) \
    case name:        \
    L_##name:
#define VM_NEXT()                      \
    do {                               \
        if constexpr (kThreaded)       \
            goto* kLabels[ip->fast];   \
        else                           \
            goto top;                  \
    } while (0)

// The handler of ip with pc and the ordinal past it; leaves the loop when
// the run ends or an exception unwinds.
// Runs `run` (the entry's handler, or a call the case inlines in its place)
// as a handler runs: the next position set first, the loop left when the
// game ends or an exception unwinds.
#define VM_RUN_WITH(run)                                                      \
    do {                                                                      \
        c->pc = ip->nextPc;                                                   \
        c->ordinal = static_cast<int32_t>(ip - table) + 1;                    \
        c->currentOffset = ip->offset;                                        \
        sp = run(ip->word, sp, VM_CodeBytes(c) + ip->offset + 4, c);          \
        if (c->endRequested | ScriptExceptionUnwinding) [[unlikely]]          \
            return sp;                                                        \
    } while (0)
#define VM_RUN_HANDLER() VM_RUN_WITH(ip->handler)
// A built-in row's getter or setter (`run`, null when the full handler must
// run instead) as a handler runs: where the code stands set first, so that an
// error it raises names this instruction.
#define VM_RUN_ROW(run)                                                       \
    do {                                                                      \
        c->pc = ip->nextPc;                                                   \
        c->ordinal = static_cast<int32_t>(ip - table) + 1;                    \
        c->currentOffset = ip->offset;                                        \
        uint8_t* const done = (run);                                          \
        if (!done) goto L_kFastGeneric;                                       \
        sp = done;                                                            \
        if (c->endRequested | ScriptExceptionUnwinding) [[unlikely]]          \
            return sp;                                                        \
        ++ip;                                                                 \
        VM_NEXT();                                                            \
    } while (0)
// Enters a callee VM_CodeReady accepted for the call at ip (VM_EnterReadyScript)
// and goes on at its first instruction.
#define VM_ENTER_READY(callee, argc, args, self, pending)                                                  \
    do {                                                                                                    \
        ip = VM_EnterReadyScript(callee, argc, args, c, ip->nextPc, static_cast<int32_t>(ip - table) + 1, self, \
                                 pending);                                                                  \
        sp = reinterpret_cast<uint8_t*>(c->frame);                                                          \
        table = VM_HandlerTable(c);                                                                         \
        VM_NEXT();                                                                                          \
    } while (0)

// A script call's return of the value whose item halves are lo and hi, as
// kFastRetValue returns it; ret is the ret.v entry.
#define VM_RETURN_HALVES(lo, hi, ret)                         \
    do {                                                      \
        c->currentOffset = (ret)->offset;                     \
        ResumePoint resume;                                   \
        sp = PopCallFrame<true>(c, &resume) - 16;             \
        std::memcpy(sp, &(lo), 8);                            \
        std::memcpy(sp + 8, &(hi), 8);                        \
        if (resume.table) [[likely]] {                        \
            table = resume.table;                             \
            ip = resume.ip;                                   \
        } else {                                              \
            table = VM_HandlerTable(c);                       \
            ip = table + c->ordinal;                          \
        }                                                     \
        VM_NEXT();                                            \
    } while (0)

    if constexpr (kThreaded) goto* kLabels[ip->fast];
top:
    __attribute__((unused));
    switch (ip->fast) {
    VM_CASE(kFastPushInt16)
    VM_CASE(kFastPushInt32)
    {
        sp = VM_EnsureItemRoom(c, sp);
        sp -= 4;
        VM_Store<int32_t>(sp, ip->aux);
        ++ip;
        VM_NEXT();
    }
    VM_CASE(kFastPushLocal)
    {
        uint8_t* pushed = VM_PushLocal(ip->aux, const_cast<DispatchEntry*>(ip), sp, c);
        if (!pushed) goto L_kFastGeneric;
        sp = pushed;
        ++ip;
        VM_NEXT();
    }
    VM_CASE(kFastPopLocal)
    {
        uint8_t* popped = VM_PopLocal(ip->aux, const_cast<DispatchEntry*>(ip), sp, c);
        if (!popped) goto L_kFastGeneric;
        sp = popped;
        ++ip;
        VM_NEXT();
    }
    VM_CASE(kFastAddII)
    {
        const uint32_t r = VM_Load<uint32_t>(sp), l = VM_Load<uint32_t>(sp + 4);
        sp += 4;
        VM_Store<uint32_t>(sp, l + r);
        ++ip;
        VM_NEXT();
    }
    VM_CASE(kFastSubII)
    {
        const uint32_t r = VM_Load<uint32_t>(sp), l = VM_Load<uint32_t>(sp + 4);
        sp += 4;
        VM_Store<uint32_t>(sp, l - r);
        ++ip;
        VM_NEXT();
    }
    VM_CASE(kFastSetII)
    {
        const int64_t r = VM_Load<int32_t>(sp), l = VM_Load<int32_t>(sp + 4);
        sp += 4;
        VM_Store<int32_t>(sp, VM_ApplyDifference(ip->aux, static_cast<double>(l - r), MathEpsilon) ? 1 : 0);
        ++ip;
        VM_NEXT();
    }
    VM_CASE(kFastSetNum)
    {
        // The handler's first path: two plain numbers; anything else
        // (strings, references, undefined...) takes the handler.
        uint8_t* out = VM_SetPlainNumbers(ip->word, sp);
        if (!out) goto L_kFastGeneric;
        sp = out;
        ++ip;
        VM_NEXT();
    }
    VM_CASE(kFastSetNumJump)
    {
        uint8_t* end;
        const int32_t b = VM_ComparePlainNumbers(ip->word, sp, &end);
        if (b < 0) goto L_kFastGeneric;
        sp = end;
        VM_CountBranch();
        ip = JoinedBranch(b != 0, ip + 1, table);
        VM_NEXT();
    }
    VM_CASE(kFastSetVarVarJump)
    {
        // Two real values (the whole kind words), as VM_ComparePlainNumbers
        // compares them; any other pair takes that general path.
        if (VM_Load<uint32_t>(sp + 12) != VALUE_REAL || VM_Load<uint32_t>(sp + 28) != VALUE_REAL)
            goto L_kFastSetNumJump;
        const double d = VM_RealDifference(VM_Load<double>(sp + 16), VM_Load<double>(sp), MathEpsilon);
        const bool b = VM_ApplyDifference(ip->aux, d, MathEpsilon);
        sp += 32;
        VM_CountBranch();
        ip = JoinedBranch(b, ip + 1, table);
        VM_NEXT();
    }
    VM_CASE(kFastSetVarInt)
    {
        // A real variable against an int32 constant, as VM_SetPlainNumbers
        // compares them (the int32 is finite, so the difference is plain);
        // other kinds take that general path.
        if (VM_Load<uint32_t>(sp + 16) != VALUE_REAL) goto L_kFastSetNum;
        const double d = VM_Load<double>(sp + 4) - static_cast<double>(VM_Load<int32_t>(sp));
        sp += 16;
        VM_Store<int32_t>(sp, VM_ApplyDifference(ip->aux, d, MathEpsilon) ? 1 : 0);
        ++ip;
        VM_NEXT();
    }
    VM_CASE(kFastSetIIJump)
    {
        // The compare and the branch after it (ip[1], whose own entry stays
        // for code that jumps to it): the bool item is never stored.
        const int64_t r = VM_Load<int32_t>(sp), l = VM_Load<int32_t>(sp + 4);
        const bool b = VM_ApplyDifference(ip->aux, static_cast<double>(l - r), MathEpsilon);
        sp += 8;
        VM_CountBranch();
        ip = JoinedBranch(b, ip + 1, table);
        VM_NEXT();
    }
    VM_CASE(kFastSetVarIntJump)
    {
        if (VM_Load<uint32_t>(sp + 16) != VALUE_REAL) goto L_kFastSetNum;
        const double d = VM_Load<double>(sp + 4) - static_cast<double>(VM_Load<int32_t>(sp));
        const bool b = VM_ApplyDifference(ip->aux, d, MathEpsilon);
        sp += 20;
        VM_CountBranch();
        ip = JoinedBranch(b, ip + 1, table);
        VM_NEXT();
    }
    VM_CASE(kFastBranch)
    {
        VM_CountBranch();
        ip = table + ip->aux;
        VM_NEXT();
    }
    VM_CASE(kFastBranchTrue)
    {
        const int32_t b = VM_Load<int32_t>(sp);
        sp += 4;
        VM_CountBranch();
        ip = b != 0 ? table + ip->aux : ip + 1;
        VM_NEXT();
    }
    VM_CASE(kFastBranchFalse)
    {
        const int32_t b = VM_Load<int32_t>(sp);
        sp += 4;
        VM_CountBranch();
        ip = b == 0 ? table + ip->aux : ip + 1;
        VM_NEXT();
    }
    VM_CASE(kFastPopzI)
    {
        sp += 4;
        ++ip;
        VM_NEXT();
    }
    VM_CASE(kFastPopzV)
    {
        // A value without a reference (a discarded call result, mostly) is
        // dropped here; references and unset take the handler.
        if (!IsPlain(VM_LoadValue(sp).kind)) goto L_kFastGeneric;
        VM_StoreUndefined(sp);
        sp += 16;
        ++ip;
        VM_NEXT();
    }
    VM_CASE(kFastDup4)
    {
        sp = VM_EnsureItemRoom(c, sp);
        const uint32_t v = VM_Load<uint32_t>(sp);
        sp -= 4;
        VM_Store<uint32_t>(sp, v);
        ++ip;
        VM_NEXT();
    }
    VM_CASE(kFastPushArgument)
    {
        // A number-like argument is copied as it is; anything else (or a
        // slot taken over by a global or another row) takes the full read.
        uint8_t* pushed = VM_PushPlainArgument(ip->aux, sp, c);
        if (!pushed) goto L_kFastGeneric;
        sp = pushed;
        ++ip;
        VM_NEXT();
    }
    VM_CASE(kFastArgumentIntArith)
    {
        // push.v builtin.argumentN, the constant and the arithmetic after it
        // (ip[1] and ip[2] keep their entries): a real argument's result
        // pushed as kFastPushIntArith leaves it.
        const uint8_t* item;
        if (!VM_PlainArgumentItem(ip->aux, c, &item) || VM_Load<uint32_t>(item + 12) != VALUE_REAL)
            goto L_kFastPushArgument;
        const double d = RealArith(ip[2].aux, VM_Load<double>(item), ip[1].aux);
        sp = VM_EnsureItemRoom(c, sp) - 16;
        VM_StoreReal(sp, d);
        ip += 3;
        VM_NEXT();
    }
    VM_CASE(kFastArgumentIntSetJump)
    {
        // push.v builtin.argumentN, the constant, the compare and its branch
        // (ip[1] to ip[3] keep their entries), as kFastPushIntSetJump does
        // them with a real argument; nothing pushed.
        const uint8_t* item;
        if (!VM_PlainArgumentItem(ip->aux, c, &item) || VM_Load<uint32_t>(item + 12) != VALUE_REAL)
            goto L_kFastPushArgument;
        const double d = VM_Load<double>(item) - static_cast<double>(ip[1].aux);
        const bool b = VM_ApplyDifference(ip[2].aux, d, MathEpsilon);
        VM_CountBranch();
        ip = JoinedBranch(b, ip + 3, table);
        VM_NEXT();
    }
    VM_CASE(kFastPushArgumentPair)
    {
        // This push and the next (whose own entry stays for jumps to it);
        // when either needs more, this one goes alone.
        uint8_t* pushed = VM_PushPlainArgumentPair(ip->aux, ip[1].aux, sp, c);
        if (!pushed) goto L_kFastPushArgument;
        sp = pushed;
        ip += 2;
        VM_NEXT();
    }
    VM_CASE(kFastPushArgScope)
    {
        uint8_t* pushed = VM_PushArgumentScope(ip->aux, sp, c);
        if (!pushed) goto L_kFastGeneric;
        sp = pushed;
        ++ip;
        VM_NEXT();
    }
    VM_CASE(kFastPushSelf)
    {
        if (const BuiltinVariable* row = SelfBuiltinRow(ip->aux, c)) {
            if (row->floatField != 0 && row->getter == row->fieldGetter) [[likely]] {
                // What the getter gives, read in place, with the read's
                // effects: it neither fails nor makes anything.
                if (ArrayIndexErrorState.flag) ArrayIndexErrorState_Clear();
                VariableNoInstanceFlag = false;
                float field;
                std::memcpy(&field, reinterpret_cast<const uint8_t*>(c->self) + row->floatField, sizeof field);
                if (sp - c->stackBlock < 16 + 64) [[unlikely]] {  // VM_EnsureRoom's test
                    // Where the code stands, for an overflow's report.
                    c->pc = ip->nextPc;
                    c->ordinal = static_cast<int32_t>(ip - table) + 1;
                    c->currentOffset = ip->offset;
                    sp = VM_GrowStack(c, sp, 16);
                }
                sp -= 16;
                VM_StoreReal(sp, field);
                ++ip;
                VM_NEXT();
            }
            VM_RUN_ROW(PushSelfBuiltin(row, sp, c));
        }
        uint8_t* pushed = VM_PushSelfMember(ip->aux, const_cast<DispatchEntry*>(ip), sp, c);
        if (!pushed) goto L_kFastGeneric;
        sp = pushed;
        ++ip;
        VM_NEXT();
    }
    VM_CASE(kFastPushStackTop)
    {
        uint8_t* pushed = VM_PushTargetMember(ip->aux, const_cast<DispatchEntry*>(ip), sp);
        if (!pushed) goto L_kFastGeneric;
        sp = pushed;
        ++ip;
        VM_NEXT();
    }
    VM_CASE(kFastPopStackTop)
    {
        uint8_t* popped = VM_PopTargetMember(ip->aux, const_cast<DispatchEntry*>(ip), sp);
        if (!popped) goto L_kFastGeneric;
        sp = popped;
        ++ip;
        VM_NEXT();
    }
    VM_CASE(kFastPushLocalMember)
    {
        // The local and its member (ip[1], whose own entry stays for code
        // that jumps to it); anything the two cannot prove together runs
        // them one by one.
        uint8_t* pushed = VM_PushLocalMember(const_cast<DispatchEntry*>(ip), sp, c);
        if (!pushed) goto L_kFastPushLocal;
        sp = pushed;
        ip += 2;
        VM_NEXT();
    }
    VM_CASE(kFastPopLocalMember)
    {
        uint8_t* popped = VM_PopLocalMember(const_cast<DispatchEntry*>(ip), sp, c);
        if (!popped) goto L_kFastPushLocal;
        sp = popped;
        ip += 2;
        VM_NEXT();
    }
    VM_CASE(kFastPushLocalElement)
    {
        uint8_t* pushed = VM_PushLocalElement(ip->aux, const_cast<DispatchEntry*>(ip), sp, c);
        if (!pushed) goto L_kFastGeneric;
        sp = pushed;
        ++ip;
        VM_NEXT();
    }
    VM_CASE(kFastPopLocalElement)
    {
        uint8_t* popped = VM_PopLocalElement(ip->aux, const_cast<DispatchEntry*>(ip), sp, c);
        if (!popped) goto L_kFastGeneric;
        sp = popped;
        ++ip;
        VM_NEXT();
    }
    VM_CASE(kFastConvVarToInt)
    {
        uint8_t* converted = VM_ConvRealToInt(sp);
        if (!converted) goto L_kFastGeneric;
        sp = converted;
        ++ip;
        VM_NEXT();
    }
    VM_CASE(kFastPushLocalInt)
    {
        // The local and the conv.v.i after it (ip[1] keeps its entry): a
        // real or bool local pushed as the int32 the conv makes of it.
        uint8_t* pushed = VM_PushLocalInt(const_cast<DispatchEntry*>(ip), sp, c);
        if (!pushed) goto L_kFastPushLocal;
        sp = pushed;
        ip += 2;
        VM_NEXT();
    }
    VM_CASE(kFastPushElementAtLocal)
    {
        // push.l.v local.<i>, conv.v.i, push.v local.<a>[] (ip[1] and ip[2]
        // keep their entries): the element pushed, the index never.
        uint8_t* pushed = VM_PushElementAtLocal(const_cast<DispatchEntry*>(ip), sp, c);
        if (!pushed) goto L_kFastPushLocalInt;
        sp = pushed;
        ip += 3;
        VM_NEXT();
    }
    VM_CASE(kFastPopElementAtLocal)
    {
        uint8_t* popped = VM_PopElementAtLocal(const_cast<DispatchEntry*>(ip), sp, c);
        if (!popped) goto L_kFastPushLocalInt;
        sp = popped;
        ip += 3;
        VM_NEXT();
    }
    VM_CASE(kFastLocalToElementAtLocal)
    {
        // A local stored at a[i] (ip[1] to ip[3] keep their entries), as
        // kFastPopElementAtLocal stores the local's pushed copy.
        if (!VM_StoreLocalAtLocalElement(const_cast<DispatchEntry*>(ip), c)) goto L_kFastPushLocal;
        ip += 4;
        VM_NEXT();
    }
    VM_CASE(kFastLocalElementArith)
    {
        // y = x op a[i] (ip[1] to ip[5] keep their entries): the real
        // result, flags 0, as kFastRealArithToLocal leaves it.
        double l, r;
        RValue* y;
        if (!VM_LocalAndElementReals(const_cast<DispatchEntry*>(ip), c, &l, &r, &y)) goto L_kFastPushLocal;
        y->real = RealArith(ip[4].aux, l, r);
        y->flags = 0;
        y->kind = VALUE_REAL;
        ip += 6;
        VM_NEXT();
    }
    VM_CASE(kFastLocalArgCompareJump)
    {
        // push.l.v local.<i>, push.v builtin.argumentN, set.v.v and its
        // branch (ip[1] to ip[3] keep their entries): a real local against a
        // real argument as kFastSetVarVarJump compares them, nothing pushed.
        const RValue* m = VM_FindLocal(ip->aux, const_cast<DispatchEntry*>(ip), c);
        const uint8_t* item;
        if (!m || m->kind != VALUE_REAL || !VM_PlainArgumentItem(ip[1].aux, c, &item) ||
            VM_Load<uint32_t>(item + 12) != VALUE_REAL)
            goto L_kFastPushLocal;
        const bool b =
            VM_ApplyDifference(ip[2].aux, VM_RealDifference(m->real, VM_Load<double>(item), MathEpsilon), MathEpsilon);
        VM_CountBranch();
        ip = JoinedBranch(b, ip + 3, table);
        VM_NEXT();
    }
    VM_CASE(kFastRealArithToLocal)
    {
        // Two real values and the pop of their result into a local (ip[1],
        // which keeps its entry, and whose member hint finds the local): the
        // local becomes the real result, flags 0, as the two leave it.
        if ((VM_Load<uint32_t>(sp + 12) | VM_Load<uint32_t>(sp + 28)) != VALUE_REAL) goto L_kFastRealArith;
        RValue* m = VM_FindLocal(ip[1].aux, const_cast<DispatchEntry*>(ip) + 1, c);
        if (!m || ((kSlowPathKindBits >> (m->kind & 31)) & 1)) goto L_kFastRealArith;
        m->real = RealArith(ip->aux, VM_Load<double>(sp + 16), VM_Load<double>(sp));
        m->flags = 0;
        m->kind = VALUE_REAL;
        sp += 32;
        ip += 2;
        VM_NEXT();
    }
    VM_CASE(kFastLocalArith)
    {
        // n = n op k for a real local, as the four would leave it (the sum
        // a real value, flags 0); ip[1] to ip[3] keep their entries.
        RValue* m = VM_FindLocal(ip->aux, const_cast<DispatchEntry*>(ip), c);
        if (!m || m->kind != VALUE_REAL) goto L_kFastPushLocal;
        m->real = RealArith(ip[2].aux, m->real, ip[1].aux);
        m->flags = 0;
        ip += 4;
        VM_NEXT();
    }
    VM_CASE(kFastLocalAppend)
    {
        // s = s + "text": the four as one (ip[1] to ip[3] keep their entries).
        if (!VM_AppendConstantToLocal(const_cast<DispatchEntry*>(ip), c)) goto L_kFastPushLocal;
        ip += 4;
        VM_NEXT();
    }
    VM_CASE(kFastPushGlobal)
    {
        uint8_t* pushed = VM_PushGlobalMember(ip->aux, sp, c);
        if (!pushed) goto L_kFastGeneric;
        sp = pushed;
        ++ip;
        VM_NEXT();
    }
    VM_CASE(kFastPushIntArith)
    {
        // The constant and the arithmetic after it (ip[1], whose own entry
        // stays for code that jumps to it), as kFastRealArith does them with
        // a real value below: the result replaces the value. Any other value
        // takes the two steps.
        if (VM_Load<uint32_t>(sp + 12) != VALUE_REAL) goto L_kFastPushInt16;
        VM_StoreReal(sp, RealArith(ip[1].aux, VM_Load<double>(sp), ip->aux));
        ip += 2;
        VM_NEXT();
    }
    VM_CASE(kFastPushIntSetJump)
    {
        // The constant, the compare after it and its branch (ip[1] and ip[2]
        // keep their entries), as kFastSetVarIntJump does them.
        if (VM_Load<uint32_t>(sp + 12) != VALUE_REAL) goto L_kFastPushInt16;
        const double d = VM_Load<double>(sp) - static_cast<double>(ip->aux);
        const bool b = VM_ApplyDifference(ip[1].aux, d, MathEpsilon);
        sp += 16;
        VM_CountBranch();
        ip = JoinedBranch(b, ip + 2, table);
        VM_NEXT();
    }
    VM_CASE(kFastPushIntValue)
    {
        // The constant and the conv.i.v after it (ip[1] keeps its entry):
        // the real value is pushed at once.
        sp = VM_EnsureItemRoom(c, sp) - 16;
        VM_StoreReal(sp, static_cast<double>(ip->aux));
        ip += 2;
        VM_NEXT();
    }
    VM_CASE(kFastConvIntToVar)
    {
        sp = VM_ConvIntToVar(sp, c);
        ++ip;
        VM_NEXT();
    }
    VM_CASE(kFastPopSelf)
    {
        const BuiltinVariable* row = SelfBuiltinRow(ip->aux, c);
        if (!row) goto L_kFastGeneric;
        VM_RUN_ROW(PopSelfBuiltin(row, ip, sp, c));
    }
    VM_CASE(kFastSelfRowArith)
    {
        // x = x op k (ip[1] to ip[3] keep their entries) for a row read in
        // place and written by its real store or else its setter, nothing
        // pushed. A stack the push would grow takes the four
        // (VM_EnsureItemRoom's test: the same as kFastPushSelf's in a run's
        // context).
        const BuiltinVariable* row = SelfFieldRow(ip->aux, c);
        if (!row || !row->writable || !row->setter || sp < c->itemRoomEnd) goto L_kFastPushSelf;
        if (SelfRowHasRealStore(row) && StoreSelfRowReal(row, ip, c)) {
            ip += 4;
            VM_NEXT();
        }
        if (!StoreSelfRowStep(row, ip, table, c)) [[unlikely]]
            RaiseSelfRowStepFailure(ip, c);
        if (c->endRequested | ScriptExceptionUnwinding) [[unlikely]]
            return sp;
        ip += 4;
        VM_NEXT();
    }
    VM_CASE(kFastSelfRowStepJump)
    {
        // x = x op k, then x against a constant and the branch (ip[4] the
        // compare's joined entry; ip[1] to ip[7] keep their entries). The
        // compare reads the row again, as the setter left it; a failed set
        // or a row whose getter the setter changed goes on at the compare's
        // own entry (a real store changes neither).
        const BuiltinVariable* row = SelfFieldRow(ip->aux, c);
        if (!row || !row->writable || !row->setter || sp < c->itemRoomEnd) goto L_kFastPushSelf;
        if (SelfRowHasRealStore(row) && StoreSelfRowReal(row, ip, c)) {
            ip = SelfRowBranch<false>(row, ip + 4, table, c);
            VM_NEXT();
        }
        const bool stored = StoreSelfRowStep(row, ip, table, c);
        if (!stored) [[unlikely]]
            RaiseSelfRowStepFailure(ip, c);
        if (c->endRequested | ScriptExceptionUnwinding) [[unlikely]]
            return sp;
        ip += 4;
        if (!stored || row->floatField == 0 || row->getter != row->fieldGetter) [[unlikely]]
            VM_NEXT();
        ip = SelfRowBranch<false>(row, ip, table, c);
        VM_NEXT();
    }
    VM_CASE(kFastSelfRowCompareJump)
    {
        // x < k and its branch (ip[1] to ip[3] keep their entries) for a
        // row read in place, nothing pushed.
        const BuiltinVariable* row = SelfFieldRow(ip->aux, c);
        if (!row || sp < c->itemRoomEnd) goto L_kFastPushSelf;
        ip = SelfRowBranch(row, ip, table, c);
        VM_NEXT();
    }
    VM_CASE(kFastPopGlobal)
    {
        uint8_t* popped = VM_PopGlobalMember(ip->aux, sp);
        if (!popped) goto L_kFastGeneric;
        sp = popped;
        ++ip;
        VM_NEXT();
    }
    VM_CASE(kFastRealArith)
    {
        // The handler's first path: two reals (typed items or real values);
        // every other pair takes the handler.
        double l, r;
        uint8_t* slot;
        bool value;
        if (!VM_RealPair(ip->word, sp, &l, &r, &slot, &value)) goto L_kFastGeneric;
        VM_StoreRealSlot(slot, value, RealArith(ip->aux, l, r));
        sp = slot;
        ++ip;
        VM_NEXT();
    }
    VM_CASE(kFastRetValue)
    {
        // ret.v from a script call, as DoRet does it: the whole value moves
        // to the caller's result slot, and the caller goes on where its frame
        // says. The end of the run takes the handler. The value stays where
        // it is while the frame goes (the return writes only above the
        // frame) and is copied after. No instruction goes on once the run was
        // asked to end or an exception unwinds, and the return itself runs no
        // code: nothing to test after it.
        if (c->callDepth <= 0) goto L_kFastGeneric;
        c->currentOffset = ip->offset;
        const uint8_t* value = sp;
        ResumePoint resume;
        sp = PopCallFrame<true>(c, &resume) - 16;
        VM_StoreValue(sp, VM_LoadValue(value));
        if (resume.table) [[likely]] {
            table = resume.table;
            ip = resume.ip;
        } else {
            table = VM_HandlerTable(c);
            ip = table + c->ordinal;
        }
        VM_NEXT();
    }
    VM_CASE(kFastReturnArgument)
    {
        // push.v builtin.argumentN and ret.v (ip[1] keeps its entry): an
        // argument copied as it is goes straight to the caller's result slot
        // (read before its slot goes with the frame).
        const uint8_t* item;
        if (c->callDepth <= 0 || !VM_PlainArgumentItem(ip->aux, c, &item)) goto L_kFastPushArgument;
        uint64_t lo, hi;
        std::memcpy(&lo, item, 8);
        std::memcpy(&hi, item + 8, 8);
        if (!VM_CopiedAsItIs(hi)) goto L_kFastPushArgument;
        VM_RETURN_HALVES(lo, hi, ip + 1);
    }
    VM_CASE(kFastRealArithReturn)
    {
        // Two real values and the ret.v of their result (ip[1] keeps its
        // entry): the real result, flags 0, returned as kFastRetValue would.
        if ((VM_Load<uint32_t>(sp + 12) | VM_Load<uint32_t>(sp + 28)) != VALUE_REAL || c->callDepth <= 0)
            goto L_kFastRealArith;
        const double d = RealArith(ip->aux, VM_Load<double>(sp + 16), VM_Load<double>(sp));
        uint64_t lo;
        std::memcpy(&lo, &d, 8);
        const uint64_t hi = static_cast<uint64_t>(VALUE_REAL) << 32;
        VM_RETURN_HALVES(lo, hi, ip + 1);
    }
    VM_CASE(kFastEnd)
    {
        if (c->callDepth <= 0) {
            EndAtCodeEnd(ip, c);
            return sp;
        }
        // A script that ends without ret returns the real 0.
        c->currentOffset = ip->offset;
        sp = VM_PopCallFrame(sp, c) - 16;
        VM_StoreReal(sp, 0.0);
        table = VM_HandlerTable(c);
        ip = table + c->ordinal;
        VM_NEXT();
    }
    VM_CASE(kFastCallValue)
    {
        // call.v of a method whose code is ready enters it here, as call.i
        // does (the method's Locals sized as the method call sizes them);
        // anything else is the checked call it is.
        if (ip->aux == 0 || VM_FrameDepth(c, sp) >= ip->aux) [[likely]] {
            const int32_t argc = static_cast<uint16_t>(vm::Immediate(ip->word));
            CInstance* self = nullptr;
            if (CCode* callee = VM_ReadyMethod(sp, argc, c, &self))
                VM_ENTER_READY(callee, argc, sp + 32, self, kLocalsPendingLargest);
        }
        goto L_kFastChecked;
    }
    VM_CASE(kFastCallSelfMethod)
    {
        // self.<member>(...) entered at its first instruction when the
        // member is a method whose code is ready (src/vm/self_method_call.h):
        // the caller goes on after the call. Else the four run one by one.
        // The member is looked up with this entry's own hint (an address
        // into the entries after it would be kept in a register across
        // every case).
        {
            const int32_t argc = static_cast<uint16_t>(vm::Immediate(ip[3].word));
            CInstance* self = nullptr;
            if (CCode* callee = VM_ReadySelfMethod(ip[2].aux, const_cast<DispatchEntry*>(ip), argc, sp, c,
                                                   &self)) {
                ip += 3;
                VM_ENTER_READY(callee, argc, sp, self, kLocalsPendingLargest);
            }
        }
        goto L_kFastPushIntValue;
    }
    VM_CASE(kFastChecked)
    {
        // An instruction whose stack use the validation could not prove.
        // A call (a call through a value, mostly) needs only its items above
        // the frame before and the callee entry's floor after: both tested
        // here, the out-of-line checks only when they fail.
        if (ip->check == kCheckCall && VM_FrameDepth(c, sp) >= ip->aux) [[likely]] {
            VM_RUN_HANDLER();
            const int32_t* floor = c->buffer ? c->buffer->stackFloor : nullptr;
            if (floor && c->ordinal >= 0 && VM_FrameDepth(c, sp) < floor[c->ordinal] && !VM_StackFloorHolds(c, sp))
                [[unlikely]]
                return sp;
            table = VM_HandlerTable(c);
            ip = table + c->ordinal;
            VM_NEXT();
        }
        bool post = ip->check == kCheckCall;
        if (!VM_StackPrecheck(ip, sp, c, &post)) [[unlikely]]
            return sp;
        VM_RUN_HANDLER();
        if (post && !VM_StackFloorHolds(c, sp)) [[unlikely]]
            return sp;
        table = VM_HandlerTable(c);
        ip = table + c->ordinal;
        VM_NEXT();
    }
    VM_CASE(kFastCallScript)
    {
        // A proven call to a script. A callee whose entry is ready needs
        // neither the handler's bookkeeping nor the checks after it (its
        // entry depth was proven 0, and entering ends no run).
        const int32_t argc = static_cast<uint16_t>(vm::Immediate(ip->word));
        if (CCode* callee = VM_ReadyCallee(ip->aux, argc, sp, c)) [[likely]]
            VM_ENTER_READY(callee, argc, sp, c->self, kLocalsPending);
        // Else the entry inlined (DoCallScriptDirect does the same): the
        // callee's entry must be a place its code may start from (depth 0).
        VM_RUN_WITH(VM_CallScriptDirect);
        if (VM_FrameDepth(c, sp) < c->buffer->stackFloor[c->ordinal] && !VM_StackFloorHolds(c, sp)) [[unlikely]]
            return sp;
        table = VM_HandlerTable(c);
        ip = table + c->ordinal;
        VM_NEXT();
    }
    VM_CASE(kFastCallBuiltin)
    VM_CASE(kFastGeneric)
    {
        VM_RUN_HANDLER();
        table = VM_HandlerTable(c);
        ip = table + c->ordinal;
        VM_NEXT();
    }
    default:
        break;
    }
    return sp;
#undef VM_CASE
#undef VM_NEXT
#undef VM_RUN_HANDLER
#undef VM_RUN_ROW
#undef VM_RUN_WITH
#undef VM_ENTER_READY
#undef VM_RETURN_HALVES
}

// The step's set left to the setter (the real store declined), then the
// test at its own entry (ip[4], which reads the row as the setter left it,
// as the loop's case does after a set) and the rest in the loop.
template <bool kThreaded>
[[gnu::noinline]] static uint8_t* RunSetStepAtEntry(VMExecContext* c, uint8_t* sp, const DispatchEntry* ip)
{
    const DispatchEntry* const table = VM_HandlerTable(c);
    const BuiltinVariable* row = &BuiltinVariables[ip->aux];
    if (!StoreSelfRowStep(row, ip, table, c)) [[unlikely]]
        RaiseSelfRowStepFailure(ip, c);
    if (c->endRequested | ScriptExceptionUnwinding) [[unlikely]]
        return sp;
    c->ordinal = static_cast<int32_t>(ip + 4 - table);
    return RunLoop<kThreaded>(c, sp);
}

// The front of a run that starts with a self row's step and test (x = x + 1;
// if (x >= n), a step event's whole code often), one for each form of the
// step (its arithmetic, compare kind and branch): it takes the two when the
// row's ready store takes the value, and ends here when the branch goes to
// the end of the code. The loop's entry and exit, with every register it
// keeps, cost more than the two. The compare is made before the store, of
// the value's float, which a real store leaves in the field; only the run's
// context, stack and next entry live across the store. Anything else goes
// on in the loop where this left off, as the loop's own
// kFastSelfRowStepJump case would.
// kSelfInstance: the caller knows self an instance (RunPredecoded), whose
// kind tag then need not be read (it sits in a line the step reads nothing
// else of).
template <bool kThreaded, int32_t kForm, bool kSelfInstance>
[[gnu::noinline]] static uint8_t* RunStepFront(VMExecContext* c, uint8_t* sp, const DispatchEntry* ip,
                                               const DispatchEntry* table)
{
    CInstance* const self = c->self;
    if (!kSelfInstance &&
        (self == nullptr || reinterpret_cast<const QvObjectBase*>(self)->kindTag != OBJECT_KIND_INSTANCE))
        return RunLoop<kThreaded>(c, sp);
    const BuiltinVariable& row = BuiltinVariables[ip->aux];
    const BuiltinVarRealStore store = row.readyStore;
    // The index error state left set by an earlier run is the loop's to clear.
    if (store == nullptr || sp < c->itemRoomEnd || ArrayIndexErrorState.flag) return RunLoop<kThreaded>(c, sp);
    const double value = RealArith(SelfRowStepOp(kForm), ReadSelfFieldAt<false>(row.floatField, c), ip[1].aux);
    const double d = static_cast<double>(static_cast<float>(value)) - static_cast<double>(ip[5].aux);
    const bool b = VM_ApplyDifferenceOf<SelfRowStepKind(kForm)>(d, MathEpsilon);
    // The branch taken is the likelier: past a block run now and then, or
    // back to the top of a loop.
    const DispatchEntry* next = ip + 8;
    if (b == SelfRowStepBranchTrue(kForm)) [[likely]]
        next = table + ip[7].aux;
    if (!store(self, value)) [[unlikely]]
        return RunSetStepAtEntry<kThreaded>(c, sp, VM_HandlerTable(c) + c->ordinal);
    VM_CountBranch();
    if (next->fast == kFastEnd && c->callDepth <= 0) {
        if (c->endedWithValue < 0) c->endedWithValue = next->endValue;
        // The end entry's nextPc is its offset (the code size) and its aux
        // its ordinal: pc and the ordinal as EndAtCodeEnd sets them, at once.
        std::memcpy(&c->pc, &next->nextPc, 8);
        return sp;
    }
    c->ordinal = static_cast<int32_t>(next - VM_HandlerTable(c));
    return RunLoop<kThreaded>(c, sp);
}

static_assert(offsetof(VMExecContext, ordinal) == offsetof(VMExecContext, pc) + 4);
static_assert(offsetof(DispatchEntry, aux) == offsetof(DispatchEntry, nextPc) + 4);

namespace {
using StepFront = uint8_t* (*)(VMExecContext*, uint8_t*, const DispatchEntry*, const DispatchEntry*);
template <bool kThreaded, bool kSelfInstance, int32_t... kForms>
constexpr std::array<StepFront, sizeof...(kForms)> StepFronts(std::integer_sequence<int32_t, kForms...>)
{
    return {&RunStepFront<kThreaded, kForms, kSelfInstance>...};
}
template <bool kThreaded, bool kSelfInstance>
constexpr std::array<StepFront, kSelfRowStepForms> kStepFronts =
    StepFronts<kThreaded, kSelfInstance>(std::make_integer_sequence<int32_t, kSelfRowStepForms>());
}  // namespace

template <bool kThreaded, bool kSelfInstance>
uint8_t* RunPredecoded(VMExecContext* c, uint8_t* sp)
{
    const DispatchEntry* table = VM_HandlerTable(c);
    const DispatchEntry* ip = table + c->ordinal;
    if (ip->fast != kFastSelfRowStepJump) return RunLoop<kThreaded>(c, sp);
    return kStepFronts<kThreaded, kSelfInstance>[ip->stepForm](c, sp, ip, table);
}

template uint8_t* RunPredecoded<true, false>(VMExecContext* c, uint8_t* sp);
template uint8_t* RunPredecoded<false, false>(VMExecContext* c, uint8_t* sp);
template uint8_t* RunPredecoded<true, true>(VMExecContext* c, uint8_t* sp);

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC pop_options
#endif
