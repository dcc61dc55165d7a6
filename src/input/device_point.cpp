#include "input/device_point.h"

#include "core/matrix.h"
#include "input/io_state.h"
#include "room/room_draw.h"

void TransformDevicePoint(float x, float y, float* outX, float* outY)
{
    Matrix m = g_RoomDraw.inverseGUI;
    // Before the first GUI pass the room draw holds no transform yet (its
    // matrix is all zeros): the same one from the settings as they are.
    if (m.m[15] == 0.0f) {
        Matrix view;
        float sx = 1, sy = 1, ox = 0, oy = 0;
        GUI_ComputeMatrices(view, m, &sx, &sy, &ox, &oy);
    }
    const float gx = m.m[0] * x + m.m[4] * y + m.m[12];
    const float gy = m.m[1] * x + m.m[5] * y + m.m[13];
    if (outX) *outX = gx;
    if (outY) *outY = gy;
}

int32_t DeviceMouseRawX(int32_t device) { return device >= 0 && device < kMouseDeviceCount ? g_MouseX[device] : 0; }
int32_t DeviceMouseRawY(int32_t device) { return device >= 0 && device < kMouseDeviceCount ? g_MouseY[device] : 0; }
