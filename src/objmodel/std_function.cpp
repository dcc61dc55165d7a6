// Set-up step 1: the Function prototype and the Function constructor.
#include "objmodel/std_function.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/gc_generations.h"
#include "core/global_object.h"
#include "objmodel/exceptions.h"
#include "objmodel/function_objects.h"
#include "objmodel/object_conversions.h"
#include "objmodel/primitive_conversions.h"
#include "objmodel/property_access.h"
#include "objmodel/standard_setup.h"
#include "objmodel/std_array.h"
#include "vm/code.h"
#include "vm/script_table.h"

namespace {

// "apply" never reads more argument values than this from an array-like
// object: its "length" comes from script code.
constexpr int32_t kMaxApplyArguments = 65535;

// Leaves the result as the caller set it; installed as the call entry of the Function constructor.
void NothingNative(QvObjectBase*, QvObjectBase*, RValue*, int32_t, RValue**) {}

// Serves as both getter and setter of "caller" and "arguments" on a bound function, so reading or
// writing either one raises the TypeError.
void ThrowTypeErrorAccessor(QvObjectBase*, QvObjectBase*, RValue*, int32_t, RValue**) { ThrowTypeError("NoMessage"); }

// Owned argument values, released at the end of the call.
struct ArgumentList {
    // Each entry is a copy made by Add and is released exactly once by the destructor, on early
    // returns too. Pass the list by reference, as CallWith does: a copied list would release the
    // same values twice.
    std::vector<RValue> values;
    ~ArgumentList()
    {
        for (RValue& v : values) ReleaseValue(&v);
    }
    void Add(const RValue& v)
    {
        RValue copy{{0.0}, 0, VALUE_UNDEFINED};
        // An unset value is added as undefined, so it still takes up its position: applying
        // {length: 3} with only "1" present passes undefined, the value, undefined.
        if (v.Kind() != VALUE_UNSET) CopyValue(&copy, &v);
        // The flags describe the member the value came from and have no meaning for an argument.
        copy.flags = 0;
        values.push_back(copy);
    }
};

void CallWith(QvObjectBase* function, QvObjectBase* thisObject, QvObjectBase* other, RValue* result, ArgumentList& list)
{
    // The order of the objects differs from this function's own: the this-object comes first and
    // the function fourth. An empty list is passed as a null pointer with a count of 0.
    CallFunctionObject(thisObject, other, result, function, static_cast<int32_t>(list.values.size()),
                       list.values.empty() ? nullptr : list.values.data());
}

// The bound arguments of a bound function (its "[[BoundArgs]]" store).
QvObjectBase* BoundArgumentStore(QvObjectBase* f)
{
    RValue v;
    StandardGetOwnProperty(f, &v, "[[BoundArgs]]");
    return ArrayElementStore(StdObjectOf(v));
}

// The "length" of a function as a number. A missing property is converted as undefined, and a
// failed conversion gives 0.
double FunctionLength(QvObjectBase* f)
{
    RValue length{{0.0}, 0, VALUE_UNDEFINED};
    GetPropertyValue(f, &length, "length");
    RValue n{{0.0}, 0, VALUE_UNDEFINED};
    const int code = JS_ToInt32(&n, length.Kind() == VALUE_UNSET ? RValue{{0.0}, 0, VALUE_UNDEFINED} : length);
    ReleaseValue(&length);
    return code == kConvertOk ? n.real : 0;
}

}  // namespace

// Undefined, null and a primitive that cannot be wrapped all leave the switch and end at the last
// return. So f.call(null) runs with the global object as this, and f.call(5) with a wrapper made
// for 5.
QvObjectBase* FunctionThisObject(const RValue& thisArg)
{
    switch (thisArg.Kind()) {
    case VALUE_OBJECT:
        if (thisArg.obj != nullptr) return thisArg.obj;
        break;
    case VALUE_REAL:
    case VALUE_STRING:
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_BOOL: {
        RValue wrapper{{0.0}, 0, VALUE_UNDEFINED};
        if (F_JS_ToObject(&wrapper, thisArg) == 0 && wrapper.Kind() == VALUE_OBJECT) return wrapper.obj;
        break;
    }
    default: break;
    }
    return GlobalObject;
}

