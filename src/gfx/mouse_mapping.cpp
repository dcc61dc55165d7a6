/*
 * Keeps the ViewPorts table and answers mouse queries from it. ViewPorts_Set and ViewPorts_Clear
 * maintain the records; the room position and the view under a point both come from one walk,
 * WalkViews, so they agree on which view holds a point. Queries cache nothing: they recompute from
 * ViewPorts, g_Display, g_AppSurface and the current room, so the records must be set first.
 * GameVersion2Flag chooses between camera matrices and the plain view rectangle in both
 * directions.
 */
#include "gfx/mouse_mapping.h"

#include <cmath>

#include "core/angles.h"
#include "core/header_flags.h"
#include "game/run_state.h"
#include "gfx/camera.h"
#include "gfx/display.h"
#include "gfx/surface.h"
#include "input/io_state.h"
#include "room/room.h"

ViewPortsState ViewPorts;

namespace {

// To nearest, ties to even (the default rounding mode).
double Round(double v) { return std::nearbyint(v); }

// Mapped values stay floating: a zero-sized port or window gives an infinity
// or NaN here, never an undefined integer conversion.
double Trunc(double v) { return std::trunc(v); }

const ViewPortRecord* Record(int32_t index)
{
    if (index < 0 || index >= kViewPortRecordCount) return nullptr;
    const ViewPortRecord& r = ViewPorts.records[index];
    return r.inUse ? &r : nullptr;
}

struct SurfacePoint {
    double x, y;
};

SurfacePoint WindowToSurface(double wx, double wy)
{
    const LetterboxRect box = Window_GetLetterbox();
    // Both bars are equal, so twice the offset leaves the drawn size. In a letterboxed 1280x800
    // window with a 640x320 surface, box.top is 80 and wh is 640, so at scale 1 window y 400 gives
    // 0.5 * (400 - 80) = 160.
    const double ww = g_Display.clientWidth - 2.0 * box.left;
    const double wh = g_Display.clientHeight - 2.0 * box.top;
    const double sw = g_AppSurface.width > 0 ? g_AppSurface.width : g_Display.clientWidth;
    const double sh = g_AppSurface.height > 0 ? g_AppSurface.height : g_Display.clientHeight;
    const double fx = ViewPorts.surfaceScaleX, fy = ViewPorts.surfaceScaleY;
    return {Trunc(sw / ww / fx * (wx - box.left)), Trunc(sh / wh / fy * (wy - box.top))};
}

// Whether the record's view takes part in the window-to-room walk.
bool IsCandidate(const CRoom& room, int32_t index)
{
    const ViewPortRecord* r = Record(index);
    if (!r || r->surface != -1) return false;
    return index < static_cast<int32_t>(room.views.size()) && room.views[static_cast<size_t>(index)].visible;
}

// Whether the point mapped through the record passes its test.
bool PassesView(const ViewPortRecord& r, const SurfacePoint& p, float roomX, float roomY)
{
    // With the flag the surface pixel is tested against the port; without it the mapped room point
    // is tested against the unrotated view rectangle. Both tests leave out the right and bottom
    // edges, so two ports side by side do not both claim their shared border.
    if (GameVersion2Flag) {
        return p.x >= r.portX && p.y >= r.portY && p.x < r.portX + r.portWidth && p.y < r.portY + r.portHeight;
    }
    return roomX >= r.viewX && roomY >= r.viewY && roomX < r.viewX + r.viewWidth && roomY < r.viewY + r.viewHeight;
}

// The walk from record 31 down: the first view that passes, -1 when none.
// The outputs hold the mapping through the last candidate tried.
int32_t WalkViews(const CRoom& room, float wx, float wy, float* outX, float* outY, bool* anyCandidate)
{
    const SurfacePoint p = WindowToSurface(wx, wy);
    *anyCandidate = false;
    // Counting down lets the highest index win where ports overlap.
    for (int32_t i = kViewPortRecordCount - 1; i >= 0; --i) {
        if (!IsCandidate(room, i)) continue;
        *anyCandidate = true;
        Mouse_WindowToView(i, wx, wy, outX, outY);
        if (PassesView(ViewPorts.records[i], p, *outX, *outY)) return i;
    }
    return -1;
}

}  // namespace

void ViewPorts_Set(int32_t index, float portX, float portY, float portWidth, float portHeight, float viewX,
                   float viewY, float viewWidth, float viewHeight, float angle, int32_t surface, int32_t camera)
{
    if (index < 0 || index >= kViewPortRecordCount) return;
    ViewPortRecord& r = ViewPorts.records[index];
    if (!r.inUse) ++ViewPorts.count;
    // The list follows the member order of ViewPortRecord, view before port, while the parameters
    // come port first.
    r = ViewPortRecord{1, viewX, viewY, viewWidth, viewHeight, portX, portY, portWidth, portHeight, angle, surface, camera};
}

