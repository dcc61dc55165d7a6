// Argument getters: the only way built-in handlers read their arguments.
//
// Each reads argument i (0-based) of the array. Whatever calls a handler
// names the call's arguments (RunningArgumentsScope); a position at or past
// their end, given a pointer into them, reads as undefined, so no call reads
// past what it passed whatever its count (the registered count is never
// checked at the call). A kind the getter does not
// accept raises "%s argument %d incorrect type (%s) expecting ..." with the
// running built-in's name, i + 1 and the kind's name; while errors are
// suppressed the getter then gives its fallback result.
//
// "Digit text" is a string whose first byte is 0-9; such strings and objects
// convert through JS_ToNumber and the getter then applies to the number.
#pragma once

#include <cstdint>

#include "core/value.h"

// The arguments of the built-in call being run: [first, end).
struct CallArguments {
    const RValue* first = nullptr;
    const RValue* end = nullptr;
};
extern CallArguments RunningArguments;

// Names a call's arguments for the getters while a handler runs; restores
// the caller's on every path (handlers call script code that calls others).
class RunningArgumentsScope {
public:
    RunningArgumentsScope(const RValue* args, int32_t argc) : saved_(RunningArguments)
    {
        RunningArguments.first = args;
        RunningArguments.end = args + (argc > 0 ? argc : 0);
    }
    ~RunningArgumentsScope() { RunningArguments = saved_; }
    RunningArgumentsScope(const RunningArgumentsScope&) = delete;
    RunningArgumentsScope& operator=(const RunningArgumentsScope&) = delete;

private:
    CallArguments saved_;
};

inline constexpr RValue kMissingArgument{{0.0}, 0, VALUE_UNDEFINED};

// Argument i of args as the getters read it: undefined when args points into
// the running call's arguments and position i lies outside them. Handlers
// that look at an argument's value itself read it through this.
inline const RValue& ArgValue(const RValue* args, int i)
{
    const auto at = reinterpret_cast<uintptr_t>(args);
    const auto first = reinterpret_cast<uintptr_t>(RunningArguments.first);
    const auto end = reinterpret_cast<uintptr_t>(RunningArguments.end);
    if (at >= first && at <= end && (i < 0 || static_cast<uintptr_t>(i) >= (end - at) / sizeof(RValue)))
        return kMissingArgument;
    return args[i];
}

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
