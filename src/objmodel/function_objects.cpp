/*
 * Runs calls on function objects and builds what those calls need: padded or bound argument
 * arrays, Arguments objects and the objects made by construction. CallFunctionObject settles self
 * and the bound arguments, then CallUnbound takes either the script path, where RunScript ends in
 * VMExec, or CallNative. Accessor getters and setters go through CallAccessorFunction instead,
 * with no binding or padding. Temporary argument arrays hold raw copies of the caller's values, so
 * guard structs copy them back before the memory is freed. Whether a script exception is in flight
 * is read from ScriptExceptionUnwinding once the call is over.
 */
#include "objmodel/function_objects.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/gc_generations.h"
#include "core/instance_cast.h"
#include "core/memory_manager.h"
#include "objmodel/exceptions.h"
#include "objmodel/primitive_conversions.h"
#include "objmodel/property_access.h"
#include "vm/arg_getters.h"
#include "vm/builtin_variables.h"
#include "vm/code.h"
#include "vm/interpreter.h"
#include "vm/script_debug_hooks.h"
#include "vm/script_table.h"

QvObjectBase* g_FunctionPrototype = nullptr;

namespace {

// Bounds the argument padding and the Arguments element store: a "length" or
// an element index from script code never sizes an allocation past this.
constexpr int32_t kMaxArgumentSlots = 65535;

// Overwrites without releasing, so it is only for fresh storage or a value already released; a
// reference still held in v would be lost.
void FunctionSetUndefined(RValue* v)
{
    v->i64 = 0;
    v->flags = 0;
    v->kind = VALUE_UNDEFINED;
}

// Has to be read after the call it reports on, since it looks at the global flag as it stands now.
int UnwindCode() { return ScriptExceptionUnwinding ? kConvertException : kConvertOk; }

// A "length" value as a slot count: 0 for anything that is not a positive
// number, capped at kMaxArgumentSlots.
int32_t LengthCount(const RValue& v)
{
    double d = 0;
    switch (v.Kind()) {
    case VALUE_REAL:
    case VALUE_BOOL: d = v.real; break;
    case VALUE_INT32: d = v.i32; break;
    case VALUE_INT64: d = static_cast<double>(v.i64); break;
    default: return 0;
    }
    // Written as a negated test so that NaN, which fails every comparison, also gives 0.
    if (!(d > 0)) return 0;
    // The cap is tested before the cast because converting an out-of-range double to int32_t is
    // undefined. 2.7 gives 2, 0.5 gives 0 and 1e9 gives 65535.
    return d >= kMaxArgumentSlots ? kMaxArgumentSlots : static_cast<int32_t>(d);
}

// A missing "length" counts as 0, and so does one that holds a string, an object or an accessor,
// because LengthCount takes only numeric kinds. The caller then adds no padding.
int32_t OwnLength(QvObjectBase* f)
{
    const int32_t id = LookupMemberId("length");
    const RValue* member = id >= 0 ? FindSlotValue(f, id) : nullptr;
    return member != nullptr ? LengthCount(*member) : 0;
}

// Slot 1 of an Arguments object holds the store whose slots are the elements;
// CreateArgumentsObject puts it there. Null when the slot holds no object, so callers must test
// it.
QvObjectBase* ElementStore(QvObjectBase* arguments)
{
    const RValue* v = FindSlotValue(arguments, 1);
    return v != nullptr && v->Kind() == VALUE_OBJECT ? v->obj : nullptr;
}

// Runs a script function's code: a Locals object linked to the bound scope,
// an Arguments object when the code wants one, the profiler entry, and the
// Locals object freed at once unless the code lets it outlive the call.
void RunScript(CScriptRef* f, QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue* args)
{
    CCode* code = f->script->code;
    if (code == nullptr || !code->codeBuffer) return;
    QvObjectBase* locals = NewLocalsObject(std::max(VMLargestLocalCount, code->locals));
    if (f->boundValue.Kind() == VALUE_OBJECT && f->boundValue.obj != nullptr) {
        // The bound scope becomes the prototype of the Locals object, which is how the code
        // reaches the captured variables of its creator. The link is written directly, so the
        // collector has to be told of it separately.
        locals->prototype = f->boundValue.obj;
        GC_RecordReference(locals, locals->prototype);
    }
    QvObjectBase* argumentsObject = nullptr;
    if (code->flags & kCodeFlagArgumentsObject) {
        RValue made;
        FunctionSetUndefined(&made);
        CreateArgumentsObject(&made, f, argc, args, false);
        argumentsObject = made.obj;
    }
    // The destructor does the cleanup on every way out of the function, a C++ exception included.
    // The profiler entry is closed before the locals are freed.
    struct Finish {
        QvObjectBase* locals;
        bool freeLocals;
        bool profiled;
        ~Finish()
        {
            if (profiled) Script_ProfileEnd();
            if (freeLocals) VM_FreeLocalsObject(locals);
        }
    } finish{locals, (code->flags & (kCodeFlagArgumentsObject | kCodeFlagLocalsSurvive)) == 0, ProfilerOn};
    if (finish.profiled) Script_ProfileBegin(kProfileKindCode, code->index);
    VMExec(code, AsInstance(self), AsInstance(other), result, locals, argc, args, 0, argumentsObject);
}

// The native forms; each runs with self on the collector's context stack.
bool CallNative(CScriptRef* f, QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue* args)
{
    // Callers may pass a null result, but the native forms take a place to write to. The scratch
    // value stands in for it and is released at the end; when result is given, scratch stays
    // undefined.
    RValue scratch;
    FunctionSetUndefined(&scratch);
    RValue& out = result != nullptr ? *result : scratch;
    ContextStackScope owner(self);
    if (f->nativeFunction != nullptr) {
        RunningArgumentsScope given(args, argc);
        f->nativeFunction(out, AsInstance(self), AsInstance(other), argc, args);
    } else if (CFunctionObject* fo = AsFunctionObject(f); fo != nullptr && fo->pointerEntry != nullptr) {
        // This form takes an array of pointers. They point into args itself, so whatever the entry
        // writes through them lands in the caller's array.
        std::vector<RValue*> pointers(static_cast<size_t>(std::max(argc, 0)));
        for (int32_t i = 0; i < argc; ++i) pointers[static_cast<size_t>(i)] = &args[i];
        fo->pointerEntry(self, other, &out, argc, pointers.data());
    } else {
        // Tells the caller that neither native form exists and nothing ran, which lets
        // CallAccessorFunction go on to the builtin routine.
        return false;
    }
    ReleaseValue(&scratch);
    return true;
}

// A getter or setter function: no bound self, no padding; the
// "[[Call_Cpp_Builtin]]" routine gets (self, 0, value).
void CallAccessorFunction(QvObjectBase* function, QvObjectBase* self, RValue* result, int32_t argc, RValue* args)
{
    CScriptRef* f = AsScriptRef(function);
    if (f == nullptr) return;
    if (f->script != nullptr) {
        RunScript(f, self, self, result, argc, args);
        return;
    }
    if (CallNative(f, self, self, result, argc, args)) return;
    const CFunctionObject* fo = AsFunctionObject(f);
    if (fo == nullptr || fo->builtinRoutine == nullptr) return;
    ContextStackScope owner(self);
    auto call = reinterpret_cast<BuiltinVarGetter>(fo->builtinRoutine);  // getter and setter share the shape
    // One pointer serves both directions: a getter arrives with argc 0 and the routine gets result
    // to fill, a setter arrives with argc 1 and it gets the new value in args[0].
    call(AsInstance(self), 0, argc > 0 ? &args[0] : result);
}

// Slot 0 of an accessor is the getter and slot 1 the setter. Null means either that the value is
// no accessor or that the slot is absent.
const RValue* AccessorSlot(const RValue& accessor, int32_t slot)
{
    if (!IsAccessorValue(accessor)) return nullptr;
    return FindSlotValue(accessor.obj, slot);
}

// Tests only that there is an object to look at. Whether it is a function is decided later by
// AsScriptRef, and CallAccessorFunction quietly does nothing when it is not.
bool IsCallableSlot(const RValue& v)
{
    const uint32_t k = v.Kind();
    return (k == VALUE_OBJECT || k == VALUE_ACCESSOR) && v.obj != nullptr;
}

}  // namespace