void ViewPorts_Clear(int32_t index)
{
    if (index < 0 || index >= kViewPortRecordCount) return;
    ViewPortRecord& r = ViewPorts.records[index];
    if (r.inUse) --ViewPorts.count;
    // Only the flag is dropped; the old numbers stay, but Record no longer returns them. Clearing
    // twice lowers the count once.
    r.inUse = 0;
}

void ViewPorts_Reset()
{
    ViewPorts.appSurfaceEnabled = true;
    ViewPorts.appSurfaceThisFrame = true;
    for (ViewPortRecord& r : ViewPorts.records) r.inUse = 0;
    ViewPorts.count = 0;
}

LetterboxRect Window_GetLetterbox()
{
    const int32_t bw = g_Display.clientWidth, bh = g_Display.clientHeight;
    const int32_t sw = g_AppSurface.width, sh = g_AppSurface.height;
    if (!g_Display.keepAspect || !ViewPorts.appSurfaceThisFrame || sw <= 0 || sh <= 0) return {0, 0, bw, bh};
    const double a = static_cast<double>(sw) / sh;
    // The window is taller than the surface's shape, so the bars go above and below. For 1280x800
    // and 640x320, a = 2, e = 640, top = 80 and the bottom edge is 720.
    if (bh > bw / a) {
        const double e = static_cast<double>(sh) / sw * bw;
        const double top = Trunc((bh - e) / 2.0);
        return {0, static_cast<int32_t>(top), bw, static_cast<int32_t>(Trunc(top + e))};
    }
    const double left = Trunc((bw - a * bh) / 2.0);
    return {static_cast<int32_t>(left), 0, static_cast<int32_t>(Trunc(left + a * bh)), bh};
}

void Mouse_WindowToSurface(float wx, float wy, int32_t* px, int32_t* py)
{
    const SurfacePoint p = WindowToSurface(wx, wy);
    *px = std::isfinite(p.x) ? static_cast<int32_t>(p.x) : 0;
    *py = std::isfinite(p.y) ? static_cast<int32_t>(p.y) : 0;
}

void Mouse_WindowToView(int32_t index, float wx, float wy, float* outX, float* outY)
{
    const ViewPortRecord* r = Record(index);
    if (!r || r->portWidth == 0.0f || r->portHeight == 0.0f) return;
    const SurfacePoint p = WindowToSurface(wx, wy);
    const double rx = p.x - Trunc(r->portX);
    const double ry = p.y - Trunc(r->portY);
    if (GameVersion2Flag) {
        CCamera* camera = CameraManager_GetCamera(r->camera);
        if (!camera) return;
        // The inverse matrix is read only after a pending rebuild, or the point would map through
        // the camera's old view.
        if (camera->IsViewDirty()) camera->Rebuild();
        const Matrix m = camera->GetInvViewProjMat();
        // The port spans -1 to 1 on both axes, with y growing downward as in Mouse_RoomToWindow.
        // Row 2 is left out, which puts the point at clip depth 0, and nothing divides by w, so
        // the matrix must yield w = 1. Adding 0.5 before truncation rounds non-negative results to
        // nearest: 12.6 gives 13.
        const double nx = rx / r->portWidth * 2.0 - 1.0;
        const double ny = ry / r->portHeight * 2.0 - 1.0;
        *outX = static_cast<float>(Trunc(m.At(0, 0) * nx + m.At(1, 0) * ny + m.At(3, 0) + 0.5));
        *outY = static_cast<float>(Trunc(m.At(0, 1) * nx + m.At(1, 1) * ny + m.At(3, 1) + 0.5));
        return;
    }
    const double dx = rx * r->viewWidth / r->portWidth;
    const double dy = ry * r->viewHeight / r->portHeight;
    if (std::fabs(r->angle) < 0.0001) {
        *outX = static_cast<float>(Round(r->viewX + dx));
        *outY = static_cast<float>(Round(r->viewY + dy));
        return;
    }
    // The turn is about the view's centre, by the negated angle, to undo the one in
    // Mouse_RoomToWindow. With angle 90, a 100x100 view at (0, 0) and a port of the same size,
    // port point (100, 50) has ex = 50 and ey = 0 and lands on room point (50, 100).
    const double a = -r->angle * kPi / 180.0;
    const double ex = dx - r->viewWidth / 2.0, ey = dy - r->viewHeight / 2.0;
    *outX = static_cast<float>(Round(r->viewX + r->viewWidth / 2.0 + std::cos(a) * ex + std::sin(a) * ey));
    *outY = static_cast<float>(Round(r->viewY + r->viewHeight / 2.0 - std::sin(a) * ex + std::cos(a) * ey));
}

