// The script entry proper: the callee's frame set up on the stack above its
// arguments. Inlined into the loops' call.i case and the method call (the
// most frequent callers); the rare branches (no script, no code, the trace
// switch, tables not ready, an arguments object for given Locals) are out of
// line.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/call_locals.h"
#include "core/header_flags.h"
#include "core/object_base.h"
#include "core/script_ref.h"
#include "vm/builtin_registry.h"
#include "vm/call_frame.h"
#include "vm/code.h"
#include "vm/context_code.h"
#include "vm/interpreter.h"
#include "vm/opcodes.h"
#include "vm/script_debug_hooks.h"
#include "vm/script_table.h"
#include "vm/vm_buffer.h"

class CScript;

// The entry with every check: no script (the error), the trace line, no code
// (undefined in place of the arguments), else the entry below.
uint8_t* VM_EnterScriptSlow(CScript* script, int32_t argc, uint8_t* sp, VMExecContext* c, QvObjectBase* locals,
                            QvObjectBase* argumentsObject, CInstance* self, int32_t pending);

// The dispatch tables and the entry check of a code's entry offset; false
// (the error raised) when the entry is not an instruction start.
bool VM_PrepareScriptEntry(VMBuffer* buffer, const CCode* code, VMExecContext* c);

// The arguments object in slot 0 of given Locals (for games that ask for it).
void VM_GiveArgumentsObject(QvObjectBase* locals, QvObjectBase* argumentsObject);

// What both entries write: the caller's state into the callee's frame f
// (the caller goes on at pc and ordinal; the call's arguments end at
// resultEnd), and the callee's into the context (its code and buffer, frame,
// n arguments at args, self and first instruction). The callee's Locals and
// statics are each entry's own.
[[gnu::always_inline]] inline void VM_SaveCaller(VMCallFrame* f, const VMExecContext* c, int32_t pc, int32_t ordinal,
                                                 uint8_t* resultEnd, int32_t hasStatics)
{
    f->magic = kCallFrameMagic;
    f->pc = pc;
    f->ordinal = ordinal;
    f->argCount = c->argCount;
    f->localsGiven = c->localsGiven;
    f->hasStatics = hasStatics;
    f->callerFrame = c->frame;
    f->resultEnd = resultEnd;
    f->self = c->self;
    f->other = c->other;
    f->code = c->code;
    f->tryRecords = nullptr;
    f->locals = c->locals;
}
[[gnu::always_inline]] inline void VM_StartCallee(VMExecContext* c, CCode* code, VMBuffer* buffer, VMCallFrame* f,
                                                  uint8_t* args, int32_t n, CInstance* self)
{
    c->self = self;
    c->pc = code->entryOffset;
    c->code = code;
    c->buffer = buffer;
    c->frame = f;
    c->args = reinterpret_cast<RValue*>(args);
    c->argCount = n;
    c->ordinal = buffer->checkedEntryOrdinal;
    CurrentArrayOwner = static_cast<int64_t>(reinterpret_cast<intptr_t>(self));
}