// ---- function objects --------------------------------------------------------------

CFunctionObject::CFunctionObject() : CScriptRef(0, VALUE_UNSET) {}

// The kind tag is checked before the dynamic_cast, so objects of other kinds are turned away
// without a type lookup. Null gives null, so callers can pass an unchecked pointer.
CScriptRef* AsScriptRef(QvObjectBase* o)
{
    if (o == nullptr || o->kindTag != OBJECT_KIND_SCRIPTREF) return nullptr;
    return dynamic_cast<CScriptRef*>(o);
}

CFunctionObject* AsFunctionObject(QvObjectBase* o)
{
    if (o == nullptr || o->kindTag != OBJECT_KIND_SCRIPTREF) return nullptr;
    return dynamic_cast<CFunctionObject*>(o);
}

CFunctionObject* NewFunctionObject(int32_t argumentCount)
{
    auto* f = new CFunctionObject();
    f->flags |= kObjectFlagExtensible;
    f->className = "Function";
    f->getHook = StandardGetOwnProperty;
    f->deleteHook = StandardDeleteProperty;
    f->defineHook = StandardDefineOwnProperty;
    f->hasInstance = ScriptFunctionHasInstance;
    // Null while the standard objects are still being set up; a function made that early gets no
    // prototype here, and there is then no reference to record.
    f->prototype = g_FunctionPrototype;
    if (g_FunctionPrototype != nullptr) GC_RecordReference(f, g_FunctionPrototype);
    f->AddRealMember("length", argumentCount, 0);
    return f;
}

