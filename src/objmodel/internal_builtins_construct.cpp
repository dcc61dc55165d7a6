// The internal built-ins that make objects: `new`, struct construction
// through a constructor, `instanceof`, function references, struct, array
// and accessor literals, and the copy of a constructor's statics.
//
// Every object made here is on the collector's context stack while it is
// filled, so the stores into it pass the write barrier with it as owner.
#include <cstring>
#include <vector>

#include "core/array_ref.h"
#include "core/gc_generations.h"
#include "core/object_base.h"
#include "core/script_ref.h"
#include "core/global_object.h"
#include "objmodel/exceptions.h"
#include "objmodel/function_objects.h"
#include "objmodel/internal_builtins.h"
#include "objmodel/internal_builtins_handlers.h"
#include "objmodel/property_access.h"
#include "objmodel/standard_setup.h"
#include "objmodel/std_array.h"
#include "vm/arg_getters.h"
#include "vm/array_access.h"
#include "vm/builtin_registry.h"
#include "vm/builtins_type.h"
#include "vm/calls.h"
#include "vm/code.h"
#include "vm/interpreter.h"
#include "vm/opcodes_array.h"
#include "vm/runtime_error.h"
#include "vm/script_table.h"
#include "vm/variable_names.h"

// Method values carry the constructor mark in the flag they copy from their
// code's statics bit.
static_assert(kObjectFlagConstructor == kMethodFlagHasStatics);

namespace {

// The cast adjusts no pointer, so it relies on the instance's object part starting at the
// instance's own address.
QvObjectBase* InstanceAsObject(CInstance* p) { return reinterpret_cast<QvObjectBase*>(p); }

// Drops what v held before overwriting it. No write barrier runs here, so it suits results; a
// member of a heap object goes through StoreObject instead.
void ReplaceWithObject(RValue& v, QvObjectBase* object)
{
    ReleaseValue(&v);
    v.obj = object;
    v.flags = 0;
    v.kind = VALUE_OBJECT;
}

// A bool lives in the real field as 1.0 or 0.0, which is also where JsonFromValue reads it.
void SetConstructBool(RValue& v, bool b)
{
    ReleaseValue(&v);
    v.real = b ? 1.0 : 0.0;
    v.flags = 0;
    v.kind = VALUE_BOOL;
}

// Stores an object reference into a member of owner with the write barrier.
void StoreObject(QvObjectBase* owner, RValue* member, QvObjectBase* object, uint32_t flags)
{
    // The old value is released while its kind is still intact, since the kind tells what there is
    // to release. A null object is stored too, but it gives the collector no reference to record.
    ReleaseValue(member);
    member->obj = object;
    member->flags = flags;
    member->kind = VALUE_OBJECT;
    if (object != nullptr) GC_RecordReference(owner, object);
}

// The script a function index of 100,000 and up names, or null.
CScript* ScriptOfIndex(int32_t index)
{
    // Script indices are offset by the base: 100,003 names script 3, and an index below the base
    // gives null without a table lookup.
    return index >= kScriptFunctionBase ? Script_Data(index - kScriptFunctionBase) : nullptr;
}

// A method value for a script index with no bound instance, as "method" makes it.
void ScriptMethodValue(RValue& out, CInstance* self, CInstance* other, int32_t index)
{
    // Builds the two arguments of a "method" call by hand: undefined as the instance to bind, then
    // the index as a real.
    RValue args[2];
    args[0].i64 = 0;
    args[0].flags = 0;
    args[0].kind = VALUE_UNDEFINED;
    args[1].real = index;
    args[1].flags = 0;
    args[1].kind = VALUE_REAL;
    MethodValue(out, self, other, 2, args);
}

// The constructor value of a struct construction: the global member named
// after the script, made (as a method) when the global object lacks it.
bool ScriptConstructor(int32_t index, CInstance* self, CInstance* other, RValue* out)
{
    // True means that out was filled, not that it is a constructor: an existing global member is
    // copied whatever its kind, so the caller still has to check for a function.
    if (ScriptOfIndex(index) == nullptr || GlobalObject == nullptr) return false;
    const char* name = Script_GetName(index);
    RValue* member = GlobalObject->FindMember(name);
    if (member != nullptr && member->Kind() != VALUE_UNSET) {
        CopyValue(out, member);
        return true;
    }
    ScriptMethodValue(*out, self, other, index);
    if (out->Kind() != VALUE_OBJECT) return false;
    // Storing the new method under the script's name makes the next construction take the branch
    // above and share this function object, along with its statics.
    GlobalObject->AddValueMember(name, out, 0);
    return true;
}

}  // namespace

// ---- new and instanceof ------------------------------------------------------------

