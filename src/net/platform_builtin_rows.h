// Shared pieces of the platform-service built-in files: one registration row
// type, the result setters and the argument-count guard.
//
// Every family file of the layer keeps its built-ins in a table of rows and
// registers them in table order, so a family's function indices follow its
// table. Handlers never read past the arguments they were given: a built-in
// reached with fewer arguments than it reads raises instead.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/builtin_handler.h"
#include "core/value.h"
#include "vm/runtime_error.h"

struct PlatformBuiltinRow {
    const char* name;
    BuiltinFunctionHandler handler;
    int32_t argumentCount;  // -1: any number
};

void RegisterPlatformRows(const PlatformBuiltinRow* rows, size_t count);

template <size_t N>
void RegisterPlatformRows(const PlatformBuiltinRow (&rows)[N])
{
    RegisterPlatformRows(rows, N);
}

namespace platsvc {

void SetString(RValue& result, const char* text);
// Raises "<built-in> :: takes n arguments" and gives false when argc < needed.
// The name of the built-in being run, never null.
const char* RunningName();

}  // namespace platsvc
