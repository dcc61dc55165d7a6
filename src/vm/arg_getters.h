// Argument getters: the only way built-in handlers read their arguments.
//
// Each reads argument i (0-based) of the array. Whatever calls a handler
// names the call's arguments (RunningArgumentsScope); a position at or past
// their end, given a pointer into them, reads as undefined, so no call reads
// past what it passed whatever its count (the registered count is never
// checked at the call). A kind the getter does not accept raises "%s
// argument %d incorrect type (%s) expecting ..." with the running built-in's
// name, i + 1 and the kind's name; while errors are suppressed the getter
// then gives its fallback result.
//
// "Digit text" is a string whose first byte is 0-9; such strings and objects
// convert through JS_ToNumber and the getter then applies to the number.
#pragma once

#include <cstdint>

#include "core/value.h"

// The arguments of the built-in call being run: count values from first.
struct CallArguments {
    const RValue* first = nullptr;
    int32_t count = 0;
};
extern CallArguments RunningArguments;

// Names a call's arguments for the getters while a handler runs; restores
// the caller's on every path (handlers call script code that calls others).
class RunningArgumentsScope {
public:
    RunningArgumentsScope(const RValue* args, int32_t argc) : saved_(RunningArguments)
    {
        RunningArguments.first = args;
        RunningArguments.count = argc > 0 ? argc : 0;
    }
    ~RunningArgumentsScope() { RunningArguments = saved_; }
    RunningArgumentsScope(const RunningArgumentsScope&) = delete;
    RunningArgumentsScope& operator=(const RunningArgumentsScope&) = delete;

private:
    CallArguments saved_;
};

inline constexpr RValue kMissingArgument{{0.0}, 0, VALUE_UNDEFINED};

// Argument i of a pointer other than the first of the running call's: one
// into those arguments (past the first) is bounded by their end as well.
const RValue& ArgValueElsewhere(const RValue* args, int i);

// Argument i of args as the getters read it: undefined when args points into
// the running call's arguments and position i lies outside them. Handlers
// that look at an argument's value itself read it through this.
inline const RValue& ArgValue(const RValue* args, int i)
{
    if (args != RunningArguments.first) [[unlikely]]
        return ArgValueElsewhere(args, i);
    return static_cast<uint32_t>(i) < static_cast<uint32_t>(RunningArguments.count) ? args[i] : kMissingArgument;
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
