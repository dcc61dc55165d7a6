// The String object: the constructor, String objects (index members and their
// UTF-16 copy), "fromCharCode" and the prototype's text methods. Positions and
// lengths count UTF-16 units; "concat", "localeCompare", case conversion and
// "trim" work on the UTF-8 text directly. The pattern methods live in
// string_patterns.
#pragma once

#include <cstdint>

#include "core/object_base.h"
#include "core/value.h"

class CInstance;
struct OwnedValue;

extern QvObjectBase* g_StringPrototype;

// A String object of the text (also the string wrapper of F_JS_ToObject).
QvObjectBase* NewStringObject(const RValue& text);

// The own-property read hook of String objects: a member when it is set, else
// the character at a canonical index (attributes 1), undefined for a canonical
// index past the end, unset otherwise.
void StringGetOwnProperty(QvObjectBase* object, RValue* out, const char* name);

// this as text: ToStringValue of self as an object value. With report set a
// failed conversion raises TypeError "NoMessage" and gives false; without it
// the text is empty. False also when an exception is unwinding.
bool StringThisText(QvObjectBase* self, OwnedValue& out, bool report);

void StringCall(QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue** args);
void StringConstruct(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void StringFromCharCode(QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue** args);

void StringToString(QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue** args);
void StringCharAt(QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue** args);
void StringCharCodeAt(QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue** args);
void StringConcat(QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue** args);
void StringIndexOf(QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue** args);
void StringLastIndexOf(QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue** args);
void StringLocaleCompare(QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue** args);
void StringSlice(QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue** args);
void StringSubstring(QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue** args);
void StringToLowerCase(QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue** args);
void StringToUpperCase(QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue** args);
void StringTrim(QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue** args);
