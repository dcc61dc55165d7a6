// The miscellaneous built-in group: event calls, external calls, debug output
// and commands, the GIF writer, alarms, variables by name, the collector, the
// clipboard, dates, the game speed and extension options.
//
// InitMiscFunctions registers the whole group in one fixed order (function
// indices follow it). external_define, external_call and external_free are
// left out in Steam mode; the gif_ and gc_ names exist only for version-2
// games. The inline helpers below are shared by the group's handler files.
#pragma once

#include <cstdint>

#include "core/value.h"
#include "vm/builtin_registry.h"
#include "vm/runtime_error.h"

void InitMiscFunctions();

namespace misc_builtins {

inline void SetKindOnly(RValue& result, uint32_t kind)
{
    ReleaseValue(&result);
    result.i64 = 0;
    result.flags = 0;
    result.kind = kind;
}

inline void SetObject(RValue& result, QvObjectBase* object)
{
    ReleaseValue(&result);
    result.obj = object;
    result.flags = 0;
    result.kind = VALUE_OBJECT;
}

// Raises "<built-in> :: takes n arguments" when fewer were passed: the
// handlers never read past the arguments they were given.
inline bool NeedArgs(int32_t argc, int32_t needed)
{
    if (argc >= needed) return true;
    RaiseRuntimeError("%s :: takes %d arguments", RunningBuiltinName ? RunningBuiltinName : "?", needed);
    return false;
}

}  // namespace misc_builtins
