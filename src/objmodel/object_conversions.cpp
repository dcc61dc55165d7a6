/*
 * Implements the script language's object conversions: object to primitive, primitive to wrapper
 * object, the typeof name, and the toString lookup for structs. DefaultValue chooses the order of
 * toString and valueOf and lets TryMethod look each one up through the prototypes and call it,
 * moving on only when a method gives no primitive. Wrappers come from maker functions held in a
 * global table, and until a maker is set that conversion fails.
 */
#include "objmodel/object_conversions.h"

#include <cstring>

#include "core/object_base.h"
#include "core/value.h"
#include "objmodel/function_objects.h"
#include "objmodel/primitive_conversions.h"
#include "objmodel/property_access.h"
#include "vm/runtime_error.h"

PrimitiveWrapperMakers g_PrimitiveWrapperMakers;

namespace {

bool IsPrimitiveKind(uint32_t k)
{
    switch (k) {
    case VALUE_REAL:
    case VALUE_STRING:
    case VALUE_UNDEFINED:
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_NULL:
    case VALUE_BOOL: return true;
    default: return false;
    }
}

// Functions are ordinary object values; only the object's kindTag tells them apart.
bool IsFunctionValue(const RValue& v)
{
    return v.Kind() == VALUE_OBJECT && v.obj != nullptr && v.obj->kindTag == OBJECT_KIND_SCRIPTREF;
}

// Hint 1 puts toString first, and 0, 7 and 10 put valueOf first. With any other hint the class
// name decides, so only an object of class "Date" starts with toString.
bool PrefersString(const QvObjectBase* o, int hint)
{
    if (hint == 1) return true;
    if (hint == 0 || hint == 7 || hint == 10) return false;
    return o->className != nullptr && std::strcmp(o->className, "Date") == 0;
}

// One method of [[DefaultValue]]: 0 out set, 1 try the next, 2 unwinding.
int TryMethod(QvObjectBase* o, const char* name, RValue* out)
{
    RValue method;
    GetPropertyThroughPrototypes(o, &method, name);
    RValue owned{};
    owned.kind = VALUE_UNDEFINED;
    // The member may be a property with a getter; the function to call is then what the getter
    // returns. That value is kept in owned and released on every way out, while a directly found
    // method is only borrowed.
    if (IsAccessorValue(method)) {
        CallAccessorGetter(&owned, o, method);  // undefined for a missing getter
        method = owned;
    }
    struct Release {
        RValue* v;
        ~Release() { ReleaseValue(v); }
    } release{&owned};

    if (IsFunctionValue(method)) {
        RValue result{};
        result.kind = VALUE_UNDEFINED;
        if (CallFunctionObject(o, o, &result, method.obj, 0, nullptr) == kConvertException) {
            ReleaseValue(&result);
            return kConvertException;
        }
        // A primitive is handed to the caller without a release, so out takes over its ownership.
        // An object result is released below and the next method gets its turn.
        if (IsPrimitiveKind(result.Kind())) {
            *out = result;
            return kConvertOk;
        }
        ReleaseValue(&result);
        return kConvertNoValue;
    }
    const uint32_t k = method.Kind();
    // A missing member, a primitive or a non-function object just counts as not callable; other
    // kinds raise an error.
    if (k != VALUE_OBJECT && k != VALUE_UNSET && !IsPrimitiveKind(k))
        RaiseRuntimeError("unhandled type for JS_IsCallable %d", static_cast<int>(k));
    return kConvertNoValue;
}

}  // namespace

int DefaultValue(QvObjectBase* o, RValue* out, int hint)
{
    if (o == nullptr) return kConvertNoValue;
    const bool stringFirst = PrefersString(o, hint);
    const char* const order[2] = {stringFirst ? "toString" : "valueOf", stringFirst ? "valueOf" : "toString"};
    for (const char* name : order) {
        const int code = TryMethod(o, name, out);
        // Success and a pending exception both end the search, so valueOf is not called after
        // toString has thrown.
        if (code != kConvertNoValue) return code;
    }
    return kConvertNoValue;
}

int F_JS_ToObject(RValue* out, const RValue& value)
{
    QvObjectBase* (*maker)(const RValue&) = nullptr;
    switch (value.Kind()) {
    case VALUE_REAL:
    case VALUE_INT32:
    case VALUE_INT64: maker = g_PrimitiveWrapperMakers.number; break;
    case VALUE_STRING: maker = g_PrimitiveWrapperMakers.string; break;
    case VALUE_BOOL: maker = g_PrimitiveWrapperMakers.boolean; break;
    case VALUE_OBJECT:
        // What out held before is forgotten, not released, so callers pass one that owns nothing.
        out->kind = VALUE_UNDEFINED;
        CopyValue(out, &value);
        return 0;
    case VALUE_UNDEFINED:
    case VALUE_NULL: return 1;
    default:
        RaiseRuntimeError("unhandled type (%d) for F_JS_ToObject", static_cast<int>(value.Kind()));
        return 1;
    }
    QvObjectBase* wrapper = maker != nullptr ? maker(value) : nullptr;
    // Returns 1 for failure, the same code as for undefined and null, and leaves out unwritten.
    if (wrapper == nullptr) return 1;
    out->obj = wrapper;
    out->flags = 0;
    out->kind = VALUE_OBJECT;
    return 0;
}

const char* JS_TypeOfName(const RValue& value)
{
    switch (value.Kind()) {
    case VALUE_REAL:
    case VALUE_INT32:
    case VALUE_INT64: return "number";
    case VALUE_STRING: return "string";
    case VALUE_UNDEFINED:
    // An unset value has the same name as undefined, so asking for the type of a missing variable
    // is no error.
    case VALUE_UNSET: return "undefined";
    case VALUE_OBJECT: return IsFunctionValue(value) ? "function" : "object";
    case VALUE_NULL: return "object";
    case VALUE_BOOL: return "boolean";
    default: return "[[unknown]]";
    }
}

bool Struct_LacksToString(QvObjectBase* object)
{
    if (object == nullptr || object->kindTag != OBJECT_KIND_STRUCT) return false;
    RValue method;
    GetPropertyThroughPrototypes(object, &method, "toString");
    // Only a complete absence counts: a toString member that is no function still makes this
    // false.
    return method.Kind() == VALUE_UNSET;
}

bool Struct_CallToString(QvObjectBase* object, RValue* result)
{
    if (object == nullptr) return false;
    RValue method;
    GetPropertyThroughPrototypes(object, &method, "toString");
    // Unlike TryMethod, this calls no getter and does not require a primitive result. False covers
    // a missing or uncallable toString as well as one that threw.
    if (!IsFunctionValue(method)) return false;
    return CallFunctionObject(object, object, result, method.obj, 0, nullptr) == kConvertOk;
}
