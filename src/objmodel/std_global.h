// The global object's own members: the value properties, "isNaN",
// "isFinite", "parseInt", "parseFloat", the URI stubs, "kv" and "global".
#pragma once

#include <cstdint>

#include "core/object_base.h"
#include "core/value.h"

// The "kv" object: the built-in functions, constants and global built-in
// variables, linked after the global object in the global scope chain.
extern QvObjectBase* g_BuiltinObject;

void GlobalIsNaN(QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue** args);
void GlobalIsFinite(QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue** args);
void GlobalParseInt(QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue** args);
void GlobalParseFloat(QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue** args);
// "decodeURI" and friends: ReferenceError "unimplemented function".
void GlobalUnimplemented(QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue** args);

// The number parsers on text in hand.
double ParseFloatText(const char* text);
double ParseIntText(const char* text, int32_t radix);
