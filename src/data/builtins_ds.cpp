/*
 * Gives the ds_ handlers their shared argument check and result makers, and holds the two
 * built-ins that belong to no single container. InitDsFunctions registers those two and then runs
 * each family's own registration. InitDsGridAccessors later swaps, by name, the handlers that the
 * grid registration put in.
 */
#include "data/builtins_ds.h"

#include "core/memory_manager.h"
#include "data/builtins_ds_common.h"
#include "data/ds_grid.h"
#include "data/ds_pools.h"
#include "vm/arg_getters.h"
#include "vm/builtin_registry.h"
#include "vm/runtime_error.h"
#include "vm/string_values.h"
#include "vm/value_compare.h"

bool DsNeedArgs(int32_t argc, int32_t needed)
{
    if (argc >= needed) return true;
    RaiseRuntimeError("%s :: takes %d arguments", RunningBuiltinName ? RunningBuiltinName : "?", needed);
    return false;
}

void DsSetBool(RValue& result, bool value)
{
    // Released before the fields are overwritten, while the old payload can still be reached.
    ReleaseValue(&result);
    result.real = value ? 1.0 : 0.0;
    result.flags = 0;
    result.kind = VALUE_BOOL;
}

void DsSetCopyWithMarks(RValue& result, const RValue* value)
{
    if (value == nullptr) {
        ReleaseValue(&result);
        result.i64 = 0;
        result.flags = 0;
        result.kind = VALUE_UNDEFINED;
        return;
    }
    CopyValue(&result, value);
}

void DsSetCopy(RValue& result, const RValue* value)
{
    DsSetCopyWithMarks(result, value);
    // Only the result's own kind word is masked; the stored value keeps its marks.
    result.kind &= kValueKindMask;
}

void DsSetText(RValue& result, char* text)
{
    CreateStringValue(&result, text);
    // The text must outlive the line above, which reads it. The caller gives it up by calling.
    KV_FREE(text);
}

// The count is tested first, so args[2] is not read when absent. Four arguments give false.
bool DsLegacyArg(int32_t argc, RValue* args) { return argc == 3 && GetArgInt32(args, 2) > 0; }

void F_DsSetPrecision(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (DsNeedArgs(argc, 1)) DsSetPrecision(GetArgReal(args, 0));
}

void F_DsExists(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!DsNeedArgs(argc, 2)) return;
    const int32_t index = GetArgInt32(args, 0);
    const int32_t kind = GetArgInt32(args, 1);
    SetReal(result, Ds_Exists(index, kind) ? 1.0 : 0.0);
}

void InitDsFunctions()
{
    RegisterBuiltinFunction("ds_set_precision", F_DsSetPrecision, 1, 0);
    RegisterBuiltinFunction("ds_exists", F_DsExists, 2, 0);
    InitDsStackFunctions();
    InitDsQueueFunctions();
    InitDsListFunctions();
    InitDsMapFunctions();
    InitDsPriorityFunctions();
    InitDsGridFunctions();
}

void InitDsGridAccessors(bool checking)
{
    DsGridCheckedMode = checking;
    ReplaceBuiltinHandler("ds_grid_set", checking ? F_DsGridSet : F_DsGridSetUnchecked);
    ReplaceBuiltinHandler("ds_grid_get", checking ? F_DsGridGet : F_DsGridGetUnchecked);
}
