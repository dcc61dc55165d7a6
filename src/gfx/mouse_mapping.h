// The view-port records of the views drawn this step, and the mapping of
// window points (mouse positions) to room coordinates through them and back.
//
// Window points go first to application-surface pixels (through the
// letterbox and the room draw's surface scale), then through the view whose
// port holds them: with cameras through the camera's inverse view-projection,
// without by the view rectangle and angle. round() here is to nearest with
// ties to even; trunc() is toward zero. Main thread only.
#pragma once

#include <cstdint>

inline constexpr int32_t kViewPortRecordCount = 32;

struct ViewPortRecord {
    uint8_t inUse = 0;
    float viewX = 0, viewY = 0, viewWidth = 0, viewHeight = 0;
    float portX = 0, portY = 0, portWidth = 0, portHeight = 0;
    float angle = 0;
    int32_t surface = -1;
    int32_t camera = -1;
};

struct ViewPortsState {
    ViewPortRecord records[kViewPortRecordCount];
    int32_t count = 0;
    // The application-surface switch, and the same switch as in effect for
    // the current frame (the room draw keeps both).
    bool appSurfaceEnabled = true;
    bool appSurfaceThisFrame = true;
    // The room draw's scale of the application surface.
    float surfaceScaleX = 1.0f, surfaceScaleY = 1.0f;
};
extern ViewPortsState ViewPorts;

void ViewPorts_Set(int32_t index, float portX, float portY, float portWidth, float portHeight, float viewX,
                   float viewY, float viewWidth, float viewHeight, float angle, int32_t surface, int32_t camera);
void ViewPorts_Clear(int32_t index);
void ViewPorts_Reset();

struct LetterboxRect {
    int32_t left, top, right, bottom;
};
// The application surface inside the client area.
LetterboxRect Window_GetLetterbox();
// A window point in application-surface pixels.
void Mouse_WindowToSurface(float wx, float wy, int32_t* px, int32_t* py);

// The outputs are left as they are when the record cannot map.
void Mouse_WindowToView(int32_t index, float wx, float wy, float* outX, float* outY);
void Mouse_RoomToWindow(int32_t index, float x, float y, float* outX, float* outY);
void Mouse_WindowToRoom(float wx, float wy, float* outX, float* outY);
int32_t Mouse_GetViewUnder(float wx, float wy);
// Device 0-9; 0 for another device.
float Mouse_DeviceRoomX(int32_t device);
float Mouse_DeviceRoomY(int32_t device);
// Mouse device 0 mapped through a view; 0 when that view cannot map it.
float Mouse_WindowToViewX(int32_t index);
float Mouse_WindowToViewY(int32_t index);
