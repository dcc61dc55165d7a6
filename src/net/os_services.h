// The OS answers under the names the rest of the runtime asks by: the
// language and region codes, the OS version, the OS and device type codes and
// the graphics adapter description. (The machine id, the display DPI and the
// pointer devices have their own headers: platform/machine_id.h,
// platform/display_dpi.h, input/device_point.h.)
#pragma once

#include <cstdint>
#include <string>

// A code of the language table, "--" when the user's language is not in it.
std::string GetLanguageCode();
// The two-letter territory of the user's locale; empty when it names none.
std::string GetRegionCode();
// major << 16 | minor of the kernel release; -1 when unreadable.
double GetOsVersion();
// os_windows (0): the games this runtime plays were made for that target and
// branch on it.
double Platform_GetOsType();
// -1: no device type of its own.
double Platform_GetDeviceType();


struct GraphicsAdapterInfo {
    std::string description;
    double vendorId = 0, deviceId = 0, subsystemId = 0, revision = 0;
    double dedicatedVideoMemory = 0, dedicatedSystemMemory = 0, sharedSystemMemory = 0;
};
// What the drawing device says of itself (its renderer's name); the numbers
// it has no way to give are 0, and everything is empty without a device.
GraphicsAdapterInfo Graphics_AdapterInfo();
