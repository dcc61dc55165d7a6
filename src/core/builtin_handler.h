// The signature of a built-in function's handler. The registry of built-ins
// belongs to the script engine; function objects of the core hold handlers
// too, so the type is declared down here.
#pragma once

#include <cstdint>

struct RValue;
class CInstance;

using BuiltinFunctionHandler = void (*)(RValue& result, CInstance* self, CInstance* other, int32_t argc,
                                        RValue* args);
