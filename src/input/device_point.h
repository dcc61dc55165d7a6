// Window points in GUI coordinates: the room draw's window-to-GUI transform
// applied to a point of the window's client area (pointer positions).
#pragma once

// x' = m0 x + m4 y + m12, y' = m1 x + m5 y + m13 in single precision, with m
// the transform of the last GUI pass, or of the current GUI settings before
// the first one.
void TransformDevicePoint(float x, float y, float* outX, float* outY);
