// What the sequence and curve built-in handlers share: their result shapes,
// the argument-count check and the struct test.
#pragma once

#include <cstdint>

#include "core/object_base.h"
#include "core/value.h"
#include "vm/runtime_error.h"

namespace seqbuiltins {

inline bool IsStruct(const RValue& value) { return value.Kind() == VALUE_OBJECT && value.obj != nullptr; }

// False (after raising `message`) when argc is not `count`.
inline bool CountIs(int32_t argc, int32_t count, const char* message)
{
    if (argc == count) return true;
    RaiseRuntimeError("%s", message);
    return false;
}

}  // namespace seqbuiltins
