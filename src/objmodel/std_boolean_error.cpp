// Set-up steps 7 and 8: Boolean, and the seven error constructors with their
// prototypes (the prototypes are also the ones the model's own errors use).
#include "objmodel/std_boolean_error.h"

#include <string>

#include "core/gc_generations.h"
#include "core/global_object.h"
#include "objmodel/exceptions.h"
#include "objmodel/function_objects.h"
#include "objmodel/object_conversions.h"
#include "objmodel/primitive_conversions.h"
#include "objmodel/property_access.h"
#include "objmodel/standard_setup.h"

// Builds the script-visible Boolean and error constructors and the natives behind them.
// InitBooleanObject makes the Boolean prototype and registers WrapBoolean; construct calls and
// wrapped primitives then both go through NewBooleanObject, which stores the value in
// "[[PrimitiveValue]]" for toString and valueOf to read back. InitErrorObjects fills
// g_ErrorPrototypes, one entry per kind, and the templated error entries read that table when a
// script calls or constructs an error. ResetBooleanErrorObjects clears the shared pointers again.
QvObjectBase* g_BooleanPrototype = nullptr;

namespace {

// Slot 0 of a made object: a plain object whose "constructor" names it.
void GiveConstructorHolder(QvObjectBase* o)
{
    QvObjectBase* holder = NewPlainObject();
    {
        ContextStackScope owner(holder);
        holder->AddObjectMember("constructor", o, 6);
    }
    RValue* slot = GetSlotValue(o, 0);
    // The old value has to be released before the fields are overwritten, since nothing would
    // refer to it afterwards.
    ReleaseValue(slot);
    slot->obj = holder;
    slot->flags = 6;
    slot->kind = VALUE_OBJECT;
    // The slot was written by hand, so the new reference from o to holder is recorded with the
    // collector explicitly.
    GC_RecordReference(o, holder);
}

// Without arguments the answer is false and first is never read, so a construct call may pass a
// null array with a count of 0.
bool BooleanArgument(int32_t argc, const RValue* first) { return argc >= 1 && first != nullptr && JS_ToBoolean(*first); }

// A plain call gives back a bool, while BooleanConstruct does the same conversion and wraps the
// outcome in an object. Arguments arrive here as pointers, but as an array of values there.
void BooleanCall(QvObjectBase*, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    StdSetBool(result, BooleanArgument(argc, &StdArg(argc, args, 0)));
}

void BooleanConstruct(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    StdSetObject(&result, NewBooleanObject(BooleanArgument(argc, args)));
}

// The own "[[PrimitiveValue]]" of a Boolean object; false when this is not one
// (after the TypeError).
bool BooleanThis(QvObjectBase* self, const char* error, RValue* primitive)
{
    if (!StdHasClassName(self, "Boolean")) {
        ThrowTypeError(error);
        return false;
    }
    GetOwnProperty(self, primitive, "[[PrimitiveValue]]");
    // True says only that the class matched; the primitive can still be unset, so both callers
    // test its kind before converting it.
    return true;
}

void BooleanToString(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t, RValue**)
{
    RValue primitive;
    if (!BooleanThis(self, "Boolean.toString : object is not a Boolean", &primitive)) return;
    // Kept only when the lookup left the primitive unset; otherwise replaced by "true" or "false".
    const char* text = "unknown-bool";
    if (primitive.Kind() != VALUE_UNSET) text = JS_ToBoolean(primitive) ? "true" : "false";
    StdSetString(result, text);
}

void BooleanValueOf(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t, RValue**)
{
    RValue primitive;
    if (!BooleanThis(self, "Boolean.valueOf : object is not a Boolean", &primitive)) return;
    // With an unset primitive the result is left untouched, unlike in toString, which still
    // returns a text.
    if (primitive.Kind() != VALUE_UNSET) StdSetBool(result, JS_ToBoolean(primitive));
}

QvObjectBase* WrapBoolean(const RValue& value) { return NewBooleanObject(JS_ToBoolean(value)); }

// ---- errors ------------------------------------------------------------------------------

template <int Kind>
void ErrorConstructOfKind(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args)
{
    // The kind is a template parameter because the entry receives no index at the call. The
    // prototype is read from the table each time, so it follows a reset and a new set-up.
    ErrorConstruct(kErrorKindNames[Kind], g_ErrorPrototypes[Kind], result, self, other, argc, args);
}

// Calling an error constructor without new also builds an error. Only the first argument is
// forwarded: a call with three arguments reaches ErrorConstruct with a count of 1, a call with
// none with a count of 0.
template <int Kind>
void ErrorCallOfKind(QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue** args)
{
    RValue first = StdArg(argc, args, 0);  // borrowed
    ErrorConstruct(kErrorKindNames[Kind], g_ErrorPrototypes[Kind], *result, reinterpret_cast<CInstance*>(self),
                   reinterpret_cast<CInstance*>(other), argc > 0 ? 1 : 0, &first);
}

struct ErrorEntries {
    ObjectNativeFunction call;
    BuiltinFunctionHandler construct;
};

// Indexed by error kind, so row n must hold the instantiations for kind n; a shifted row would
// give a constructor another kind's name and prototype.
constexpr ErrorEntries kErrorEntries[kErrorKindCount] = {
    {ErrorCallOfKind<0>, ErrorConstructOfKind<0>}, {ErrorCallOfKind<1>, ErrorConstructOfKind<1>},
    {ErrorCallOfKind<2>, ErrorConstructOfKind<2>}, {ErrorCallOfKind<3>, ErrorConstructOfKind<3>},
    {ErrorCallOfKind<4>, ErrorConstructOfKind<4>}, {ErrorCallOfKind<5>, ErrorConstructOfKind<5>},
    {ErrorCallOfKind<6>, ErrorConstructOfKind<6>},
};

// Reads one property and converts it to text, releasing both temporaries. Only an exception in the
// conversion clears *ok; other failures give an empty string. The caller sets *ok to true
// beforehand and tests it before going on.
std::string TextOf(QvObjectBase* self, const char* name, bool* ok)
{
    RValue v{{0.0}, 0, VALUE_UNDEFINED};
    GetPropertyValue(self, &v, name);
    // A missing property is converted as undefined, so it is not the same as an empty one.
    if (v.Kind() == VALUE_UNSET) v.kind = VALUE_UNDEFINED;
    RValue text{{0.0}, 0, VALUE_UNDEFINED};
    const int code = ToStringValue(&text, v);
    ReleaseValue(&v);
    std::string out;
    // out takes its own copy of the characters, which is why text can be released right after.
    if (code == kConvertOk && text.Kind() == VALUE_STRING && text.str != nullptr && text.str->text != nullptr)
        out = text.str->text;
    if (code == kConvertOk) ReleaseValue(&text);
    if (code == kConvertException) *ok = false;
    return out;
}

void ErrorToString(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t, RValue**)
{
    if (!StdHasClassName(self, "Error")) {
        ThrowTypeError("NoMessage");
        return;
    }
    bool ok = true;
    const std::string name = TextOf(self, "name", &ok);
    // Stops before "message" is read, so no second conversion runs while an exception is
    // unwinding.
    if (!ok) return;
    const std::string message = TextOf(self, "message", &ok);
    if (!ok) return;
    std::string text;
    // The separator appears only between two non-empty parts: "TypeError" and "bad" give
    // "TypeError: bad", while "TypeError" with an empty message gives just "TypeError".
    if (!name.empty() && !message.empty()) text = name + ": " + message;
    else text = name.empty() ? message : name;
    StdSetString(result, text.c_str());
}

}  // namespace

