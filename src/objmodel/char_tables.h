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
bool IsGlobalBuiltinVariableName(const char* name);
void JsonToValue(json_object* json, RValue* out);
json_object* ObjectToJson(QvObjectBase* object);
