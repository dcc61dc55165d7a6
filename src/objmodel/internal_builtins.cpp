// The registration table of the internal built-ins and the small handlers:
// the test-harness output and failures, typeof and delete, the try records,
// throw and the ends of catch and finally blocks, the self/other/global
// references and the unhandled-exception handler. The object-making handlers
// live in internal_builtins_construct.cpp, the for-in ones in for_in_iterator.
//
// Script text is never a format: "$PRINT" and the failure built-ins pass the
// text as an argument of "%s".
#include "objmodel/internal_builtins.h"

#include "core/console.h"
#include "core/global_object.h"
#include "core/instance_cast.h"
#include "core/object_base.h"
#include "core/object_container.h"
#include "objmodel/exceptions.h"
#include "objmodel/for_in_iterator.h"
#include "objmodel/internal_builtins_handlers.h"
#include "objmodel/object_conversions.h"
#include "objmodel/standard_setup.h"
#include "vm/arg_getters.h"
#include "vm/builtin_registry.h"
#include "vm/builtins_type.h"
#include "vm/calls.h"
#include "vm/instance_lookup.h"
#include "vm/interpreter.h"
#include "vm/runtime_error.h"
#include "vm/script_table.h"
#include "vm/string_values.h"
#include "vm/unhandled_exception.h"

// Lets handlers read an argument without checking argc first. The reference points either into
// args or at one shared constant, so it stays valid after return but shows later changes to args.
// i must not be negative.
const RValue& InternalArg(int32_t argc, const RValue* args, int32_t i)
{
    static const RValue kUnset{{0.0}, 0, VALUE_UNSET};
    return i < argc && args != nullptr ? args[i] : kUnset;
}