QvObjectBase* NewBooleanObject(bool primitive)
{
    QvObjectBase* o = NewPlainObject();
    ContextStackScope owner(o);
    o->prototype = g_BooleanPrototype;
    // The prototype is null before set-up and after a reset; the object is then made without one
    // and there is no reference to record.
    if (o->prototype != nullptr) GC_RecordReference(o, o->prototype);
    o->className = "Boolean";
    o->AddBoolMember("[[PrimitiveValue]]", primitive, 0);
    GiveConstructorHolder(o);
    return o;
}

void InitBooleanObject()
{
    QvObjectBase* prototype = NewStandardPrototype("Boolean");
    prototype->AddBoolMember("[[PrimitiveValue]]", false, 0);
    AddStandardMethod(prototype, "toString", BooleanToString, 0, 0);
    AddStandardMethod(prototype, "valueOf", BooleanValueOf, 0, 0);
    DefineStandardConstructor("Boolean", prototype, BooleanCall, BooleanConstruct, 0);
    g_BooleanPrototype = prototype;
    // Registered after g_BooleanPrototype is set, so a wrapper made through this pointer finds its
    // prototype.
    g_PrimitiveWrapperMakers.boolean = WrapBoolean;
}

void InitErrorObjects()
{
    QvObjectBase* constructors[kErrorKindCount] = {};
    for (int32_t kind = 0; kind < kErrorKindCount; ++kind) {
        QvObjectBase* prototype = NewStandardPrototype("[[Error]]");
        // The other kinds inherit from the Error prototype and read it from the table, so
        // ERROR_KIND_ERROR must be the first kind the loop visits.
        if (kind != ERROR_KIND_ERROR) {
            prototype->prototype = g_ErrorPrototypes[ERROR_KIND_ERROR];
            GC_RecordReference(prototype, prototype->prototype);
        }
        prototype->AddStringMember("name", kErrorKindNames[kind], 6);
        prototype->AddStringMember("message", "", 6);
        AddStandardMethod(prototype, "toString", ErrorToString, 0, 6);
        g_ErrorPrototypes[kind] = prototype;

        CFunctionObject* f = NewFunctionObject(0);
        f->pointerEntry = kErrorEntries[kind].call;
        f->constructEntry = kErrorEntries[kind].construct;
        // Prototype and constructor refer to each other: the "constructor" member leads to f, and
        // slot 0 of f, written below, leads back.
        prototype->AddObjectMember("constructor", f, 0);
        RValue* slot = GetSlotValue(f, 0);
        ReleaseValue(slot);
        slot->obj = prototype;
        slot->flags = 6;
        slot->kind = VALUE_OBJECT;
        GC_RecordReference(f, prototype);
        constructors[kind] = f;
    }
    // Without a global object the prototypes are still in place for the model's own errors; only
    // the script-visible names are left out.
    if (GlobalObject == nullptr) return;
    for (int32_t kind = 0; kind < kErrorKindCount; ++kind)
        GlobalObject->AddObjectMember(kErrorKindNames[kind], constructors[kind], 0);
}

void ResetBooleanErrorObjects()
{
    g_BooleanPrototype = nullptr;
    g_PrimitiveWrapperMakers.boolean = nullptr;
    // p is a reference to the table entry; a plain copy of the pointer would leave the table
    // unchanged.
    for (QvObjectBase*& p : g_ErrorPrototypes) p = nullptr;
}