void FunctionToString(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t, RValue**)
{
    if (!StdHasClassName(self, "Function")) {
        ThrowTypeError("NoMessage");
        return;
    }
    char text[1024];
    CScriptRef* f = AsScriptRef(self);
    // A script function is shown by the name of its code, a native one by the address of its
    // entry. A script function without a name gives "function () {}".
    if (f != nullptr && f->script != nullptr) {
        const char* name = f->script->code != nullptr && f->script->code->name != nullptr ? f->script->code->name : "";
        std::snprintf(text, sizeof text, "function %s() {}", name);
    } else {
        const void* native = nullptr;
        // nativeFunction takes precedence over pointerEntry; when neither is set, a null pointer
        // is printed.
        if (f != nullptr && f->nativeFunction != nullptr) native = reinterpret_cast<const void*>(f->nativeFunction);
        else if (CFunctionObject* fo = AsFunctionObject(self); fo != nullptr)
            native = reinterpret_cast<const void*>(fo->pointerEntry);
        std::snprintf(text, sizeof text, "function %p() {}", native);
    }
    StdSetString(result, text);
}

void FunctionApply(QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue** args)
{
    if (!IsFunctionObject(self)) {
        ThrowTypeError("Using Function.prototype.apply on a non-callable object");
        return;
    }
    QvObjectBase* thisObject = FunctionThisObject(StdArg(argc, args, 0));
    const RValue& list = StdArg(argc, args, 1);
    ArgumentList arguments;
    switch (list.Kind()) {
    // A missing, undefined or null list is no error: the function is called without arguments.
    case VALUE_UNDEFINED:
    case VALUE_NULL: break;
    case VALUE_OBJECT: {
        if (list.obj == nullptr) break;
        RValue length{{0.0}, 0, VALUE_UNDEFINED};
        // The length is read once, before the elements, so a getter that changes it during the
        // loop does not alter the count.
        GetPropertyValue(list.obj, &length, "length");
        RValue n{{0.0}, 0, VALUE_UNDEFINED};
        const int code = JS_ToNumber(&n, length.Kind() == VALUE_UNSET ? RValue{{0.0}, 0, VALUE_UNDEFINED} : length, false);
        ReleaseValue(&length);
        if (code == kConvertException) return;
        // Negative numbers, NaN and failed conversions give 0, since NaN > 0 is false. A length of
        // 2.7 reads two elements after the cast, and 100000 is cut to 65535, which also keeps the
        // cast to int32_t in range.
        const double count = code == kConvertOk && n.real > 0 ? std::min<double>(n.real, kMaxApplyArguments) : 0;
        for (int32_t i = 0; i < static_cast<int32_t>(count); ++i) {
            // The largest index is 65534, so five digits and the terminator fit easily.
            char name[16];
            std::snprintf(name, sizeof name, "%d", i);
            RValue v{{0.0}, 0, VALUE_UNDEFINED};
            GetPropertyValue(list.obj, &v, name);
            // Add makes its own copy, so v can be released straight away.
            arguments.Add(v);
            if (v.Kind() != VALUE_UNSET) ReleaseValue(&v);
            // Reading an element can raise an exception. Returning here keeps later elements from
            // being read and the function from being called, and the destructor releases what was
            // gathered.
            if (ScriptExceptionUnwinding) return;
        }
        break;
    }
    default: ThrowTypeError("Second argument to Function.prototype.apply is not an object"); return;
    }
    CallWith(self, thisObject, other, result, arguments);
}

void FunctionCall(QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue** args)
{
    if (!IsFunctionObject(self)) {
        ThrowTypeError("Using Function.prototype.call on a non-callable object");
        return;
    }
    QvObjectBase* thisObject = FunctionThisObject(StdArg(argc, args, 0));
    ArgumentList arguments;
    // Argument 0 is the this value, so f.call(o, 1, 2) passes on 1 and 2.
    for (int32_t i = 1; i < argc; ++i) arguments.Add(StdArg(argc, args, i));
    CallWith(self, thisObject, other, result, arguments);
}

