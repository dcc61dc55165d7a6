// The object runtime's state that script-level fixtures start from and leave:
// registered objects, the collector's barrier, the built-in variable table
// and the global variables' flags.
#pragma once

#include "core/gc_generations.h"
#include "core/global_object.h"
#include "core/header_flags.h"
#include "core/object_base.h"
#include "core/object_table.h"
#include "core/test_instance.h"
#include "vm/array_access.h"
#include "vm/builtin_variables.h"
#include "vm/global_scope.h"

namespace vmtest {

inline void StartObjectRuntime()
{
    ObjectTable_Reset();
    GC_ResetBarrierState();
    BuiltinVar_Init();
    GlobalVarFlags_Reset();
}

// After the fixture's own values and Locals are released: every object goes.
inline void EndObjectRuntime()
{
    InfoFlag15 = false;
    GlobalVarFlags_Free();
    GlobalObject = nullptr;
    DestroyAllRegisteredObjects();
    QvObjectBase::PurgeFreePools();
    ObjectTable_Reset();
    GC_ResetBarrierState();
    ArrayIndexErrorState_Clear();
}

}  // namespace vmtest
