#include "objmodel/for_in_iterator.h"

#include "core/value.h"
#include "objmodel/exceptions.h"
#include "objmodel/internal_builtins_handlers.h"
#include "objmodel/object_conversions.h"
#include "objmodel/property_access.h"
#include "vm/runtime_error.h"

namespace {

constexpr const char* kImbalance =
    "For-in loop stack inbalance - expecting the iterator to be on top of the stack at this point";

// Enumerable names only (attribute bit 1), own and inherited.
constexpr int32_t kEnumerableMask = 1;

void SetUndefined(RValue& v)
{
    v.i64 = 0;
    v.flags = 0;
    v.kind = VALUE_UNDEFINED;
}

}  // namespace

void F_ForInIterator(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    const RValue& value = InternalArg(argc, args, 0);
    const uint32_t kind = value.Kind();
    ReleaseValue(&result);
    SetUndefined(result);
    if (kind == VALUE_UNDEFINED || kind == VALUE_NULL || kind == VALUE_UNSET) return;
    RValue object;
    object.kind = VALUE_UNSET;
    if (F_JS_ToObject(&object, value) != 0 || object.Kind() != VALUE_OBJECT || object.obj == nullptr) {
        ReleaseValue(&object);
        ThrowTypeError("Cannot convert argument of for-in loop to an object");
        return;
    }
    auto* iterator = new PropertyNameIterator(object.obj, kEnumerableMask);
    iterator->includePrototypes = true;
    ReleaseValue(&object);  // objects hold no count
    result.ptr = iterator;
    result.flags = 0;
    result.kind = VALUE_ITERATOR;
}

void F_ForInIteratorGetNext(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    const RValue& value = InternalArg(argc, args, 0);
    if (value.Kind() != VALUE_ITERATOR) {
        RaiseRuntimeError("%s", kImbalance);
        return;
    }
    ReleaseValue(&result);
    SetUndefined(result);
    auto* iterator = static_cast<PropertyNameIterator*>(value.ptr);
    if (iterator == nullptr) return;
    RValue name;
    SetUndefined(name);
    if (iterator->Next(&name)) result = name;  // the name's reference moves to the result
}

void F_ForInIteratorDelete(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    ReleaseValue(&result);
    SetUndefined(result);
    if (argc < 1) {
        RaiseRuntimeError("%s", kImbalance);
        return;
    }
    RValue& value = args[0];
    if (value.Kind() == VALUE_UNDEFINED) return;
    if (value.Kind() != VALUE_ITERATOR) {
        RaiseRuntimeError("%s", kImbalance);
        return;
    }
    delete static_cast<PropertyNameIterator*>(value.ptr);
    // The argument no longer points at anything.
    SetUndefined(value);
}