void F_Internal_New(RValue& result, CInstance*, CInstance* other, int32_t argc, RValue* args)
{
    const RValue& callee = InternalArg(argc, args, 0);
    // An argument that was passed but is unset counts as a missing name and gives a reference
    // error; a call with no arguments at all gives the type error. Past this check argc is at
    // least 1, which the argc - 1 below depends on.
    if (callee.Kind() != VALUE_OBJECT) {
        if (argc >= 1 && callee.Kind() == VALUE_UNSET)
            ThrowReferenceError("Trying to find a constructor which does not exist");
        else
            ThrowTypeError("Trying to construct something which isn't an object");
        return;
    }
    if (AsScriptRef(callee.obj) == nullptr) {
        ThrowTypeError("Trying to construct something that isn't a function");
        return;
    }
    // Being a script reference is not enough: construction goes through constructEntry, which
    // F_Internal_ScriptRef fills in for script functions.
    CFunctionObject* function = AsFunctionObject(callee.obj);
    if (function == nullptr || function->constructEntry == nullptr) {
        ThrowTypeError("Trying to construct something that does not have a constructor");
        return;
    }
    // Keeps the function on the context stack for the whole construction.
    ContextStackScope pinned(function);
    // The function itself travels in the self parameter, and the callee is cut from the arguments:
    // with argc 3 the entry sees 2 arguments, starting at args[1].
    function->constructEntry(result, reinterpret_cast<CInstance*>(function), other, argc - 1, args + 1);
}

void F_Internal_InstanceOf(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    // The right-hand side of the operator comes first: args[0] is the constructor and args[1] the
    // value under test.
    const RValue& constructor = InternalArg(argc, args, 0);
    const RValue& value = InternalArg(argc, args, 1);
    if (value.Kind() == VALUE_UNSET) return ThrowReferenceError("lhs of instanceof does not exist");
    if (constructor.Kind() == VALUE_UNSET) return ThrowReferenceError("rhs of instanceof does not exist");
    // False is set before the remaining checks, so a null constructor simply answers false and the
    // type errors below leave a valid bool behind. The two reference errors above leave result
    // untouched.
    SetConstructBool(result, false);
    if (constructor.Kind() != VALUE_OBJECT)
        return ThrowTypeError("Trying to look for instances of something which isn't an object");
    if (constructor.obj == nullptr) return;
    if (AsScriptRef(constructor.obj) == nullptr)
        return ThrowTypeError("Trying to find instances of something which isn't a function (2)");
    CFunctionObject* function = AsFunctionObject(constructor.obj);
    if (function == nullptr || function->hasInstance == nullptr)
        return ThrowTypeError("Trying to find instances of something which isn't a function (1)");
    // hasInstance answers 1 for a match and 2 for a left-hand side that is no object; other codes
    // keep the false already stored.
    switch (function->hasInstance(function, value)) {
    case 2: ThrowTypeError("Left-hand side of instanceof is not an object"); return;
    case 1:
        SetConstructBool(result, true);
        return;
    default: return;
    }
}

// ---- function references -------------------------------------------------------------

void F_Internal_ScriptRef(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (argc < 1) return;
    CScript* script = ScriptOfIndex(GetArgInt32(args, 0));
    if (script == nullptr) return;
    // A script without code still gets a function object, with length 0.
    const int32_t length = script->code != nullptr ? script->code->argumentCount : 0;
    CFunctionObject* function = NewFunctionObject(length);
    ContextStackScope owner(function);
    function->hasInstance = ScriptFunctionHasInstance;
    function->constructEntry = ScriptFunctionConstruct;
    function->script = script;
    // The function captures the running code's locals: they must outlive
    // the call, so the context no longer frees them when it returns.
    VMExecContext* context = VMCurrentContext;
    // The locals object is stored as the function's boundValue. Setting localsGiven goes with that
    // store: without it the returning context would free an object the function still refers to.
    if (context != nullptr && VM_ContextLocals(context) != nullptr) {
        RValue scope;
        scope.obj = context->locals;
        scope.flags = 0;
        scope.kind = VALUE_OBJECT;
        CopyValue(&function->boundValue, &scope);
        context->localsGiven = 1;
    }

    // Function and prototype point at each other: the prototype's "constructor" member is the
    // function, and slot 0 of the function is the prototype. Each store needs its own owner on the
    // context stack, hence the inner scope, which ends before the function is written again.
    QvObjectBase* prototype = NewPlainObject();
    {
        ContextStackScope prototypeOwner(prototype);
        prototype->className = "FunctionPrototype";
        prototype->AddObjectMember("constructor", function, 6);
    }
    StoreObject(function, GetSlotValue(function, 0), prototype, 6);
    ReplaceWithObject(result, function);
}