// ---- calls -------------------------------------------------------------------------

namespace {

// The element store of a bound function's "[[BoundArgs]]" array (slot 1 of
// the array, its slots the values), or null.
QvObjectBase* BoundArgumentValues(CScriptRef* f)
{
    // Each step of the chain from member to array to store is checked, and an empty store also
    // gives null. A non-null return therefore has at least one value, and a function without bound
    // values takes the plain path.
    RValue* member = f->FindMember("[[BoundArgs]]");
    if (member == nullptr || member->Kind() != VALUE_OBJECT || member->obj == nullptr) return nullptr;
    QvObjectBase* array = member->obj;
    RValue* store = array->slots != nullptr && array->slotCount > 1 ? &array->slots[1] : array->FindOwnSlot(1);
    if (store == nullptr || store->Kind() != VALUE_OBJECT || store->obj == nullptr) return nullptr;
    return store->obj->slotCount > 0 ? store->obj : nullptr;
}

int CallUnbound(CScriptRef* f, QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue* args);

// A bound function runs with its bound arguments in front of the call's own;
// the call's values go back to the caller's array afterwards.
int CallWithBoundArguments(CScriptRef* f, QvObjectBase* bound, QvObjectBase* self, QvObjectBase* other,
                           RValue* result, int32_t argc, RValue* args)
{
    const int32_t count = bound->slotCount;
    // With 2 bound values and 3 call arguments, total is 5: entries 0 and 1 are owned copies of
    // the bound values, entries 2 to 4 the caller's values. CallUnbound compares this total, not
    // argc, with the function's "length".
    const int32_t total = count + argc;
    auto* all = static_cast<RValue*>(KV_ALLOC(sizeof(RValue) * static_cast<size_t>(total), false));
    for (int32_t i = 0; i < count; ++i) {
        FunctionSetUndefined(&all[i]);
        // A hole in the bound array stays undefined instead of passing an unset value to the
        // function.
        if (bound->slots[i].Kind() != VALUE_UNSET) CopyValue(&all[i], &bound->slots[i]);
    }
    // A raw copy takes no references: the caller's values are on loan to this array, and only the
    // bound copies in front are its own.
    if (argc > 0) std::memcpy(static_cast<void*>(all + count), args, sizeof(RValue) * static_cast<size_t>(argc));
    struct Restore {
        RValue* all;
        RValue* args;
        int32_t count;
        int32_t argc;
        ~Restore()
        {
            // The callee may have replaced an argument and released the old value, so the caller's
            // array would be stale without this copy. The values now belong to the caller again,
            // which is why only the first count entries are released.
            if (argc > 0) std::memcpy(static_cast<void*>(args), all + count, sizeof(RValue) * static_cast<size_t>(argc));
            for (int32_t i = 0; i < count; ++i) ReleaseValue(&all[i]);
            KV_FREE(all);
        }
    } restore{all, args, count, argc};
    return CallUnbound(f, self, other, result, total, all);
}

}  // namespace