void FunctionBind(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    if (!IsFunctionObject(self)) {
        ThrowTypeError("Using Function.prototype.bind on a non-callable object");
        return;
    }
    CScriptRef* target = AsScriptRef(self);
    CFunctionObject* bound = NewFunctionObject(0);
    ContextStackScope owner(bound);
    StdSetObject(result, bound);

    // Every member of the target, values and attributes.
    if (self->members != nullptr) {
        int32_t cursor = -1;
        int32_t id = 0;
        RValue* member = nullptr;
        while (self->members->Iterate(&cursor, &id, &member)) {
            if (member == nullptr) continue;
            // Members are copied by id. From a target that is bound already this also brings over
            // its "length", "caller", "arguments" and "[[BoundArgs]]", all of which are replaced
            // further down.
            RValue* copy = bound->GetOrAddSlot(id);
            CopyValue(copy, member);
            copy->flags = member->flags;
        }
    }
    // Must follow the copying above, or the target's own "caller" and "arguments" would overwrite
    // these accessors.
    bound->AddObjectMember("caller", CreateNativeAccessorObject(ThrowTypeErrorAccessor, ThrowTypeErrorAccessor), 0);
    bound->AddObjectMember("arguments", CreateNativeAccessorObject(ThrowTypeErrorAccessor, ThrowTypeErrorAccessor), 0);

    // The this value does not count as a bound argument, and bind() without arguments gives 0
    // instead of -1.
    const int32_t given = std::max(argc - 1, 0);
    RValue* length = bound->GetOrAddMember("length");
    const double remaining = FunctionLength(self) - given;
    // The attributes copied from the target are kept while the value is replaced.
    const uint32_t lengthFlags = length->Kind() == VALUE_UNSET ? 0 : length->flags;
    ReleaseValue(length);
    // A target of length 3 with two arguments bound gets length 1; with five bound it gets 0,
    // never a negative length.
    length->real = remaining > 0 ? remaining : 0;
    length->kind = VALUE_REAL;
    length->flags = lengthFlags;

    // Runs the target: its entries, and its own bound self and arguments
    // before the new ones when it is bound already.
    if (target != nullptr) {
        bound->script = target->script;
        bound->code = target->code;
        bound->nativeFunction = target->nativeFunction;
        bound->name = target->name;
        CopyValue(&bound->boundValue, &target->boundValue);
    }
    if (CFunctionObject* fo = AsFunctionObject(self); fo != nullptr) {
        bound->pointerEntry = fo->pointerEntry;
        // When the target has no hasInstance, the one bound already has stays in place.
        if (fo->hasInstance != nullptr) bound->hasInstance = fo->hasInstance;
    }
    // The first binding wins: f.bind(a).bind(b) still runs with a as this, and b is ignored.
    const bool targetBound = target != nullptr && target->boundSelf.Kind() == VALUE_OBJECT && target->boundSelf.obj;
    RValue thisValue{{0.0}, 0, VALUE_OBJECT};
    thisValue.obj = targetBound ? target->boundSelf.obj : FunctionThisObject(StdArg(argc, args, 0));
    if (thisValue.obj != nullptr) {
        CopyValue(&bound->boundSelf, &thisValue);
        GC_RecordReference(bound, thisValue.obj);
    }

    QvObjectBase* earlier = targetBound ? BoundArgumentStore(self) : nullptr;
    const int32_t earlierCount = earlier != nullptr ? earlier->slotCount : 0;
    RValue boundArgs{{0.0}, 0, VALUE_UNDEFINED};
    // The array has room for both groups from the start: two earlier arguments and three new ones
    // give five elements, with the new ones at 2 to 4.
    NewArrayObject(&boundArgs, nullptr, nullptr, earlierCount + given);
    QvObjectBase* store = ArrayElementStore(boundArgs.obj);
    for (int32_t i = 0; i < earlierCount; ++i) {
        const RValue& v = earlier->slots[i];
        ArraySetElement(store, i, v.Kind() == VALUE_UNSET ? RValue{{0.0}, 0, VALUE_UNDEFINED} : v);
    }
    // The + 1 skips the this value at argument 0.
    for (int32_t i = 0; i < given; ++i) ArraySetElement(store, earlierCount + i, StdArg(argc, args, i + 1));
    // Overwrites the store that the member copy brought over from a bound target, so the target
    // keeps its own list unchanged.
    bound->AddObjectMember("[[BoundArgs]]", boundArgs.obj, 0);
}

// ---- set-up -------------------------------------------------------------------------

void InitFunctionObject()
{
    // Made before any other prototype: it has none.
    CFunctionObject* prototype = NewFunctionObject(0);
    prototype->prototype = nullptr;
    prototype->className = "[[Function]]";
    prototype->nativeFunction = EmptyNative;
    // Set before the methods are added, so the global is already in place while their function
    // objects are made.
    g_FunctionPrototype = prototype;
    AddStandardMethod(prototype, "toString", FunctionToString, 0);
    AddStandardMethod(prototype, "apply", FunctionApply, 1);
    AddStandardMethod(prototype, "call", FunctionCall, 1);
    AddStandardMethod(prototype, "bind", FunctionBind, 1);
    // DefineStandardConstructor returns the base type, and the conversion gives access to
    // nativeFunction. It can yield null, hence the test below.
    auto* constructor = AsFunctionObject(DefineStandardConstructor("Function", prototype, NothingNative, EmptyNative, 0));
    // Builds nothing from text: both operations leave the result undefined.
    if (constructor != nullptr) constructor->nativeFunction = EmptyNative;
}