// The entry of a code with a code buffer; self is the callee's self (method
// calls bind one). Without given Locals the callee's are pending (made on
// first use) under `pending`.
[[gnu::always_inline]] inline uint8_t* VM_EnterScriptBody(CCode* code, int32_t argc, uint8_t* sp, VMExecContext* c,
                                                          QvObjectBase* locals, QvObjectBase* argumentsObject,
                                                          CInstance* self, int32_t pending = kLocalsPending)
{
    uint8_t* argsEnd = sp + 16 * argc;
    VMBuffer* buffer = code->codeBuffer.get();
    const int32_t entry = code->entryOffset;
    // The tables and the entry check are done once per entry offset.
    if (!buffer->handlerTable || buffer->checkedEntry != entry) [[unlikely]] {
        if (!VM_PrepareScriptEntry(buffer, code, c)) return sp;
    }

    // Room for the padding, the alignment and the frame.
    const int32_t n = std::max(argc, code->argumentCount);
    const int64_t need = 16 * static_cast<int64_t>(n - argc) + 8 + kCallFrameSize;
    if (sp - c->stackBlock < need + kStackCallReserve) [[unlikely]] {
        sp = VM_GrowStack(c, sp, static_cast<int32_t>(std::min<int64_t>(need, kMaxStackSize)));
        argsEnd = sp + 16 * argc;
    }
    uint8_t* args = argsEnd - 16 * static_cast<size_t>(n);
    args -= reinterpret_cast<uintptr_t>(args) & 7;
    if (args != sp) std::memmove(args, sp, 16 * static_cast<size_t>(argc));
    for (int32_t i = argc; i < n; ++i) VM_StoreUndefined(args + 16 * i);

    auto* f = reinterpret_cast<VMCallFrame*>(args - kCallFrameSize);
    const bool statics = (code->flags & kCodeFlagHasStatics) != 0;
    VM_SaveCaller(f, c, c->pc, c->ordinal, argsEnd, statics ? 1 : 0);
    if (statics) f->selfPrototype = self ? reinterpret_cast<QvObjectBase*>(self)->prototype : nullptr;
    VM_StartCallee(c, code, buffer, f, args, n, self);
    if (statics && self) reinterpret_cast<QvObjectBase*>(self)->prototype = code->GetStatics();

    if (code->flags & kCodeFlagNoLocals) {
        c->locals = nullptr;
        c->localsGiven = 1;
    } else if (locals) {
        c->locals = locals;
        c->localsGiven = 1;
        if (InfoFlag15) VM_GiveArgumentsObject(locals, argumentsObject);
    } else {
        c->locals = nullptr;
        c->localsGiven = pending;
    }
    ++c->callDepth;
    if (ProfilerOn) Script_ProfileBegin(kProfileKindCode, code->index);
    return reinterpret_cast<uint8_t*>(f);
}

[[gnu::always_inline]] inline uint8_t* VM_EnterScriptInline(CScript* script, int32_t argc, uint8_t* sp,
                                                            VMExecContext* c, QvObjectBase* locals,
                                                            QvObjectBase* argumentsObject, CInstance* self,
                                                            int32_t pending = kLocalsPending)
{
    CCode* code = script ? script->code : nullptr;
    if (!code || VMTraceSwitch || !code->codeBuffer || code->codeBuffer->size <= 0) [[unlikely]]
        return VM_EnterScriptSlow(script, argc, sp, c, locals, argumentsObject, self, pending);
    return VM_EnterScriptBody(code, argc, sp, c, locals, argumentsObject, self, pending);
}

// Whether a callee's code may be entered by VM_EnterReadyScript with argc
// arguments at args: its entry is ready (VMBuffer::readyEntry: no statics
// among the rest), it takes no more arguments than given, no trace or
// profile is asked for, and the arguments are 8-aligned with room below them
// for the frame (they then stay in place).
[[gnu::always_inline]] inline bool VM_CodeReady(const CCode* code, int32_t argc, const uint8_t* args,
                                                const VMExecContext* c)
{
    const VMBuffer* buffer = code->codeBuffer.get();
    if (!buffer || buffer->readyEntry != code->entryOffset) [[unlikely]]
        return false;
    if (code->argumentCount > argc || (VMTraceSwitch | ProfilerOn)) [[unlikely]]
        return false;
    return (reinterpret_cast<uintptr_t>(args) & 7) == 0 &&
           args - c->stackBlock >= 8 + kCallFrameSize + kStackCallReserve;
}

// The code of script `index` when a call.i with argc arguments at sp may
// enter it by VM_EnterReadyScript, else null (the general entry then runs).
[[gnu::always_inline]] inline CCode* VM_ReadyCallee(int32_t index, int32_t argc, const uint8_t* sp,
                                                     const VMExecContext* c)
{
    CScript* script = Script_Data(index);
    CCode* code = script ? script->code : nullptr;
    return code && VM_CodeReady(code, argc, sp, c) ? code : nullptr;
}