// A function object that holds a bound self runs with it in place of the caller's self; other
// passes through unchanged. When function is no function object nothing runs, result stays as it
// was and the return value only reports a pending exception.
int CallFunctionObject(QvObjectBase* self, QvObjectBase* other, RValue* result, QvObjectBase* function, int32_t argc,
                       RValue* args)
{
    CScriptRef* f = AsScriptRef(function);
    if (f == nullptr) return UnwindCode();
    // The size arithmetic and copies further down rely on argc being non-negative and on args
    // being readable whenever argc is above 0.
    if (argc < 0 || args == nullptr) argc = 0;
    if (f->boundSelf.Kind() == VALUE_OBJECT && f->boundSelf.obj != nullptr) {
        self = f->boundSelf.obj;
        if (QvObjectBase* bound = BoundArgumentValues(f)) {
            return CallWithBoundArguments(f, bound, self, other, result, argc, args);
        }
    }
    return CallUnbound(f, self, other, result, argc, args);
}

namespace {

int CallUnbound(CScriptRef* f, QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue* args)
{

    if (f->script != nullptr) {
        const int32_t length = OwnLength(f);
        // Surplus arguments are passed on as they are. With "length" 3 and one argument, the
        // padded array below becomes args[0], undefined, undefined.
        if (argc >= length) {
            RunScript(f, self, other, result, argc, args);
            return UnwindCode();
        }
        // Missing arguments are undefined; the caller's array gets its own
        // values back, the padding is released.
        auto* padded = static_cast<RValue*>(KV_ALLOC(sizeof(RValue) * static_cast<size_t>(length), false));
        if (argc > 0) std::memcpy(static_cast<void*>(padded), args, sizeof(RValue) * static_cast<size_t>(argc));
        for (int32_t i = argc; i < length; ++i) FunctionSetUndefined(&padded[i]);
        struct Unpad {
            RValue* padded;
            RValue* args;
            int32_t argc;
            int32_t length;
            ~Unpad()
            {
                // Same loan as in CallWithBoundArguments: entries below argc go back to the caller
                // unreleased, entries from argc up belong to the padding. The copy must come
                // before the free.
                if (argc > 0) std::memcpy(static_cast<void*>(args), padded, sizeof(RValue) * static_cast<size_t>(argc));
                for (int32_t i = argc; i < length; ++i) ReleaseValue(&padded[i]);
                KV_FREE(padded);
            }
        } unpad{padded, args, argc, length};
        RunScript(f, self, other, result, length, padded);
        return UnwindCode();
    }
    CallNative(f, self, other, result, argc, args);
    return UnwindCode();
}

}  // namespace