// ---- literals ----------------------------------------------------------------------

void F_Internal_NewZSLArray(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    // Held in an owning value until it is handed over, so the array has an owner while its
    // elements are stored.
    OwnedValue array;
    array.v.arr = NewArrayObject();
    array.v.flags = 0;
    array.v.kind = VALUE_ARRAY;
    {
        // A literal belongs to nobody until first written through a variable.
        struct RestoreOwner {
            int64_t saved = CurrentArrayOwner;
            ~RestoreOwner() { CurrentArrayOwner = saved; }
        } restore;
        CurrentArrayOwner = 0;
        // Runs from the last index down, so the first store already reaches the final length:
        // three arguments are stored at 2, 1, 0.
        for (int32_t i = argc - 1; i >= 0; --i) ArrayStoreValue(&array.v, &args[i], nullptr, i);
    }
    ReleaseValue(&result);
    result = array.v;  // the new array's one count moves to the result
    // Unsetting the kind makes array give up its claim; otherwise the count now held by result
    // would be given back at the end of the scope.
    array.v.kind = VALUE_UNSET;
}

void F_Internal_NewArray(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args)
{
    // A negative argc is treated as an empty literal.
    const int32_t count = argc > 0 ? argc : 0;
    RValue made;
    made.kind = VALUE_UNDEFINED;
    NewArrayObject(&made, self, other, count);
    ReleaseValue(&result);
    result = made;
    QvObjectBase* store = made.Kind() == VALUE_OBJECT ? ArrayElementStore(made.obj) : nullptr;
    // When the element store is missing or too small for all arguments, result keeps the array
    // just as NewArrayObject made it and no element is copied.
    if (store == nullptr || store->slotCapacity < count) return;
    // The elements belong to the store, not to the array object around it, so the store is the
    // owner for the barrier.
    ContextStackScope owner(store);
    for (int32_t i = 0; i < count; ++i) {
        CopyValue(&store->slots[i], &args[i]);
        store->slots[i].flags = kAllPropertyFlags;
    }
    // The count is raised only once all the slots below it hold values.
    store->slotCount = count;
}

void Internal_SetLiteralMemberId(QvObjectBase* object, int32_t id, const RValue* value)
{
    if (id < 0) return;
    // GetSlotValue, inline: a literal's object has no slot array.
    RValue* member = object->slots != nullptr && id < object->slotCount ? &object->slots[id] : object->GetOrAddSlot(id);
    CopyValue(member, value);
    // Set after the copy so that flags coming from the source value do not decide the attributes
    // of the new member.
    member->flags = kAllPropertyFlags;
}

void Internal_SetLiteralMember(QvObjectBase* object, const char* name, const RValue* value)
{
    Internal_SetLiteralMemberId(object, FindOrAddInstanceVariable(object, name), value);
}

void F_Internal_NewObject(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    QvObjectBase* object = NewPlainObject();
    // The object goes into result first and is filled afterwards; later changes show through
    // result because it holds a reference.
    ReplaceWithObject(result, object);
    ContextStackScope owner(object);
    // The bound i + 1 < argc keeps the value index in range: with argc 5 the pairs start at 0 and
    // 2, and args[4] is left out.
    for (int32_t i = 0; i + 1 < argc; i += 2) Internal_SetLiteralMember(object, GetArgString(args, i), &args[i + 1]);
}

void F_Internal_NewProperty(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    const RValue& setter = InternalArg(argc, args, 0);
    const RValue& getter = InternalArg(argc, args, 1);
    QvObjectBase* accessor = NewEmptyAccessorObject();
    ContextStackScope owner(accessor);
    // The arguments arrive as setter, getter, but the accessor keeps the getter in slot 0 and the
    // setter in slot 1, so the order is swapped here.
    const RValue* parts[2] = {&getter, &setter};
    for (int32_t slot = 0; slot < 2; ++slot) {
        // A half that is no object is skipped, and its slot stays as NewEmptyAccessorObject left
        // it; this is how a read-only or write-only property comes about.
        if (parts[slot]->Kind() != VALUE_OBJECT || parts[slot]->obj == nullptr) continue;
        StoreObject(accessor, &accessor->slots[slot], parts[slot]->obj, 0);
        // StoreObject marks the slot as a plain object, so the accessor kind has to be set after
        // it.
        accessor->slots[slot].kind = VALUE_ACCESSOR;
    }
    ReplaceWithObject(result, accessor);
}

// ---- struct construction -------------------------------------------------------------

