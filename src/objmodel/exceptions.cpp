/*
 * Carries one script exception at a time from the throw to its handler through the shared
 * g_ScriptException. A Throw function for an error kind builds the object with ErrorConstruct and
 * hands it to ThrowValue, which stores it and lets UnwindToHandler choose a try record and fill in
 * the resume fields. ScriptException_Resume must then run in the handler's context before script
 * continues there. Afterwards ScriptException_FinishCatch drops the exception, or
 * ScriptException_FinishFinally throws it on if it is still pending.
 */
#include "objmodel/exceptions.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/array_ref.h"
#include "core/gc_generations.h"
#include "core/memory_manager.h"
#include "core/object_base.h"
#include "core/header_flags.h"
#include "objmodel/primitive_conversions.h"
#include "objmodel/property_access.h"
#include "vm/arg_getters.h"
#include "vm/call_frame.h"
#include "vm/interpreter.h"
#include "vm/runtime_error.h"
#include "vm/string_values.h"
#include "vm/unhandled_exception.h"

ScriptExceptionState g_ScriptException;
bool ScriptExceptionUnwinding = false;

// The order must match ErrorKind, since ThrowErrorOfKind uses one kind to index both this table
// and g_ErrorPrototypes.
const char* const kErrorKindNames[kErrorKindCount] = {
    "Error", "EvalError", "RangeError", "ReferenceError", "SyntaxError", "TypeError", "URIError",
};
QvObjectBase* g_ErrorPrototypes[kErrorKindCount] = {};

namespace {

// Overwrites without releasing, so the slot must be new or already released.
void SetExceptionUndefined(RValue* v)
{
    v->i64 = 0;
    v->flags = 0;
    v->kind = VALUE_UNDEFINED;
}

[[noreturn]] void CorruptFrame()
{
    std::fputs("interpreter stack corrupt: call frame magic mismatch\n", stderr);
    std::abort();
}

// Installed as TryRecord_ReadOffsets by VM_PushTryRecord, so that offsets can be read through a
// plain void pointer.
void ReadOffsets(const void* record, int32_t* catchOffset, int32_t* finallyOffset)
{
    const auto* r = static_cast<const VMTryRecord*>(record);
    *catchOffset = r->catchOffset;
    *finallyOffset = r->finallyOffset;
}

// The text of a value nobody caught: its string form, or "[[unknown]]" for a
// value that has none (an object without "toString", or one whose
// conversion throws), so that the error is reported rather than lost.
std::string ExceptionText(const RValue& value)
{
    RValue text;
    // The conversion can run script code. Its status decides whether text holds anything to read
    // or release.
    const int code = ToStringValue(&text, value);
    std::string result = "[[unknown]]";
    if (code == kConvertOk && text.Kind() == VALUE_STRING && text.str != nullptr && text.str->text != nullptr)
        result = text.str->text;
    if (code == kConvertOk) ReleaseValue(&text);
    return result;
}

std::string ExceptionCallstack(const RValue& value)
{
    // Script can throw any value, a number for instance; only objects can carry the "callstack"
    // member that ErrorConstruct adds.
    if (value.Kind() != VALUE_OBJECT || value.obj == nullptr) return "NO CALLSTACK";
    RValue member;
    GetOwnProperty(value.obj, &member, "callstack");
    if (member.Kind() == VALUE_STRING && member.str != nullptr && member.str->text != nullptr)
        return member.str->text;
    return "NO CALLSTACK";
}

void ThrowErrorOfKind(ErrorKind kind, const char* message)
{
    RValue text;
    SetExceptionUndefined(&text);
    CreateStringValue(&text, message);
    RValue error;
    // ErrorConstruct releases what its result holds before storing the object, so error needs a
    // valid value first.
    SetExceptionUndefined(&error);
    ErrorConstruct(kErrorKindNames[kind], g_ErrorPrototypes[kind], error, nullptr, nullptr, 1, &text);
    ReleaseValue(&text);
    ThrowValue(error);  // an object value holds no count: nothing to release
}

}  // namespace

// ---- throwing and unwinding ---------------------------------------------------------

void ThrowValue(const RValue& value)
{
    RValue copy;
    SetExceptionUndefined(&copy);
    CopyValue(&copy, &value);  // first: value may be the current exception itself
    ReleaseValue(&g_ScriptException.exception);
    // The copy's reference moves into the state, which is why copy itself is not released.
    g_ScriptException.exception = copy;
    g_ScriptException.pending = true;
    // When a handler is found this returns normally, so code after a throw still runs and has to
    // return by itself.
    UnwindToHandler();
}