// The 1 lies outside the codes of a real call, so a caller can tell "not a function" from "ran"
// and choose its own error.
int CallIfFunction(QvObjectBase* self, RValue* result, const RValue& value, int32_t argc, RValue* args)
{
    if (value.Kind() != VALUE_OBJECT || AsScriptRef(value.obj) == nullptr) return 1;
    return CallFunctionObject(self, self, result, value.obj, argc, args);
}

void CallAccessorGetter(RValue* result, QvObjectBase* self, const RValue& accessor)
{
    const RValue* getter = AccessorSlot(accessor, 0);
    // Separates the two reasons for a null getter: a value that is no accessor leaves result
    // untouched, while an accessor without a getter reads as undefined.
    if (!IsAccessorValue(accessor)) return;
    if (getter == nullptr || getter->Kind() == VALUE_UNSET || getter->Kind() == VALUE_UNDEFINED) {
        ReleaseValue(result);
        FunctionSetUndefined(result);
        return;
    }
    if (!IsCallableSlot(*getter)) return;
    CallAccessorFunction(getter->obj, self, result, 0, nullptr);
}

void CallAccessorSetter(QvObjectBase* self, const RValue& value, const RValue& accessor)
{
    const RValue* setter = AccessorSlot(accessor, 1);
    // An assignment to a property without a usable setter is dropped silently, with no exception
    // raised.
    if (setter == nullptr || !IsCallableSlot(*setter)) return;
    // The argument is the setter's own copy: a script may assign to it.
    RValue argument;
    FunctionSetUndefined(&argument);
    CopyValue(&argument, &value);
    // A setter's return value has no receiver, so it is collected here and released together with
    // the argument copy.
    RValue scratch;
    FunctionSetUndefined(&scratch);
    struct Release {
        RValue* a;
        RValue* b;
        ~Release()
        {
            ReleaseValue(a);
            ReleaseValue(b);
        }
    } release{&argument, &scratch};
    CallAccessorFunction(setter->obj, self, &scratch, 1, &argument);
}

// ---- Arguments objects -------------------------------------------------------------

void CreateArgumentsObject(RValue* out, QvObjectBase* function, int32_t argc, RValue* args, bool omitCallee)
{
    if (argc < 0 || args == nullptr) argc = 0;
    QvObjectBase* o = NewPlainObject(2);
    ContextStackScope owner(o);
    o->className = "Arguments";
    o->getHook = ArgumentsGetOwnProperty;
    o->flags |= kObjectFlagExtensible;
    o->AddRealMember("length", argc, 6);

    RValue length;
    GetPropertyThroughPrototypes(function, &length, "length");
    // Room is made for every declared parameter as well as every argument. With argc 1 and a
    // function "length" of 3 the store has 3 slots, the last two undefined, while the object's own
    // "length" says 1.
    const int32_t size = std::max(LengthCount(length), argc);
    QvObjectBase* store = QvObjectBase::Alloc(size, VALUE_UNDEFINED, OBJECT_KIND_STRUCT, true);
    RValue storeValue{};
    storeValue.obj = store;
    storeValue.kind = VALUE_OBJECT;
    CopyValue(GetSlotValue(o, 1), &storeValue);
    {
        ContextStackScope storeOwner(store);
        for (int32_t i = argc - 1; i >= 0; --i) {
            CopyValue(&store->slots[i], &args[i]);
            // Set after the copy, so the element ends up with these flags whatever flags the
            // argument value carried.
            store->slots[i].flags = kAllPropertyFlags;
        }
    }
    if (!omitCallee) {
        RValue callee{};
        callee.obj = function;
        callee.flags = 6;
        callee.kind = VALUE_OBJECT;
        DefineProperty(o, "callee", &callee, false);
    }
    ReleaseValue(out);
    out->obj = o;
    out->flags = 0;
    out->kind = VALUE_OBJECT;
}