namespace {

// Releases the old content first, so v must already be a valid value; raw storage has to be
// initialised another way.
void SetKind(RValue& v, uint32_t kind)
{
    ReleaseValue(&v);
    v.i64 = 0;
    v.flags = 0;
    v.kind = kind;
}

// Without arguments the text is empty, so the output and failure built-ins still run instead of
// reading past args.
const char* TextArg(int32_t argc, RValue* args)
{
    return argc >= 1 ? GetArgString(args, 0) : "";
}

// ---- test harness -------------------------------------------------------------------

void F_Print(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    DebugConsole->Output("%s", TextArg(argc, args));
}

void F_Fail(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    RaiseRuntimeError("%s", TextArg(argc, args));
}

// ---- typeof, delete ---------------------------------------------------------------

void F_TypeOf(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    CreateStringValue(&result, JS_TypeOfName(InternalArg(argc, args, 0)));
}

// Drops whatever the argument slot holds and leaves undefined in its place. No member is looked up
// or removed from any object.
void F_Delete(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (argc >= 1) SetKind(args[0], VALUE_UNDEFINED);
    SetKind(result, VALUE_UNDEFINED);
}

// ---- try records and exceptions ---------------------------------------------------

void F_TryHook(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (argc < 2) return;
    // The record keeps where the stack stands once the arguments are popped:
    // the caller's end of them, which realignment may have moved args from.
    const uint8_t* end = VM_CallerArgumentsEnd();
    // Fallback when the caller's end is not known: the address just past the last argument, so
    // with argc 2 the byte after args[1].
    if (end == nullptr) end = reinterpret_cast<const uint8_t*>(args + argc);
    VM_PushTryRecord(VMCurrentContext, GetArgInt32(args, 0), GetArgInt32(args, 1), end);
}

// Works on the same VMCurrentContext that F_TryHook pushes to, so hook and unhook have to run in
// the same context to match up.
void F_TryUnhook(RValue&, CInstance*, CInstance*, int32_t, RValue*) { VM_PopTryRecord(VMCurrentContext); }

void F_Throw(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    ThrowValue(InternalArg(argc, args, 0));
}

void F_FinishCatch(RValue&, CInstance*, CInstance*, int32_t, RValue*) { ScriptException_FinishCatch(); }

void F_FinishFinally(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    ScriptException_FinishFinally(&result);
}

// ---- references ---------------------------------------------------------------------

void F_This(RValue& result, CInstance* self, CInstance*, int32_t, RValue*) { SetObject(result, AsObject(self)); }
void F_Other(RValue& result, CInstance*, CInstance* other, int32_t, RValue*) { SetObject(result, AsObject(other)); }
void F_Null(RValue& result, CInstance*, CInstance*, int32_t, RValue*) { SetKind(result, VALUE_NULL); }
void F_NullObject(RValue& result, CInstance*, CInstance*, int32_t, RValue*) { SetObject(result, nullptr); }
// The global scope chain starts at the global object itself.
void F_Global(RValue& result, CInstance*, CInstance*, int32_t, RValue*) { SetObject(result, GlobalObject); }

// Called without an argument it looks up target 0. The search gets both self and other, since a
// target can be relative to the calling pair.
void F_GetInstance(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args)
{
    const int32_t target = argc >= 1 ? GetArgInt32(args, 0) : 0;
    SetObject(result, FindFirstTarget(target, self, other));
}

// ---- the unhandled-exception handler ------------------------------------------------

bool IsNumericKind(uint32_t kind)
{
    // The kinds that F_ExceptionUnhandledHandler takes as a function index rather than as a
    // callable value.
    return kind == VALUE_REAL || kind == VALUE_INT32 || kind == VALUE_INT64 || kind == VALUE_BOOL;
}

// Two separate ranges are valid: built-ins from 0 up to the registered count, and scripts from
// kScriptFunctionBase up. The base is compared before it is subtracted, so Script_Data never sees
// a negative index.
bool IsValidFunctionIndex(int32_t index)
{
    if (index >= 0 && index < BuiltinFunctionCount()) return true;
    return index >= kScriptFunctionBase && Script_Data(index - kScriptFunctionBase) != nullptr;
}

// Gives the object to keep alive, if there is one; an undefined handler holds none, so the
// container calls are skipped for it.
QvObjectBase* HeldObject(const RValue& v)
{
    return v.Kind() == VALUE_OBJECT ? v.obj : nullptr;
}

// Installs a new handler and returns the previous one. A numeric argument is turned into a method,
// undefined clears the handler, and anything else must be callable. Both checks come before the
// installed handler is touched, so a refused argument leaves it in place.
void F_ExceptionUnhandledHandler(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args)
{
    // A call without arguments reads as unset, not undefined, so it goes to the callable test
    // instead of clearing the handler.
    const RValue& handler = InternalArg(argc, args, 0);
    RValue replacement;
    replacement.i64 = 0;
    replacement.flags = 0;
    replacement.kind = VALUE_UNDEFINED;
    if (IsNumericKind(handler.Kind())) {
        // Reading args[0] is fine at this point: a numeric kind can only have come from a real
        // argument, as InternalArg's fallback is unset.
        const int32_t index = GetArgInt32(args, 0);
        if (!IsValidFunctionIndex(index)) {
            RaiseRuntimeError("attempting to call invalid function with script index %d", index);
            return;
        }
        RValue methodArgs[2];
        methodArgs[0] = replacement;
        // The index travels as a real; a double holds every int32_t exactly, so nothing is lost.
        methodArgs[1].real = index;
        methodArgs[1].flags = 0;
        methodArgs[1].kind = VALUE_REAL;
        MethodValue(replacement, self, other, 2, methodArgs);
    } else if (handler.Kind() != VALUE_UNDEFINED) {
        if (!JS_IsCallable(handler)) {
            RaiseRuntimeError("argument needs to be callable");
            return;
        }
        CopyValue(&replacement, &handler);
    }

    // The handler's object lives as long as it is installed.
    if (QvObjectBase* old = HeldObject(UnhandledExceptionHandler)) ObjectContainer_Remove(old);
    // The old object is removed before the new one is added. Installing the same handler again
    // would otherwise end with the removal of the object just added.
    if (QvObjectBase* kept = HeldObject(replacement)) ObjectContainer_Add(kept);

    // The previous handler has to be copied out before SetUnhandledExceptionHandler replaces it.
    // Setting the kind to undefined gives CopyValue an empty destination.
    ReleaseValue(&result);
    result.kind = VALUE_UNDEFINED;
    CopyValue(&result, &UnhandledExceptionHandler);
    SetUnhandledExceptionHandler(replacement);
    ReleaseValue(&replacement);
}

// One row per script-visible name. Several names may share a handler: F_Fail stands behind four of
// them and F_Global behind two.
struct InternalBuiltin {
    const char* name;
    BuiltinFunctionHandler handler;
    int32_t argumentCount;  // as the compiler pushes; 0 for a variable count
};

// The order is part of the function index space: never reorder.
const InternalBuiltin kInternalBuiltins[] = {
    {"$PRINT", F_Print, 1},
    {"$FAIL", F_Fail, 1},
    {"$ERROR", F_Fail, 1},
    {"ERROR", F_Fail, 1},
    {"testFailed", F_Fail, 1},
    {"@@typeof@@", F_TypeOf, 1},
    {"@@new@@", F_Internal_New, 1},
    {"@@delete@@", F_Delete, 1},
    {"@@try_hook@@", F_TryHook, 2},
    {"@@try_unhook@@", F_TryUnhook, 0},
    {"exception_unhandled_handler", F_ExceptionUnhandledHandler, 1},
    {"@@throw@@", F_Throw, 1},
    {"@@finish_catch@@", F_FinishCatch, 0},
    {"@@finish_finally@@", F_FinishFinally, 0},
    {"@@script_ref@@", F_Internal_ScriptRef, 0},
    {"@@instanceof@@", F_Internal_InstanceOf, 2},
    {"@@This@@", F_This, 0},
    {"@@Null@@", F_Null, 0},
    {"@@NullObject@@", F_NullObject, 0},
    {"@@Other@@", F_Other, 0},
    {"@@Global@@", F_Global, 0},
    {"@@GetInstance@@", F_GetInstance, 1},
    {"@@GlobalScope@@", F_Global, 0},
    {"@@NewZSLArray@@", F_Internal_NewZSLArray, 0},
    {"@@NewArray@@", F_Internal_NewArray, 0},
    {"@@NewObject@@", F_Internal_NewObject, 0},
    {"@@NewZSLObject@@", F_Internal_NewZSLObject, 0},
    {"@@NewProperty@@", F_Internal_NewProperty, 0},
    {"@@CopyStatic@@", F_Internal_CopyStatic, 1},
    {"@@ForInIterator@@", F_ForInIterator, 0},
    {"@@ForInIteratorGetNext@@", F_ForInIteratorGetNext, 0},
    {"@@ForInIteratorDelete@@", F_ForInIteratorDelete, 0},
};

}  // namespace

// Walks the table from top to bottom, so the position of a row decides when its name is registered
// and with that its function index.
void RegisterInternalBuiltins()
{
    for (const InternalBuiltin& b : kInternalBuiltins) RegisterBuiltinFunction(b.name, b.handler, b.argumentCount, 0);
}

QvObjectBase* FindFirstTarget(int32_t target, CInstance* self, CInstance* other)
{
    return Instance_FindFirstTarget(target, self, other);
}