void UnwindToHandler()
{
    ScriptExceptionState& s = g_ScriptException;
    for (VMExecContext* c = VMCurrentContext; c != nullptr; c = c->previous) {
        if (c->frame != nullptr && c->frame->magic != kCallFrameMagic) CorruptFrame();
        // Frames without a try record are dropped here, but a context's outermost frame (callDepth
        // 0) stays.
        while (c->callDepth > 0 && c->frame != nullptr && c->frame->code != nullptr &&
               c->frame->tryRecords == nullptr)
            VM_PopCallFrame(nullptr, c);
        ScriptExceptionUnwinding = true;
        const auto* r = c->frame != nullptr ? static_cast<const VMTryRecord*>(c->frame->tryRecords) : nullptr;
        if (r == nullptr || (r->catchOffset == -1 && r->finallyOffset == -1)) continue;
        // Catch wins when both exist: offsets 40 and 90 continue at 40, while -1 and 90 continue
        // at 90.
        c->pc = r->catchOffset != -1 ? r->catchOffset : r->finallyOffset;
        s.handlerContext = c;
        s.resumeStack = VM_StackAt(c, r->stackDistance);
        s.resumeArgCount = r->savedArgCount;
        s.resumeArgs = reinterpret_cast<RValue*>(VM_StackAt(c, r->savedArgsDistance));
        s.resumeItems = r->items;
        VM_LoadCodeState(c);  // refuses an offset that is not an instruction start
        return;
    }
    // Cleared before the text is made, because a "toString" written in script could not run while
    // interpreter loops still saw the flag.
    ScriptExceptionUnwinding = false;
    const std::string text = ExceptionText(s.exception);
    const std::string callstack = ExceptionCallstack(s.exception);
    RaiseRuntimeError("Unable to find a handler for exception %s\n%s\n", text.c_str(), callstack.c_str());
}

uint8_t* ScriptException_Resume(VMExecContext* c)
{
    ScriptExceptionState& s = g_ScriptException;
    // The typed items the exception left behind (inner runs let go of theirs
    // as they ended).
    VM_ReleaseRunItemsSince(s.resumeItems);
    s.resumeItems = kNoRunItemsMark;
    // One value takes 16 bytes and the stack grows downwards, so the exception lies just below the
    // resume position.
    uint8_t* sp = s.resumeStack - 16;
    // The stack takes its own reference; the state keeps the value for a
    // finally block that throws it on.
    RValue pushed;
    SetExceptionUndefined(&pushed);
    CopyValue(&pushed, &s.exception);
    VM_StoreValue(sp, pushed);
    c->argCount = s.resumeArgCount;
    c->args = s.resumeArgs;
    // The throw may have come from an inner context, so the current context and the array owner
    // are set back to the handler's.
    VMCurrentContext = c;
    CurrentArrayOwner = static_cast<int64_t>(reinterpret_cast<intptr_t>(c->self));
    ScriptExceptionUnwinding = false;
    return sp;
}

// ---- try records ---------------------------------------------------------------------

void VM_PushTryRecord(VMExecContext* c, int32_t catchOffset, int32_t finallyOffset, const uint8_t* stackTop)
{
    if (c == nullptr || c->frame == nullptr) return;
    if (c->frame->magic != kCallFrameMagic) CorruptFrame();
    // Set on every push, so the reader is in place before the first record can be found on a
    // frame.
    TryRecord_ReadOffsets = ReadOffsets;
    auto* r = static_cast<VMTryRecord*>(KV_ALLOC(sizeof(VMTryRecord), false));
    r->previous = static_cast<VMTryRecord*>(c->frame->tryRecords);
    r->savedSelf = c->self;
    r->savedOther = c->other;
    r->stackDistance = VM_StackDistance(c, stackTop);
    r->catchOffset = catchOffset;
    r->finallyOffset = finallyOffset;
    r->savedArgCount = c->argCount;
    r->savedArgsDistance = VM_StackDistance(c, c->args);
    r->items = VM_MarkRunItems();
    // Linked last, once every field is filled in.
    c->frame->tryRecords = r;
}

bool VM_PopTryRecord(VMExecContext* c)
{
    if (c == nullptr || c->frame == nullptr) return false;
    if (c->frame->magic != kCallFrameMagic) CorruptFrame();
    auto* r = static_cast<VMTryRecord*>(c->frame->tryRecords);
    if (r == nullptr) return false;
    c->frame->tryRecords = r->previous;
    c->self = r->savedSelf;
    c->other = r->savedOther;
    KV_FREE(r);
    return true;
}

