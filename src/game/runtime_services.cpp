#include "game/runtime_services.h"

#include "core/gc_settings.h"
#include "core/platform_hooks.h"
#include "data/file_whole.h"
#include "debug/debug_output.h"
#include "game/builtin_vars_game.h"
#include "game/instance_lifecycle.h"
#include "game/run_state.h"
#include "room/layer_operations.h"
#include "vm/core_services.h"

namespace {

bool IsGameRunning() { return GameRunning; }

}  // namespace

void Runtime_InstallServices()
{
    Core_InstallPlatformHooks();
    VM_InstallCoreServices();
    Runtime_RegisterBuiltinVariables();
    File_InstallCoreServices();
    DebugOutput_InstallConsoleCapture();
    GC_SetGameRunningQuery(IsGameRunning);
    g_LayerInstanceServices.destroyInstancesOf = [](int32_t id) { DestroyInstancesOf(nullptr, nullptr, id, true); };
}
