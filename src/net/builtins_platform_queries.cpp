// The small queries of the platform-service layer: the timer, the platform
// and device words, the compiled-code flag, window focus, the permission and
// power-save switches, the device sensors and the extension stubs.
#include "core/timing.h"
#include "game/main_window.h"
#include "net/os_services.h"
#include "net/platform_families.h"
#include "net/platform_services.h"
#include "vm/arg_getters.h"

DeviceSensorState g_DeviceSensors;

namespace {

using platsvc::SetString;

void Platform_SetPowerSave(bool) {}

void F_GetTimer(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    SetReal(result, static_cast<double>(Timing_Microseconds()));
}

void F_QueryZero(RValue& result, CInstance*, CInstance*, int32_t, RValue*) { SetReal(result, 0.0); }

void F_GetDevice(RValue& result, CInstance*, CInstance*, int32_t, RValue*) { SetReal(result, Platform_GetDeviceType()); }

void F_WindowHasFocus(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    SetReal(result, MainWindow_HasFocus() ? 1.0 : 0.0);
}

void F_PowerSaveEnable(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 1)) return;
    Platform_SetPowerSave(GetArgBool(args, 0));
}

void F_TiltX(RValue& result, CInstance*, CInstance*, int32_t, RValue*) { SetReal(result, g_DeviceSensors.tiltX); }
void F_TiltY(RValue& result, CInstance*, CInstance*, int32_t, RValue*) { SetReal(result, g_DeviceSensors.tiltY); }
void F_TiltZ(RValue& result, CInstance*, CInstance*, int32_t, RValue*) { SetReal(result, g_DeviceSensors.tiltZ); }
void F_KeypadOpen(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    SetReal(result, g_DeviceSensors.keypadOpen ? 1.0 : 0.0);
}

void F_StubReal(RValue& result, CInstance*, CInstance*, int32_t, RValue*) { SetReal(result, 0.0); }
void F_StubString(RValue& result, CInstance*, CInstance*, int32_t, RValue*) { SetString(result, ""); }

constexpr PlatformBuiltinRow kPlatformQueryRows[] = {
    {"Pellix_GetTimer", F_GetTimer, 0},
    {"Pellix_GetPlatform", F_QueryZero, 0},
    {"Pellix_GetDevice", F_GetDevice, 0},
    {"Pellix_GetCPUDetails", F_QueryZero, 0},
    {"Pellix_GetSessionKey", F_QueryZero, 0},
};

constexpr PlatformBuiltinRow kTimerRows[] = {
    {"get_timer", F_GetTimer, 0},
};

constexpr PlatformBuiltinRow kPermissionRows[] = {
    {"os_check_permission", F_QueryZero, 1},
    {"os_request_permission", F_QueryZero, 1},
};

constexpr PlatformBuiltinRow kCodeRows[] = {
    {"code_is_compiled", F_QueryZero, 0},
};

constexpr PlatformBuiltinRow kSensorRows[] = {
    {"Pellix_GetTiltX", F_TiltX, 0},
    {"device_get_tilt_x", F_TiltX, 0},
    {"Pellix_GetTiltY", F_TiltY, 0},
    {"device_get_tilt_y", F_TiltY, 0},
    {"Pellix_GetTiltZ", F_TiltZ, 0},
    {"device_get_tilt_z", F_TiltZ, 0},
    {"Pellix_IsKeypadOpen", F_KeypadOpen, 0},
    {"device_is_keypad_open", F_KeypadOpen, 0},
};

constexpr PlatformBuiltinRow kFocusRows[] = {
    {"window_has_focus", F_WindowHasFocus, 0},
};

constexpr PlatformBuiltinRow kPowerSaveRows[] = {
    {"os_powersave_enable", F_PowerSaveEnable, 1},
};

constexpr PlatformBuiltinRow kExtensionStubRows[] = {
    {"extension_stubfunc_real", F_StubReal, 0},
    {"extension_stubfunc_string", F_StubString, 0},
};

}  // namespace

void RegisterPlatformQueryBuiltins() { RegisterPlatformRows(kPlatformQueryRows); }

void RegisterOsQueryBuiltins()
{
    RegisterPlatformRows(kTimerRows);
    RegisterOsInfoRows();
    RegisterPlatformRows(kPermissionRows);
}

void RegisterCodeIsCompiledBuiltin() { RegisterPlatformRows(kCodeRows); }

void RegisterDisplayBuiltins()
{
    RegisterDpiRows();
    RegisterGuiSizeRows();
}

void RegisterDeviceBuiltins()
{
    RegisterDeviceMouseRows();
    RegisterPlatformRows(kSensorRows);
}

void RegisterWindowFocusBuiltin() { RegisterPlatformRows(kFocusRows); }

void RegisterNetworkStateBuiltins()
{
    RegisterNetworkStateRows();
    RegisterPlatformRows(kPowerSaveRows);
}

void RegisterExtensionStubBuiltins() { RegisterPlatformRows(kExtensionStubRows); }
