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

bool NeedArgs(int32_t argc, int32_t needed)
{
    if (argc >= needed) return true;
    RaiseRuntimeError("%s :: takes %d arguments", RunningName(), needed);
    return false;
}

}  // namespace platsvc
