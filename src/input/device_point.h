// Pointer devices in window and GUI coordinates: the raw window position of
// each of the ten devices, and the room draw's window-to-GUI transform applied
// to a point of the window's client area.
#pragma once

#include <cstdint>

// The window position of pointer device 0..9 in the input tables; 0 for any
// other device.
int32_t DeviceMouseRawX(int32_t device);
int32_t DeviceMouseRawY(int32_t device);

// x' = m0 x + m4 y + m12, y' = m1 x + m5 y + m13 in single precision, with m
// the transform of the last GUI pass, or of the current GUI settings before
// the first one.
void TransformDevicePoint(float x, float y, float* outX, float* outY);
