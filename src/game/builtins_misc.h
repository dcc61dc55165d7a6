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

// Raises "<built-in> :: takes n arguments" when fewer were passed: the
// handlers never read past the arguments they were given.

}  // namespace misc_builtins