void VM_FreeTryRecords(VMCallFrame* frame)
{
    if (frame == nullptr) return;
    auto* r = static_cast<VMTryRecord*>(frame->tryRecords);
    // The list is detached before anything is freed. Unlike VM_PopTryRecord, self and other are
    // left as they are.
    frame->tryRecords = nullptr;
    while (r != nullptr) {
        VMTryRecord* previous = r->previous;
        KV_FREE(r);
        r = previous;
    }
}

void ScriptException_FinishCatch()
{
    ScriptExceptionState& s = g_ScriptException;
    s.pending = false;
    s.handlerContext = nullptr;
    ReleaseValue(&s.exception);
    // The released slot must not keep its old value, because the next ThrowValue releases it
    // again.
    SetExceptionUndefined(&s.exception);
}

void ScriptException_FinishFinally(RValue* result)
{
    ScriptExceptionState& s = g_ScriptException;
    // Nothing is pending when the try block ended normally or ScriptException_FinishCatch has
    // already run, so script goes on after the finally block.
    if (!s.pending) return;
    if (result != nullptr) {
        ReleaseValue(result);
        SetExceptionUndefined(result);
        CopyValue(result, &s.exception);
    }
    // Thrown from a copy of its own, as ThrowValue releases and refills the state's slot.
    OwnedUndefined again;
    CopyValue(&again.v, &s.exception);
    ThrowValue(again.v);
}

void ScriptException_Reset()
{
    ScriptExceptionState& s = g_ScriptException;
    ReleaseValue(&s.exception);
    SetExceptionUndefined(&s.exception);
    s.pending = false;
    // The resume fields point into a context's stack and must not outlive it. Try records are not
    // touched here; they belong to their frames.
    s.handlerContext = nullptr;
    s.resumeStack = nullptr;
    s.resumeArgCount = 0;
    s.resumeArgs = nullptr;
    s.resumeItems = kNoRunItemsMark;
    ScriptExceptionUnwinding = false;
}

// ---- error objects -----------------------------------------------------------------

void ErrorConstruct(const char* name, QvObjectBase* prototype, RValue& result, CInstance*, CInstance*,
                    int32_t argc, RValue* args)
{
    // Stays empty when there is no argument or its text is null.
    std::string message;
    if (argc >= 1 && args != nullptr) {
        const char* text = GetArgString(args, 0);
        if (text != nullptr) message = text;
    }
    QvObjectBase* error = NewPlainObject();
    ContextStackScope owner(error);
    error->prototype = prototype;
    // The prototype is stored by direct assignment, so the collector has to be told of the
    // reference separately.
    if (prototype != nullptr) GC_RecordReference(error, prototype);
    error->flags |= kObjectFlagExtensible;
    // The same for every kind; the "name" member is what tells a TypeError from a RangeError.
    error->className = "Error";
    error->AddStringMember("message", message.c_str(), 0);
    error->AddStringMember("name", name, 0);
    char* callstack = GetCallstackText();
    error->AddStringMember("callstack", callstack != nullptr ? callstack : "", 0);
    KV_FREE(callstack);

    // The two objects refer to each other: slot 0 of the error holds this one, whose "constructor"
    // is the error.
    QvObjectBase* holder = NewPlainObject();
    {
        ContextStackScope holderOwner(holder);
        holder->AddObjectMember("constructor", error, 6);
    }
    RValue holderValue{};
    holderValue.obj = holder;
    holderValue.kind = VALUE_OBJECT;
    RValue* slot0 = GetSlotValue(error, 0);
    CopyValue(slot0, &holderValue);
    // Set after the copy, so that 6 stands whatever flags the copy wrote.
    slot0->flags = 6;

    // Released only now that the message has been read, so result may share its value with an
    // argument.
    ReleaseValue(&result);
    result.obj = error;
    result.flags = 0;
    result.kind = VALUE_OBJECT;
}

void ThrowRangeError(const char* message) { ThrowErrorOfKind(ERROR_KIND_RANGE, message); }
void ThrowReferenceError(const char* message) { ThrowErrorOfKind(ERROR_KIND_REFERENCE, message); }
void ThrowSyntaxError(const char* message) { ThrowErrorOfKind(ERROR_KIND_SYNTAX, message); }

void ThrowTypeError(const char* message)
{
    if (!InfoFlag15) {
        // The message goes through "%s" so that a percent sign in it is printed as it is.
        RaiseRuntimeError("%s", message);
        return;
    }
    ThrowErrorOfKind(ERROR_KIND_TYPE, message);
}