// The outputs start as the rounded room point, and an early return leaves that as the answer.
// Otherwise the result is in the port's surface pixels; the letterbox offset and surface scale are
// not applied.
void Mouse_RoomToWindow(int32_t index, float x, float y, float* outX, float* outY)
{
    *outX = static_cast<float>(Round(x));
    *outY = static_cast<float>(Round(y));
    const ViewPortRecord* r = Record(index);
    if (!r || r->viewWidth == 0.0f || r->viewHeight == 0.0f) return;
    if (GameVersion2Flag) {
        CCamera* camera = CameraManager_GetCamera(r->camera);
        if (!camera) return;
        const Matrix v = camera->GetViewProjMat();
        // Dividing by w makes this hold for a perspective camera as well; the room point is taken
        // at z = 0.
        const double w = v.At(0, 3) * x + v.At(1, 3) * y + v.At(3, 3);
        const double px = (v.At(0, 0) * x + v.At(1, 0) * y + v.At(3, 0)) / w;
        const double py = (v.At(0, 1) * x + v.At(1, 1) * y + v.At(3, 1)) / w;
        *outX = static_cast<float>(Trunc((px * 0.5 + 0.5) * r->portWidth + r->portX));
        *outY = static_cast<float>(Trunc((py * 0.5 + 0.5) * r->portHeight + r->portY));
        return;
    }
    const double tx = (x - r->viewX) * r->portWidth / r->viewWidth;
    const double ty = (y - r->viewY) * r->portHeight / r->viewHeight;
    if (std::fabs(r->angle) < 0.01) {
        *outX = static_cast<float>(Round(r->portX + tx));
        *outY = static_cast<float>(Round(r->portY + ty));
        return;
    }
    const double a = r->angle * kPi / 180.0;
    const double ex = tx - r->portWidth / 2.0, ey = ty - r->portHeight / 2.0;
    *outX = static_cast<float>(Round(r->portX + r->portWidth / 2.0 + std::cos(a) * ex + std::sin(a) * ey));
    *outY = static_cast<float>(Round(r->portY + r->portHeight / 2.0 - std::sin(a) * ex + std::cos(a) * ey));
}

void Mouse_WindowToRoom(float wx, float wy, float* outX, float* outY)
{
    const CRoom* room = g_RunState.currentRoom;
    if (room) {
        bool any = false;
        WalkViews(*room, wx, wy, outX, outY, &any);
        // Once a candidate was tried its mapping stands, even when the point passes in none: a
        // point outside still follows the last view tried, the one with the lowest index.
        if (any) return;
    }
    const LetterboxRect box = Window_GetLetterbox();
    // With no candidate view the room is stretched over the letterboxed area: a room 1000 wide on
    // 500 pixels gives sx = 2. Without a room only the offset is removed.
    const double sx = room ? room->width / (g_Display.clientWidth - 2.0 * box.left) : 1.0;
    const double sy = room ? room->height / (g_Display.clientHeight - 2.0 * box.top) : 1.0;
    *outX = static_cast<float>(Trunc((wx - box.left) * sx));
    *outY = static_cast<float>(Trunc((wy - box.top) * sy));
}

int32_t Mouse_GetViewUnder(float wx, float wy)
{
    const CRoom* room = g_RunState.currentRoom;
    if (!room) return -1;
    float x = 0, y = 0;
    bool any = false;
    return WalkViews(*room, wx, wy, &x, &y, &any);
}

namespace {
void DeviceRoom(int32_t device, float* x, float* y)
{
    const float wx = static_cast<float>(g_MouseX[device]);
    const float wy = static_cast<float>(g_MouseY[device]);
    if (!g_RunState.currentRoom) {
        *x = wx;
        *y = wy;
        return;
    }
    Mouse_WindowToRoom(wx, wy, x, y);
}
}  // namespace

float Mouse_DeviceRoomX(int32_t device)
{
    if (device < 0 || device >= kMouseDeviceCount) return 0.0f;
    float x = 0, y = 0;
    // Both axes are mapped even for one result, since a rotated view or a camera can mix x and y.
    DeviceRoom(device, &x, &y);
    return x;
}

float Mouse_DeviceRoomY(int32_t device)
{
    if (device < 0 || device >= kMouseDeviceCount) return 0.0f;
    float x = 0, y = 0;
    DeviceRoom(device, &x, &y);
    return y;
}

float Mouse_WindowToViewX(int32_t index)
{
    float x = 0, y = 0;
    Mouse_WindowToView(index, static_cast<float>(g_MouseX[0]),
                       static_cast<float>(g_MouseY[0]), &x, &y);
    return x;
}

float Mouse_WindowToViewY(int32_t index)
{
    float x = 0, y = 0;
    Mouse_WindowToView(index, static_cast<float>(g_MouseX[0]),
                       static_cast<float>(g_MouseY[0]), &x, &y);
    return y;
}
