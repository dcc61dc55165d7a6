/*
 * Calls the installer of each layer in one pass, then supplies two hooks written here: the
 * collector's running query and the layer code's way to destroy instances.
 */
#include "game/runtime_services.h"

#include "core/gc_settings.h"
#include "core/platform_hooks.h"
#include "data/file_whole.h"
#include "data/json_convert.h"
#include "debug/debug_output.h"
#include "debug/script_hooks.h"
#include "game/asset_services.h"
#include "game/builtin_vars_game.h"
#include "game/debug_info.h"
#include "game/error_services.h"
#include "game/instance_access.h"
#include "game/instance_lifecycle.h"
#include "game/run_state.h"
#include "net/script_services.h"
#include "room/layer_operations.h"
#include "vm/core_services.h"

namespace {

// Lets the collector read the flag's value at the time it asks, instead of a copy taken at install
// time.
bool IsGameRunning() { return GameRunning; }

}  // namespace

void Runtime_InstallServices()
{
    Core_InstallPlatformHooks();
    VM_InstallCoreServices();
    Runtime_RegisterBuiltinVariables();
    File_InstallCoreServices();
    JsonConvert_InstallServices();
    DebugOutput_InstallConsoleCapture();
    Debug_InstallScriptHooks();
    DebugInfo_InstallScriptHook();
    ErrorReport_InstallGameServices();
    GC_SetGameRunningQuery(IsGameRunning);
    InstanceAccess_InstallGameTables();
    Net_InstallScriptServices();
    Asset_InstallScriptServices();
    // Layer code passes just an id; no self or other instance stands behind the call.
    g_LayerInstanceServices.destroyInstancesOf = [](int32_t id) { DestroyInstancesOf(nullptr, nullptr, id, true); };
}