// Names that are not indices, and indices past the store, fall through to the ordinary lookup,
// which is also where "length" and "callee" are found.
void ArgumentsGetOwnProperty(QvObjectBase* o, RValue* out, const char* name)
{
    int64_t index = 0;
    if (Property_ParseIndex(name, &index)) {
        QvObjectBase* store = ElementStore(o);
        if (store != nullptr && index < store->slotCount) {
            if (const RValue* element = FindSlotValue(store, static_cast<int32_t>(index))) {
                *out = *element;
                return;
            }
        }
    }
    StandardGetOwnProperty(o, out, name);
}

void ArgumentsPutElement(QvObjectBase* o, RValue* desc, const char* name)
{
    int64_t index = 0;
    QvObjectBase* store = ElementStore(o);
    // The largest element index is 65534. Anything above it becomes an ordinary property by way of
    // DefineProperty, so a huge index cannot grow the store.
    if (store != nullptr && Property_ParseIndex(name, &index) && index < kMaxArgumentSlots) {
        const auto i = static_cast<int32_t>(index);
        if (i >= store->slotCount) {
            // A write past the end makes the element (the store has a slot array).
            store->slots = static_cast<RValue*>(KV_REALLOC(store->slots, sizeof(RValue) * static_cast<size_t>(i + 1)));
            // New slots must be valid values before CopyValue writes to one of them. Writing index
            // 5 to a store of 2 makes 6 slots: 2 to 4 stay undefined and 5 receives the value.
            for (int32_t k = store->slotCount; k <= i; ++k) FunctionSetUndefined(&store->slots[k]);
            store->slotCount = i + 1;
            store->slotCapacity = i + 1;
        }
        ContextStackScope owner(store);
        CopyValue(&store->slots[i], desc);
        store->slots[i].flags = desc->flags;
        return;
    }
    DefineProperty(o, name, desc, false);
}

// ---- construction and instanceof ------------------------------------------------------

void ScriptFunctionConstruct(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args)
{
    auto* function = reinterpret_cast<QvObjectBase*>(self);
    QvObjectBase* made = NewPlainObject();
    // The new object is placed in result before any script runs, so result is already valid if the
    // function throws.
    ReleaseValue(&result);
    result.obj = made;
    result.flags = 0;
    result.kind = VALUE_OBJECT;
    CScriptRef* f = AsScriptRef(function);
    if (f == nullptr) return;
    const RValue* proto = FindSlotValue(f, 0);
    // Slot 0 of the function holds its construct prototype; when that is not an object, the new
    // object has no prototype at all.
    made->prototype = proto != nullptr && proto->Kind() == VALUE_OBJECT ? proto->obj : nullptr;
    if (made->prototype != nullptr) GC_RecordReference(made, made->prototype);
    if (f->script == nullptr) return;
    RValue scratch;
    FunctionSetUndefined(&scratch);
    CallFunctionObject(made, reinterpret_cast<QvObjectBase*>(other), &scratch, f, argc, args);
    ReleaseValue(&scratch);
}

int ScriptFunctionHasInstance(QvObjectBase* function, const RValue& value)
{
    // Comes before the prototype check, so testing a primitive gives false even when the function
    // has no usable prototype and would otherwise give 2.
    if (value.Kind() != VALUE_OBJECT || value.obj == nullptr) return 0;
    const RValue* proto = FindSlotValue(function, 0);
    if (proto == nullptr || proto->Kind() != VALUE_OBJECT || proto->obj == nullptr) return 2;
    // The walk starts at the value's prototype, not at the value, so a function's own prototype
    // object is not an instance of that function.
    for (QvObjectBase* p = value.obj->prototype; p != nullptr; p = p->prototype)
        if (p == proto->obj) return 1;
    return 0;
}

void EmptyNative(RValue&, CInstance*, CInstance*, int32_t, RValue*) {}

void ThrowTypeErrorNative(RValue&, CInstance*, CInstance*, int32_t, RValue*) { ThrowTypeError("NoMessage"); }
