// Result and argument helpers shared by the file family's handlers.
#pragma once

#include <cstdint>

#include "core/value.h"
#include "vm/arg_getters.h"
#include "vm/string_values.h"

namespace file_builtins {

inline void SetFileText(RValue& result, const char* text) { CreateStringValue(&result, text ? text : ""); }

// Null for an argument the call did not pass.
inline const char* ArgString(int32_t argc, RValue* args, int i)
{
    return i < argc ? GetArgString(args, i) : nullptr;
}

}  // namespace file_builtins
