// The object side of the model's conversions: [[DefaultValue]], the object
// form of a value, the typeof names and a struct's text through its own
// "toString". The primitive cases live in primitive_conversions.
#pragma once

#include <cstdint>

struct RValue;
class QvObjectBase;

// The primitive value of an object for the hint (1 string, 0/7/10 number,
// anything else string for "Date" objects and number for the rest): the
// "toString" and "valueOf" methods in hint order. Result codes as the
// conversions: 0, 1 no primitive, 2 a script exception is unwinding.
int DefaultValue(QvObjectBase* object, RValue* out, int hint);

// 0: out is an object value; 1: the value has no object form.
int F_JS_ToObject(RValue* out, const RValue& value);

// The wrapper objects of numbers, strings and booleans, installed by the
// standard objects (Number, String, Boolean); while one is null its kind has
// no object form.
struct PrimitiveWrapperMakers {
    QvObjectBase* (*number)(const RValue& value) = nullptr;
    QvObjectBase* (*string)(const RValue& value) = nullptr;
    QvObjectBase* (*boolean)(const RValue& value) = nullptr;
};
extern PrimitiveWrapperMakers g_PrimitiveWrapperMakers;

// The typeof name of a value ("number", "string", "undefined", "function",
// "object", "boolean", else "[[unknown]]").
const char* JS_TypeOfName(const RValue& value);

// A struct's display text: its "toString" (own or inherited), when that is a
// function object, called with the struct as self and no arguments into
// result (preset by the caller). False when nothing was called or the call
// threw.
bool Struct_CallToString(QvObjectBase* object, RValue* result);
// A struct (kind tag 0) with no "toString" at all, own or inherited: an
// engine struct such as sprite_get_info's in a game without the object model.
bool Struct_LacksToString(QvObjectBase* object);
