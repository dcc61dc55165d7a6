#include "data/builtins_ds.h"

#include "data/ds_grid.h"
#include "data/ds_pools.h"
#include "data/value_compare.h"
#include "vm/arg_getters.h"
#include "vm/builtin_registry.h"
#include "vm/runtime_error.h"

namespace {

bool NeedArgs(int32_t argc, int32_t needed)
{
    if (argc >= needed) return true;
    RaiseRuntimeError("%s :: takes %d arguments", RunningBuiltinName ? RunningBuiltinName : "?", needed);
    return false;
}

}  // namespace

void F_DsSetPrecision(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (NeedArgs(argc, 1)) DsSetPrecision(GetArgReal(args, 0));
}

void F_DsExists(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 2)) return;
    const int32_t index = GetArgInt32(args, 0);
    const int32_t kind = GetArgInt32(args, 1);
    ReleaseValue(&result);
    result.real = Ds_Exists(index, kind) ? 1.0 : 0.0;
    result.flags = 0;
    result.kind = VALUE_REAL;
}

void InitDsFunctions()
{
    RegisterBuiltinFunction("ds_set_precision", F_DsSetPrecision, 1, 0);
    RegisterBuiltinFunction("ds_exists", F_DsExists, 2, 0);
}

void InitDsGridAccessors(bool checking) { DsGridCheckedMode = checking; }
