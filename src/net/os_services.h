// The OS answers under the names the rest of the runtime asks by: the
// machine id, the language and region codes, the OS version, the display
// DPI, the OS and device type codes and the graphics adapter description.
#pragma once

#include <cstdint>
#include <string>

// "NOT SUPPORTED" when the machine has no readable identifier.
std::string GetMachineId();
// A code of the language table, "--" when the user's language is not in it.
std::string GetLanguageCode();
// The two-letter territory of the user's locale; empty when it names none.
std::string GetRegionCode();
// major << 16 | minor of the kernel release; -1 when unreadable.
double GetOsVersion();
// 96 without a display.
double PlatformDpiX();
double PlatformDpiY();
// os_windows (0): the games this runtime plays were made for that target and
// branch on it.
double Platform_GetOsType();
// -1: no device type of its own.
double Platform_GetDeviceType();

// The raw window position of pointer device 0..9; 0 for any other device.
int32_t DeviceMouseRawX(int32_t device);
int32_t DeviceMouseRawY(int32_t device);
// A window point through the window-to-GUI transform (m row-major):
// x' = m0 x + m4 y + m12, y' = m1 x + m5 y + m13, in float arithmetic.
void TransformDevicePoint(float x, float y, float* outX, float* outY);

struct GraphicsAdapterInfo {
    std::string description;
    double vendorId = 0, deviceId = 0, subsystemId = 0, revision = 0;
    double dedicatedVideoMemory = 0, dedicatedSystemMemory = 0, sharedSystemMemory = 0;
};
// What the drawing device says of itself (its renderer's name); the numbers
// it has no way to give are 0, and everything is empty without a device.
GraphicsAdapterInfo Graphics_AdapterInfo();