// The code of a method a ready entry may run: a method of a script with a
// code that wants neither an arguments object nor Locals past its return,
// without a captured scope or members (so no bound arguments and no "length"
// to pad to); else null. Whether the code's entry is ready is VM_CodeReady's.
[[gnu::always_inline]] inline CCode* VM_PlainMethodCode(const CScriptRef* method)
{
    CCode* code = method->script ? method->script->code : nullptr;
    if (!code || (code->flags & (kCodeFlagArgumentsObject | kCodeFlagLocalsSurvive))) return nullptr;
    if (method->boundValue.Kind() == VALUE_OBJECT && method->boundValue.obj) return nullptr;
    if (method->slots || (method->members && method->members->Count() > 0)) return nullptr;
    return code;
}

// The self a method binds, else null (the call's self value decides).
[[gnu::always_inline]] inline CInstance* VM_BoundSelf(const CScriptRef* method)
{
    return method->boundSelf.Kind() == VALUE_OBJECT ? reinterpret_cast<CInstance*>(method->boundSelf.obj) : nullptr;
}

// The code of the method a call.v at sp calls with argc arguments when the
// call may enter it by VM_EnterReadyScript, with *self the self it runs with;
// else null (the general call then runs). That is a plain method
// (VM_PlainMethodCode) whose code is ready and a self value that needs no
// release: a bound self with an object or real self value, else an object,
// else the real -1 (the caller's self).
[[gnu::always_inline]] inline CCode* VM_ReadyMethod(const uint8_t* sp, int32_t argc, const VMExecContext* c,
                                                     CInstance** self)
{
    if ((VM_Load<uint32_t>(sp + 12) & kValueKindMask) != VALUE_OBJECT) return nullptr;
    auto* object = VM_Load<QvObjectBase*>(sp);
    if (!object || object->kindTag != OBJECT_KIND_SCRIPTREF) return nullptr;
    auto* method = static_cast<const CScriptRef*>(object);
    CCode* code = VM_PlainMethodCode(method);
    if (!code) return nullptr;
    const uint32_t selfKind = VM_Load<uint32_t>(sp + 28) & kValueKindMask;
    if (CInstance* bound = VM_BoundSelf(method)) {
        if (selfKind != VALUE_OBJECT && selfKind != VALUE_REAL) return nullptr;
        *self = bound;
    } else if (selfKind == VALUE_OBJECT && VM_Load<void*>(sp + 16)) {
        *self = VM_Load<CInstance*>(sp + 16);
    } else if (selfKind == VALUE_REAL && VM_Load<double>(sp + 16) == -1.0) {
        *self = c->self;
    } else {
        return nullptr;
    }
    return VM_CodeReady(code, argc, sp + 32, c) ? code : nullptr;
}

// VM_EnterScriptBody for a code VM_CodeReady accepted, without given Locals:
// the frame goes right below the arguments and the caller's position is
// given (the loop has not stored it). The items below the arguments (a
// method call's callee and self) are overwritten, as the general entry does.
// Returns the callee's first entry.
[[gnu::always_inline]] inline const DispatchEntry* VM_EnterReadyScript(CCode* code, int32_t argc, uint8_t* args,
                                                                       VMExecContext* c, int32_t pc, int32_t ordinal,
                                                                       CInstance* self, int32_t pending)
{
    VMBuffer* buffer = code->codeBuffer.get();
    auto* f = reinterpret_cast<VMCallFrame*>(args - kCallFrameSize);
    VM_SaveCaller(f, c, pc, ordinal, args + 16 * static_cast<size_t>(argc), 0);
    VM_StartCallee(c, code, buffer, f, args, argc, self);
    c->locals = nullptr;
    c->localsGiven = (code->flags & kCodeFlagNoLocals) ? 1 : pending;
    ++c->callDepth;
    return static_cast<const DispatchEntry*>(buffer->handlerTable) + buffer->checkedEntryOrdinal;
}

// call.i of a script function: the operand is its function id.
[[gnu::always_inline]] inline uint8_t* VM_CallScriptDirect(uint32_t word, uint8_t* sp, const uint8_t* operand,
                                                           VMExecContext* c)
{
    return VM_EnterScriptInline(Script_Data(VM_Load<int32_t>(operand) - kScriptFunctionBase),
                                static_cast<uint16_t>(vm::Immediate(word)), sp, c, nullptr, nullptr, c->self);
}
