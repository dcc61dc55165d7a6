// The OS queries: os_get_info, os_get_config, os_get_language,
// os_get_region, os_is_network_connected, os_lock_orientation and the
// display DPI. The answers come from the os layer (platform/os_info.h).
#include <string>

#include "data/ds_map.h"
#include "data/ds_pools.h"
#include "game/data_file.h"
#include "game/options_ini.h"
#include "gfx/gpu_device.h"
#include "net/os_services.h"
#include "net/platform_families.h"
#include "platform/display_dpi.h"
#include "platform/machine_id.h"
#include "platform/os_info.h"
#include "vm/arg_getters.h"
#include "vm/string_values.h"

namespace {

using platsvc::SetString;

constexpr int kUdidLimit = 2047;

// Nothing on this platform turns the screen.
int32_t Platform_GetOrientation() { return 0; }
void Platform_ApplyOrientationLock(bool, bool, bool, bool) {}

void AddPointer(CDS_Map* map, const char* key, void* pointer)
{
    RValue k{};
    k.kind = VALUE_UNDEFINED;
    CreateStringValue(&k, key);
    RValue v{};
    v.ptr = pointer;
    v.flags = 0;
    v.kind = VALUE_PTR;
    map->Add(k, v);
    ReleaseValue(&k);
}

// The adapter keys, under "DsMutex": what the drawing device can say about
// itself; the numbers it cannot give are 0 and the objects it has no
// counterpart for are null pointers.
int32_t BuildOsInfoMap()
{
    DsMutexScope lock;
    const int32_t map = DsMap_CreateFromPairs(0);
    CDS_Map* m = DsMap_Get(map);
    gpu::Device* device = Graphics::Device();
    const GraphicsAdapterInfo adapter = Graphics_AdapterInfo();
    m->AddString("video_adapter_description", 0.0, adapter.description.c_str());
    m->AddString("video_adapter_vendorid", adapter.vendorId, nullptr);
    m->AddString("video_adapter_deviceid", adapter.deviceId, nullptr);
    m->AddString("video_adapter_subsysid", adapter.subsystemId, nullptr);
    m->AddString("video_adapter_revision", adapter.revision, nullptr);
    m->AddString("video_adapter_dedicatedvideomemory", adapter.dedicatedVideoMemory, nullptr);
    m->AddString("video_adapter_dedicatedsystemmemory", adapter.dedicatedSystemMemory, nullptr);
    m->AddString("video_adapter_sharedsystemmemory", adapter.sharedSystemMemory, nullptr);
    AddPointer(m, "video_d3d11_device", device);
    AddPointer(m, "video_d3d11_context", nullptr);
    AddPointer(m, "video_d3d11_swapchain", nullptr);
    return map;
}

void F_OsGetInfo(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    const int32_t map = BuildOsInfoMap();
    const std::string id = GetMachineId();
    const std::string udid = id.substr(0, kUdidLimit);
    DsMapAddStringByKey(map, "udid", udid.c_str());
    // This program is 64-bit.
    DsMapAddRealByKey(map, "is64bit", 1.0);
    SetReal(result, map);
}

void F_OsGetConfig(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    SetString(result, g_GameData.gameName.empty() ? "Default" : g_GameData.gameName.c_str());
}

void F_OsGetLanguage(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    SetString(result, GetLanguageCode().c_str());
}

void F_OsGetRegion(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    SetString(result, GetRegionCode().c_str());
}

void F_OsIsNetworkConnected(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    // The "attempt a connection" argument has no use here, but is still read.
    if (argc >= 1) (void)GetArgBool(args, 0);
    SetReal(result, Os_IsNetworkConnected() ? 1.0 : 0.0);
}

void F_OsLockOrientation(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 1)) return;
    if (GetArgInt32(args, 0) > 0) {
        const int32_t now = Platform_GetOrientation();
        Platform_ApplyOrientationLock(now == 0, now == 1, now == 2, now == 3);
    } else {
        // Stored as landscape, landscape flipped, portrait, portrait flipped.
        const int32_t* o = g_IniOptions.orientation;
        Platform_ApplyOrientationLock(o[0] != 0, o[2] != 0, o[1] != 0, o[3] != 0);
    }
    SetReal(result, 0.0);
}

void F_DpiX(RValue& result, CInstance*, CInstance*, int32_t, RValue*) { SetReal(result, PlatformDpiX()); }
void F_DpiY(RValue& result, CInstance*, CInstance*, int32_t, RValue*) { SetReal(result, PlatformDpiY()); }

constexpr PlatformBuiltinRow kOsRows[] = {
    {"Pellix_GetConfig", F_OsGetConfig, 0},
    {"os_get_config", F_OsGetConfig, 0},
    {"os_get_info", F_OsGetInfo, 0},
    {"os_get_language", F_OsGetLanguage, 0},
    {"os_get_region", F_OsGetRegion, 0},
};

constexpr PlatformBuiltinRow kDpiRows[] = {
    {"display_get_dpi_x", F_DpiX, 0},
    {"display_get_dpi_y", F_DpiY, 0},
};

constexpr PlatformBuiltinRow kNetworkRows[] = {
    {"os_is_network_connected", F_OsIsNetworkConnected, 0},
    {"os_lock_orientation", F_OsLockOrientation, 1},
};

}  // namespace

void RegisterOsInfoRows() { RegisterPlatformRows(kOsRows); }
void RegisterDpiRows() { RegisterPlatformRows(kDpiRows); }
void RegisterNetworkStateRows() { RegisterPlatformRows(kNetworkRows); }