void F_Internal_NewZSLObject(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args)
{
    QvObjectBase* made = NewPlainObject();
    // Result holds the new struct from the start, so the error returns below leave a plain object
    // there rather than an old value.
    ReplaceWithObject(result, made);

    const RValue& first = InternalArg(argc, args, 0);
    RValue constructor;
    constructor.i64 = 0;
    constructor.flags = 0;
    constructor.kind = VALUE_UNDEFINED;
    if (first.Kind() == VALUE_OBJECT) {
        constructor = first;  // borrowed: the argument keeps it
    } else if (first.Kind() == VALUE_UNSET) {
        ThrowReferenceError("Trying to find a constructor which does not exist");
        return;
    } else if (!ScriptConstructor(GetArgInt32(args, 0), self, other, &constructor)) {
        // A failed lookup can leave a non-object behind; resetting it to undefined leads to the
        // type error below.
        ReleaseValue(&constructor);
        constructor.kind = VALUE_UNDEFINED;
    }

    CScriptRef* function = constructor.Kind() == VALUE_OBJECT ? AsScriptRef(constructor.obj) : nullptr;
    if (function == nullptr) {
        ThrowTypeError("Trying to construct something that isn't a function");
        return;
    }
    made->prototype = function->staticObject;
    // The prototype is a direct field write that passes no barrier of its own, so the reference is
    // recorded by hand.
    if (made->prototype != nullptr) GC_RecordReference(made, made->prototype);
    {
        // The owner here is the function, not the new struct, because boundSelf is a field of the
        // function. It is rebound on each construction.
        ContextStackScope owner(function);
        RValue bound;
        bound.obj = made;
        bound.flags = 0;
        bound.kind = VALUE_OBJECT;
        CopyValue(&function->boundSelf, &bound);
    }
    if (function->script != nullptr) made->className = function->script->name;
    // The script's statics bit decides this: a function reference whose flag is clear is refused,
    // and its code does not run.
    if ((function->flags & kObjectFlagConstructor) == 0) {
        RaiseRuntimeError("target function for 'new' must be a constructor");
        return;
    }
    const int32_t rest = argc > 1 ? argc - 1 : 0;
    // CallMethod takes an array of pointers rather than of values: with argc 3, rest is 2 and the
    // pointers name args[1] and args[2].
    std::vector<RValue*> pointers(static_cast<size_t>(rest));
    for (int32_t i = 0; i < rest; ++i) pointers[static_cast<size_t>(i)] = &args[i + 1];
    OwnedUndefined scratch;
    RValue callee = constructor;
    // The new struct runs as self and the constructing instance as other. What the constructor
    // returns lands in scratch and is dropped, so result stays the struct.
    CallMethod(reinterpret_cast<CInstance*>(made), self, scratch.v, rest, callee,
               pointers.empty() ? nullptr : pointers.data());
}

// ---- statics -----------------------------------------------------------------------

void F_Internal_CopyStatic(RValue&, CInstance* self, CInstance*, int32_t argc, RValue* args)
{
    if (argc < 1 || self == nullptr) return;
    const int32_t index = GetArgInt32(args, 0);
    // Both forms are accepted, a function index with the base added or a bare script index:
    // 100,007 and 7 reach the same script.
    CScript* script = Script_Data(index >= kScriptFunctionBase ? index - kScriptFunctionBase : index);
    if (script == nullptr || script->code == nullptr) return;
    QvObjectBase* statics = script->code->GetStatics();
    // The statics go into the prototype of the struct under construction, not into the struct
    // itself.
    QvObjectBase* target = InstanceAsObject(self)->prototype;
    if (statics == nullptr || target == nullptr || target == statics) return;
    const RValue* marker = target->FindOwnSlot(kStaticsInitialisedId);
    // A target that already carries the initialised marker has statics of its own, and copying
    // would overwrite them.
    if (marker != nullptr && marker->Kind() != VALUE_UNSET) return;
    if (statics->members == nullptr) return;

    // Gather first: adding to the target never changes the statics' map, but
    // a member block address is all the walk hands out.
    std::vector<std::pair<int32_t, RValue*>> members;
    int32_t cursor = -1;
    int32_t id = 0;
    RValue* value = nullptr;
    // The marker is left out of the copy, so the target does not pass for initialised because of
    // this call.
    while (statics->members->Iterate(&cursor, &id, &value))
        if (id != kStaticsInitialisedId) members.emplace_back(id, value);
    ContextStackScope owner(target);
    for (const auto& [memberId, source] : members) {
        RValue* destination = target->GetOrAddSlot(memberId);
        CopyValue(destination, source);
        // Attributes are carried over one by one, unlike literal members, which get every
        // attribute.
        destination->flags = source->flags;
    }
}
