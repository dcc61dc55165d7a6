// Accessors made from a field of the object's class, for the many members that
// only read or store one number.
#pragma once

#include <cstdint>

#include "sequence/script_access.h"
#include "vm/runtime_error.h"
#include "vm/value_conversions.h"

namespace seqaccess {

template <class T>
struct FieldOf;
template <class C, class V>
struct FieldOf<V C::*> {
    using Class = C;
    using Value = V;
};

// Numbers and booleans read as reals.
template <auto Field>
void GetNumber(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    using C = typename FieldOf<decltype(Field)>::Class;
    if (RefuseIndex(argc, args, 0)) return;
    const auto value = static_cast<C*>(self)->*Field;
    ReturnReal(result, double(value));
}

// The value as a float (ValueToReal).
template <auto Field>
void SetFloat(QvObjectBase* self, QvObjectBase*, RValue*, int32_t argc, RValue** args)
{
    using C = typename FieldOf<decltype(Field)>::Class;
    if (RefuseIndex(argc, args, 1)) return;
    const RValue* value = SetterValue(argc, args);
    if (value != nullptr) static_cast<C*>(self)->*Field = float(ValueToReal(*value));
}

// The value as an int32 (ValueToInt32).
template <auto Field>
void SetInt(QvObjectBase* self, QvObjectBase*, RValue*, int32_t argc, RValue** args)
{
    using C = typename FieldOf<decltype(Field)>::Class;
    if (RefuseIndex(argc, args, 1)) return;
    const RValue* value = SetterValue(argc, args);
    if (value != nullptr) static_cast<C*>(self)->*Field = ValueToInt32(*value);
}

// The value as a boolean (ValueToBool).
template <auto Field>
void SetBool(QvObjectBase* self, QvObjectBase*, RValue*, int32_t argc, RValue** args)
{
    using C = typename FieldOf<decltype(Field)>::Class;
    using V = typename FieldOf<decltype(Field)>::Value;
    if (RefuseIndex(argc, args, 1)) return;
    const RValue* value = SetterValue(argc, args);
    if (value != nullptr) static_cast<C*>(self)->*Field = V(ValueToBool(*value));
}

}  // namespace seqaccess
