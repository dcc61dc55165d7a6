// Character classes and case mapping of the object model's strings, and the
// conversions between JSON documents and script values.
#pragma once

#include <cstdint>

#include "core/value.h"

struct json_object;
class QvObjectBase;

// utf8proc's mapping, or the code point itself when there is none or it lies
// above U+10FFFF.
int32_t ToUpperCodePoint(int32_t codePoint);
int32_t ToLowerCodePoint(int32_t codePoint);
// The byte is one of the first radix characters of either digit alphabet.
bool IsRadixDigit(uint8_t byte, int32_t radix);
// The names of game-wide built-in variables; case-sensitive.
bool IsGlobalBuiltinVariableName(const char* name);

// A JSON document as script values: objects become plain objects (members
// flags 7, document order), arrays Array objects, scalars as
// JsonScalarToValue. json-c's null (a null pointer) is a pointer value 0.
void JsonToValue(json_object* json, RValue* out);
// The JSON object of a struct's members in member-map order; unset members
// and function objects are left out. A new reference for the caller.
json_object* ObjectToJson(QvObjectBase* object);

// The scalar rules: null gives a pointer value 0, a boolean the real 1 or 0,
// numbers reals, "@i64@<hex>$i64$" an int64, other strings strings. Objects
// and arrays leave out untouched. out must hold nothing (it is overwritten).
void JsonScalarToValue(json_object* json, RValue* out);

// The JSON form of an object already entered by the writer's cycle guard:
// an Array object as its elements, any other object as its members.
json_object* ObjectMembersToJson(QvObjectBase* object);
