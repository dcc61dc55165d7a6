// Argument getters: the only way built-in handlers read their arguments.
//
// Each reads argument i (0-based) of the array; none checks i against the
// argument count, which is the handler's job. A kind the getter does not
// accept raises "%s argument %d incorrect type (%s) expecting ..." with the
// running built-in's name, i + 1 and the kind's name; while errors are
// suppressed the getter then gives its fallback result.
//
// "Digit text" is a string whose first byte is 0-9; such strings and objects
// convert through JS_ToNumber and the getter then applies to the number.
#pragma once

#include <cstdint>

struct RValue;

bool GetArgBool(RValue* args, int i);
double GetArgReal(RValue* args, int i);
float GetArgFloat(RValue* args, int i);
int32_t GetArgInt32(RValue* args, int i);
uint32_t GetArgUInt32(RValue* args, int i);
int64_t GetArgInt64(RValue* args, int i);
int32_t GetArgNumberOrPtr(RValue* args, int i);
void* GetArgPtr(RValue* args, int i);
// Never null. Text converted from a non-string lives in the scratch strings
// until their next reset; a string's own text lives as long as the argument.
const char* GetArgString(RValue* args, int i);
