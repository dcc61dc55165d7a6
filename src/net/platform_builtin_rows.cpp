/*
 * Passes built-in tables to the registry row by row, in table order, and gives handlers their text
 * helpers; RunningName falls back to "?" so messages can print it.
 */
#include "net/platform_builtin_rows.h"

#include "vm/builtin_registry.h"
#include "vm/runtime_error.h"
#include "vm/string_values.h"

void RegisterPlatformRows(const PlatformBuiltinRow* rows, size_t count)
{
    for (size_t i = 0; i < count; ++i) RegisterBuiltinFunction(rows[i].name, rows[i].handler, rows[i].argumentCount, 0);
}

namespace platsvc {

void SetString(RValue& result, const char* text)
{
    CreateStringValue(&result, text);
}

const char* RunningName() { return RunningBuiltinName ? RunningBuiltinName : "?"; }

}  // namespace platsvc
